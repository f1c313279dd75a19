#pragma once
// What the benchmarks of the real main window share: the window itself, its messages
// dispatched until none is left, and the program's list opened as an account the way
// opening one shows it.
#include <windows.h>

#include <cstdio>

#include "app/main_window.h"
#include "app/options.h"
#include "app/register_window.h"
#include "common/app_state.h"
#include "ledger/program_ledger.h"
#include "register/register_grid.h"
#include "register/view_balances.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

inline void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The program's main window with the default options and without the start-up dialogs
// (each benchmark opens its own accounts); false when it could not be made.
inline bool OpenBenchMainWindow() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    optionsInit.options = DefaultOptions(0);
    firstPaint = false;
    RegisterMainClass(instance);
    if (!CreateMainWindow(instance, SW_SHOWNORMAL)) return false;
    PumpMessages();
    return true;
}

// Writes the program's list as the account "BENCH" at path and shows it in the Current
// view, the window at its last entries.
inline void ShowBenchAccount(const char* path) {
    accountData = ACCOUNTDATA{};
    accountData.SetFileType();
    accountData.SetAccountName("BENCH");
    dataFile.WriteAccountFile(path, accountData, transactionList);
    snprintf(appState.accountPath, sizeof appState.accountPath, "%s", path);
    appState.accountOpen = 1;
    appState.accountModified = false;
    appState.viewMode = ViewCurrent;
    RecalculateBalances();
    appState.topIndex = RegisterGrid::TopIndexForLastEntries(appState.transactionCount);
    registerGrid.ShowLoadedAccount();
    PumpMessages();
}
