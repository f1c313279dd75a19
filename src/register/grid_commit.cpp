// The one commit of the register: rows stored into their entries, and, when the account
// changed, the entries committed put in their date-order places (the sort step) and the
// account written. The sort exchanges records between nodes, so after it the rows are
// filled afresh, at the place the caller's key says, before rowEntries is read again.
#include "common/app_state.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "storage/save_account.h"

bool RegisterGrid::CommitRow(int row) {
    TransactionNode* node = rowEntries[row];
    if (!node) return true;
    const bool changes = rows[row].NeedsChecks(*node->record);
    const bool wasReconciled = node->record->IsReconciled();
    const bool refused = rows[row].StoreRecord(*node->record, amountDecider) != 0;
    rows[row].TakeCommitFailure();
    if (refused) return false;
    if (changes) NoteUnsorted(node);
    // A new mark shows or hides the entry in the Current view, which moves the rows below.
    if (node->record->IsReconciled() != wasReconciled) rowsBound_ = false;
    return true;
}

bool RegisterGrid::CommitCursorRow() {
    if (CommitRow(currentRow)) return true;
    // The message has been shown; the cursor goes back into the cell refused.
    SetCurrentCell(-1, -1);
    return false;
}

bool RegisterGrid::CommitAllRows() {
    if (!state_->accountOpen) return true;
    // The blank entry offered at the end has no date to check and nothing to store.
    if (!IsUntouchedBlankEntry(currentRow) && CheckRowDate(currentRow) != DateOk) {
        SetCurrentCell(-1, -1);
        return false;
    }
    for (int r = 0; r < kRowCount; ++r) {
        if (!rowEntries[r]) return true;
        if (IsUntouchedBlankEntry(r)) continue;
        if (!CommitRow(r)) {
            currentRow = r;
            SetCurrentCell(r, -1);
            return false;
        }
    }
    return true;
}

bool RegisterGrid::CommitAndSave(CommitScope scope) {
    const TransactionRecord* entry = CursorEntry();
    const int column = currentColumn;
    if (scope == CursorRowOnly ? !CommitCursorRow() : !CommitAllRows()) return false;
    if (!state_->accountModified || SortAndSave()) return true;
    // Not written: the cursor stays on the entry it was leaving, in the cell it was in.
    RefillShowing(entry, column);
    return false;
}

bool RegisterGrid::SaveOpenAccount() {
    const TransactionRecord* entry = CursorEntry();
    const int column = currentColumn;
    const bool saved = SortAndSave();
    RefillShowing(entry, column);
    return saved;
}

bool RegisterGrid::SortAndSave() {
    SortCommittedEntries();
    return SaveAccount(nullptr);
}

void RegisterGrid::NoteUnsorted(TransactionNode* node) {
    for (int i = 0; i < unsortedCount_; ++i) {
        if (unsorted_[i].record != node->record) continue;
        unsorted_[i].node = node;
        return;
    }
    // Every row shown, and the cursor's: more are never committed between two sorts.
    if (unsortedCount_ == static_cast<int>(sizeof unsorted_ / sizeof unsorted_[0])) return;
    unsorted_[unsortedCount_++] = {node->record, node};
}

void RegisterGrid::SortCommittedEntries() {
    for (int i = 0; i < unsortedCount_; ++i) {
        // Its old node, unless a sort of another entry has moved it on (a few nodes at most).
        TransactionNode* node = list_->FindNear(unsorted_[i].node, unsorted_[i].record);
        if (!node) continue;
        // An entry out of place is either too far down or too far up, never both. One that
        // moves leaves the rows naming nodes that now hold other entries.
        if (list_->SortList(node, state_->viewMode, state_->topIndex) ||
            list_->SortListForward(node, state_->viewMode, state_->topIndex))
            rowsBound_ = false;
    }
    unsortedCount_ = 0;
}

void RegisterGrid::RemoveEntry(TransactionNode* node) {
    for (int i = 0; i < unsortedCount_; ++i) {
        if (unsorted_[i].record != node->record) continue;
        unsorted_[i] = unsorted_[--unsortedCount_];
        break;
    }
    for (TransactionNode*& entry : rowEntries)
        if (entry == node) entry = nullptr;
    rowsBound_ = false;
    list_->Remove(node);
}
