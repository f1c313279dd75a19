#include "register/register_windows.h"

#include <cstdio>

#include "common/app_state.h"
#include "storage/format/account_data.h"

HWND cellWindows[kCellWindowCount];
HWND scrollBar = nullptr;
WNDPROC editClassProc = nullptr;

void SetWindowTitle(bool showAccount) {
    if (!showAccount) {
        SetWindowTextA(appState.mainWindow, "Brassleaf");
        return;
    }
    char name[ACCOUNTDATA::kAccountNameSize];
    accountData.AccountName(name, sizeof name);
    char title[128];
    snprintf(title, sizeof title, "Brassleaf - [%.89s]", name);
    SetWindowTextA(appState.mainWindow, title);
}

namespace {

// What the scroll bar draws: its range and where its thumb lies, in pixels.
struct ScrollLook {
    int low = 0;
    int high = 0;
    int thumbTop = 0;
    int thumbBottom = 0;
};

ScrollLook CurrentLook() {
    ScrollLook look;
    GetScrollRange(scrollBar, SB_CTL, &look.low, &look.high);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (GetScrollBarInfo(scrollBar, OBJID_CLIENT, &bar)) {
        look.thumbTop = bar.xyThumbTop;
        look.thumbBottom = bar.xyThumbBottom;
    } else {
        // Not known: taken as moved, so that the bar is drawn again.
        look.thumbTop = -1;
    }
    return look;
}

}  // namespace

// The range and the thumb are set without drawing, and the bar is drawn again with the
// next paint only when it would look different: under Wine a paint of it costs several
// milliseconds, and in a long account a step of one entry moves the thumb by less than a
// pixel.
void ShowScrollPosition(int shown, int position) {
    // Without the main window there is no bar (and a null window would invalidate them all).
    if (!scrollBar) return;
    const ScrollLook before = CurrentLook();
    const int last = shown - 1;
    if (before.low != 0 || before.high != last) SetScrollRange(scrollBar, SB_CTL, 0, last, FALSE);
    if (GetScrollPos(scrollBar, SB_CTL) != position) SetScrollPos(scrollBar, SB_CTL, position, FALSE);
    const ScrollLook after = CurrentLook();
    if (before.thumbTop < 0 || before.low != after.low || before.high != after.high ||
        before.thumbTop != after.thumbTop || before.thumbBottom != after.thumbBottom)
        InvalidateRect(scrollBar, nullptr, FALSE);
}
