#pragma once
// Records which windows this thread gives the keyboard focus. Test programs run side by
// side on one Wine desktop take the foreground from one another, and a thread without
// the foreground has no focus at all for GetFocus to report; the focus a dialog gives
// its controls is seen here all the same.
#include <windows.h>

#include <vector>

namespace harness {

class FocusRecorder {
public:
    FocusRecorder();
    ~FocusRecorder();
    FocusRecorder(const FocusRecorder&) = delete;
    FocusRecorder& operator=(const FocusRecorder&) = delete;

    void Clear() { targets_.clear(); }
    // The last window inside parent (parent itself included) that was given the focus,
    // or null.
    HWND LastIn(HWND parent) const;

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
    std::vector<HWND> targets_;
};

}  // namespace harness
