#pragma once
// The register's invariant watched through a test: after every message the register
// handles, a broken invariant fails the test at that message, naming it and the reason.
#include <windows.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "register/register_invariant.h"

namespace invariant_watch {

// The name of a message the register handles, for a failure's text.
inline const char* MessageName(unsigned message) {
    switch (message) {
        case WM_KEYDOWN: return "WM_KEYDOWN";
        case WM_KEYUP: return "WM_KEYUP";
        case WM_CHAR: return "WM_CHAR";
        case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
        case WM_SYSKEYUP: return "WM_SYSKEYUP";
        case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
        case WM_LBUTTONUP: return "WM_LBUTTONUP";
        case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
        case WM_RBUTTONUP: return "WM_RBUTTONUP";
        case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
        case WM_CUT: return "WM_CUT";
        case WM_PASTE: return "WM_PASTE";
        case WM_CLEAR: return "WM_CLEAR";
        case WM_CONTEXTMENU: return "WM_CONTEXTMENU";
        case WM_COMMAND: return "WM_COMMAND";
        case WM_VSCROLL: return "WM_VSCROLL";
        case WM_SETFOCUS: return "WM_SETFOCUS";
        case WM_PAINT: return "WM_PAINT";
        case WM_CLOSE: return "WM_CLOSE";
        default: return "a message";
    }
}

// Each break fails the test at its message, the first few times (so that one fault does
// not bury the rest); the count of all of them is checked when the watch stops.
inline int& BrokenCount() {
    static int count = 0;
    return count;
}
inline void ReportBroken(unsigned message, uintptr_t wParam, const char* why) {
    if (++BrokenCount() > 3) return;
    ADD_FAILURE() << "the register broke its invariant after " << MessageName(message) << " (0x" << std::hex
                  << message << ", wParam 0x" << wParam << std::dec << "): " << why;
}

// Installed by a fixture's SetUp, removed by its TearDown.
class Watch {
public:
    void Start() {
        BrokenCount() = 0;
        WatchRegisterInvariant(ReportBroken);
    }
    void Stop() {
        WatchRegisterInvariant(nullptr);
        EXPECT_LE(BrokenCount(), 3) << "the invariant broke " << BrokenCount() << " times in all";
    }
};

}  // namespace invariant_watch
