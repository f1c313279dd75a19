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

// The scroll bar as it stands. It is changed only when it differs and then redrawn with
// the next paint, once for all the changes of a command: under Wine each immediate
// redraw of it costs several milliseconds.
SCROLLINFO ScrollState() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(scrollBar, SB_CTL, &info);
    return info;
}

void SetThumb(int position) {
    if (ScrollState().nPos == position) return;
    SetScrollPos(scrollBar, SB_CTL, position, FALSE);
    InvalidateRect(scrollBar, nullptr, FALSE);
}

}  // namespace

void UpdateScrollRange(int shown) {
    const SCROLLINFO state = ScrollState();
    const int last = shown - 1;
    if (state.nMin != 0 || state.nMax != last) SetScrollRange(scrollBar, SB_CTL, 0, last, FALSE);
    SetThumb(last);
}

void SyncScrollPos(int position) { SetThumb(position); }
