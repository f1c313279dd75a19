#pragma once
// What the benchmarks of the real main window share: its messages dispatched until none is
// left, and the program's list opened as an account the way opening one shows it.
#include <windows.h>

#include <cstdio>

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
