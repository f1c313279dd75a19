/*
 * Sorts the program's list around the edited entry, writes the account, and keeps the modified
 * flag and the failure count in step with the outcome.
 */
#include "storage/save_account.h"

#include "common/app_state.h"
#include "common/message_box.h"
#include "ledger/program_ledger.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

namespace {
unsigned failedSaves = 0;
}  // namespace

bool SaveAccount(TransactionNode* editedEntry) {
    // Both sorts come before the open-account check, so they run even when nothing can be saved.
    transactionList.SortList(editedEntry, appState.viewMode, appState.topIndex);
    transactionList.SortListForward(editedEntry, appState.viewMode, appState.topIndex);
    if (appState.accountOpen != 1) {
        appState.accountModified = false;
        ShowInfo(appState.mainWindow, "There is no open account to save.", "File Error");
        return false;
    }
    if (!dataFile.WriteAccountFile(appState.accountPath, accountData, transactionList)) {
        // A call without an open account returns earlier and is not counted.
        ++failedSaves;
        return false;
    }
    appState.accountModified = false;
    return true;
}

unsigned FailedSaveCount() { return failedSaves; }
