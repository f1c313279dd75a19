// What menu commands must get past first (the row being edited is completed and saved,
// or the blank entry at the end is dropped), and the New and Delete Transaction commands.
#include <windows.h>

#include "common/app_state.h"
#include "common/message_box.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"

namespace {

const char kLastEntryText[] =
    "An account needs at least one transaction.\nThe transaction you are trying to delete is the last remaining "
    "transaction.\nEnter another transaction if you want to delete this transaction.";

}  // namespace

bool RegisterGrid::CheckLastRowDate() {
    if (!state_->accountOpen) return false;
    if (rowEntries[currentRow] == list_->tail && PeekRowDate(currentRow) == DateEmpty) {
        if (rows[currentRow].CellsEmptyButDate()) return true;
        rows[currentRow].CheckDate();
        return false;
    }
    return true;
}

bool RegisterGrid::DiscardBlankLastRow() {
    if (!state_->accountOpen) return true;
    RegisterRow& row = rows[currentRow];
    TransactionNode* node = rowEntries[currentRow];
    if (!node) return true;
    if (node != list_->tail) {
        if (PeekRowDate(currentRow) == DateOk) return true;
        CheckRowDate(currentRow);
        return false;
    }
    const int state = PeekRowDate(currentRow);
    if (state == DateEmpty && row.CellsEmptyButDate()) {
        // The only entry of the list stays: an account always has one.
        if (!node->prev) return true;
        const int top = currentRow > 0 || state_->topIndex == 0 ? state_->topIndex : state_->topIndex - 1;
        RemoveEntry(node);
        RefillAt(top, currentRow > 0 ? currentRow - 1 : 0, ColumnDate);
        const bool saved = !state_->accountModified || SaveOpenAccount();
        EndCommand();
        return saved;
    }
    if (state == DateEmpty) {
        // Text but no date: the commit says why it cannot stay so.
        row.StoreRecord(*node->record, amountDecider);
        row.TakeCommitFailure();
        SetCurrentCell(-1, -1);
        return false;
    }
    return true;
}

bool RegisterGrid::CommitBeforeCommand() {
    if (!state_->accountOpen || !rowEntries[currentRow]) return true;
    // Unchanged, only the cursor row is stored (a blank one has nothing to store); changed,
    // every row shown is, and the account is saved with the cursor on its entry.
    if (!state_->accountModified) return rows[currentRow].CellsEmptyButDate() || CommitCursorRow();
    const TransactionRecord* entry = CursorEntry();
    const int column = currentColumn;
    if (!CommitAndSave(EveryRowShown)) {
        rows[currentRow].dateState = DateBad;
        return false;
    }
    RefillShowing(entry, column);
    return true;
}

void RegisterGrid::NewTransaction() {
    if (!state_->accountOpen || !rowEntries[currentRow]) return;
    if (PeekRowDate(currentRow) != DateOk) {
        // The row shows its entry again; the blank entry at the end is already the new one.
        RefillAt(state_->topIndex, currentRow, -1);
        return;
    }
    if (!CommitBeforeCommand()) return;
    // In front of the cursor row's entry, at its view position: the entries from that row
    // on move one row down.
    const int row = currentRow;
    if (!list_->InsertBefore(rowEntries[row])) return;
    rowsBound_ = false;
    state_->accountModified = true;
    RefillAt(state_->topIndex, row, ColumnDate);
    EndCommand();
}

void RegisterGrid::DeleteTransaction() {
    if (!state_->accountOpen) return;
    TransactionNode* node = rowEntries[currentRow];
    if (!node) return;
    if (list_->head == list_->tail) {
        ShowInfo(state_->mainWindow, kLastEntryText, "Delete Transaction");
        SetCurrentCell(-1, -1);
        return;
    }
    const int row = currentRow;
    RemoveEntry(node);
    state_->accountModified = true;
    // The window stays where it is in the view, moved back when the view now ends before
    // it; the cursor goes to the Date cell of the row above (or of row 0).
    RefillAt(state_->topIndex, row > 0 ? row - 1 : 0, ColumnDate);
    SaveOpenAccount();
    EndCommand();
}
