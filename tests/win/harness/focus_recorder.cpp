/*
 * Collects focus targets through a CBT hook on the constructing thread, which reaches the recorder
 * by a global pointer, and searches them newest first.
 */
#include "focus_recorder.h"

namespace harness {

namespace {
FocusRecorder* activeRecorder = nullptr;
}

FocusRecorder::FocusRecorder() {
    activeRecorder = this;
    hook_ = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
}

FocusRecorder::~FocusRecorder() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (activeRecorder == this) activeRecorder = nullptr;
}

LRESULT CALLBACK FocusRecorder::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    // HCBT_SETFOCUS arrives before the focus moves; wParam is the window gaining it, null if none
    // does.
    if (code == HCBT_SETFOCUS && activeRecorder && wParam)
        activeRecorder->targets_.push_back(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND FocusRecorder::LastIn(HWND parent) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (*it == parent || IsChild(parent, *it)) return *it;
    return nullptr;
}

}  // namespace harness
