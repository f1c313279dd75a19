// What menu commands must get past first (the row being edited is completed and saved,
// or the blank entry at the end is dropped), and the New and Delete Transaction commands.
#include <windows.h>

#include "common/app_state.h"
#include "common/message_box.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "storage/program_ledger.h"

namespace {

const char kLastEntryText[] =
    "An account needs at least one transaction.\nThe transaction you are trying to delete is the last remaining "
    "transaction.\nEnter another transaction if you want to delete this transaction.";

}  // namespace

bool RegisterGrid::CheckLastRowDate() {
    if (!appState.accountOpen) return false;
    if (rowEntries[currentRow] == transactionList.tail && PeekRowDate(currentRow) == DateEmpty) {
        if (rows[currentRow].IsBlank()) return true;
        rows[currentRow].CheckDate();
        return false;
    }
    return true;
}

bool RegisterGrid::DiscardBlankLastRow() {
    if (!appState.accountOpen) return true;
    RegisterRow& row = rows[currentRow];
    TransactionNode* node = rowEntries[currentRow];
    if (!node) return true;
    if (node != transactionList.tail) {
        if (PeekRowDate(currentRow) == DateOk) return true;
        CheckRowDate(currentRow);
        return false;
    }
    const int state = PeekRowDate(currentRow);
    if (state == DateEmpty && row.IsBlank()) {
        // The only entry of the list stays: an account always has one.
        if (!node->prev) return true;
        rowEntries[currentRow] = nullptr;
        row.ClearRow();
        transactionList.Remove(node);
        if (currentRow > 0) {
            --currentRow;
        } else if (appState.topIndex > 0) {
            --appState.topIndex;
        }
        RecalculateBalances();
        transactionList.Locate(appState.topIndex, appState.viewMode);
        ShowFrom(transactionList.cursor);
        if (appState.accountModified) SaveOpenAccount();
        SetCurrentCell(currentRow, ColumnDate);
        UpdateScrollRange();
        SyncScrollPos();
        return true;
    }
    if (state == DateEmpty) {
        // Text but no date: the commit says why it cannot stay so.
        row.StoreRecord(*node->record, lastCommandKind);
        row.TakeCommitFailure();
        SetCurrentCell(-1, -1);
        return false;
    }
    return true;
}

bool RegisterGrid::CommitBeforeCommand() {
    if (!appState.accountOpen) return true;
    RegisterRow& row = rows[currentRow];
    TransactionNode* node = rowEntries[currentRow];
    if (!node) return true;
    if (!row.IsBlank()) {
        row.StoreRecord(*node->record, lastCommandKind);
        if (row.TakeCommitFailure()) {
            SetCurrentCell(-1, -1);
            return false;
        }
    }
    // Balances already beyond the limit (a damaged file) show as the placeholder; they
    // never hold up a command, since a change that would pass the limit is refused.
    RecalculateBalances();
    if (appState.accountModified) {
        if (!CommitAllRows()) {
            rows[currentRow].dateState = DateBad;
            return false;
        }
        if (rows[currentRow].TakeCommitFailure()) {
            SetCurrentCell(-1, -1);
            return false;
        }
        if (!SaveOpenAccount()) {
            SetCurrentCell(-1, -1);
            return false;
        }
    }
    return true;
}

void RegisterGrid::NewTransaction() {
    if (!appState.accountOpen || !rowEntries[currentRow]) return;
    const int r = currentRow;
    if (PeekRowDate(r) != DateOk) {
        // The row shows its entry again; the blank entry at the end is already the new one.
        ShowFrom(transactionList.cursor);
        SetCurrentCell(r, -1);
        return;
    }
    CommitAllRows();
    if (appState.accountModified) SaveOpenAccount();
    if (CheckRowDate(r) != DateOk || !rowEntries[r]) return;
    TransactionNode* added = transactionList.InsertBefore(rowEntries[r]);
    if (!added) return;
    if (r == 0) transactionList.cursor = added;
    appState.accountModified = true;
    ShowFrom(transactionList.cursor);
    SetCurrentCell(r, ColumnDate);
    UpdateScrollRange();
    SyncScrollPos();
}

void RegisterGrid::DeleteTransaction() {
    if (!appState.accountOpen) return;
    const int r = currentRow;
    TransactionNode* node = rowEntries[r];
    if (!node) return;
    if (transactionList.head == transactionList.tail) {
        ShowInfo(appState.mainWindow, kLastEntryText, "Delete Transaction");
        SetCurrentCell(-1, -1);
        return;
    }
    // The slot is cleared first, so that no fill ever starts from the removed node.
    rowEntries[r] = nullptr;
    if (r == 0 && node == transactionList.tail) {
        // The window showed only this entry: it starts one entry earlier now.
        transactionList.Remove(node);
        if (appState.topIndex > 0) --appState.topIndex;
        transactionList.Locate(appState.topIndex, appState.viewMode);
    } else if (r == 0) {
        TransactionNode* next = rowEntries[1] ? rowEntries[1] : node->next;
        transactionList.Remove(node);
        transactionList.cursor = next;
    } else {
        transactionList.Remove(node);
    }
    appState.accountModified = true;
    ForgetEntries();
    RecalculateBalances();
    if (!transactionList.cursor) transactionList.Locate(appState.topIndex, appState.viewMode);
    ShowFrom(transactionList.cursor);
    SetCurrentCell(r > 0 ? r - 1 : 0, ColumnDate);
    SaveOpenAccount();
    UpdateScrollRange();
    SyncScrollPos();
}
