#include "register/register_windows.h"

#include <cstdio>

#include "common/app_state.h"
#include "register/register_grid.h"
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

void UpdateScrollRange() {
    SetScrollRange(scrollBar, SB_CTL, 0, appState.transactionCount - 1, FALSE);
    SetScrollPos(scrollBar, SB_CTL, appState.transactionCount - 1, TRUE);
}

void SyncScrollPos() {
    const int position = appState.transactionCount < kPageRows ? registerGrid.currentRow
                                                               : appState.topIndex + registerGrid.currentRow;
    SetScrollPos(scrollBar, SB_CTL, position, TRUE);
}
