// The grid over the list: which entries the 19 rows show, the balance line, the cursor,
// and the two entry points of an account's life.
#include "register/register_grid.h"

#include <windows.h>

#include "common/app_state.h"
#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "ledger/transaction_list.h"
#include "register/register_windows.h"
#include "register/view_balances.h"

RegisterGrid::RegisterGrid(int firstCellId, TransactionList& list, AppState& state, DateConverter& dates)
    : firstId(firstCellId), list_(&list), state_(&state), dates_(&dates) {
    for (int r = 0; r < kRowCount; ++r) rows[r] = RegisterRow(*this, firstCellId + kColumnCount * r);
    balanceOpening.id = firstCellId + kOpeningBalanceCell;
    balanceOpening.cellIndex = kOpeningBalanceCell;
    balanceOpening.kind = CellBalance;
    balanceOpening.grid = this;
    balanceEnding.id = firstCellId + kEndingBalanceCell;
    balanceEnding.cellIndex = kEndingBalanceCell;
    balanceEnding.kind = CellBalance;
    balanceEnding.grid = this;
}

int RegisterGrid::Recalculate() const {
    BalanceTotals totals{};
    const int result = UpdateBalances(*list_, state_->viewMode, totals);
    state_->openingBalance = totals.openingBalance;
    state_->endingBalance = totals.endingBalance;
    state_->transactionCount = totals.transactionCount;
    return result;
}

void RegisterGrid::NoteEntryChanged(const TransactionRecord& record) const {
    for (TransactionNode* node : rowEntries) {
        if (!node || node->record != &record) continue;
        list_->NoteEntryChanged(node);
        return;
    }
    // Not an entry the rows show: nothing is known of where it stands.
    list_->ForgetBalances();
}

TransactionRecord* RegisterGrid::CursorEntry() const {
    return rowEntries[currentRow] ? rowEntries[currentRow]->record : nullptr;
}

void RegisterGrid::DisplayBalanceLine() {
    FormatBalanceText(state_->endingBalance, balanceEnding.text, sizeof balanceEnding.text);
    balanceEnding.Display();
    FormatBalanceText(state_->openingBalance, balanceOpening.text, sizeof balanceOpening.text);
    balanceOpening.Display();
}

// Binds the rows to the entries of the view from node first on and shows them; true when
// the view had none to show there and row 0 shows a new blank entry.
bool RegisterGrid::FillRows(TransactionNode* node) {
    ResetColumns();
    lastRow = -1;
    ForgetEntries();
    bool appended = false;
    for (int r = 0; r < kRowCount; ++r) {
        while (node && !IsShownInView(*node->record, state_->viewMode)) node = node->next;
        if (!node && r == 0) {
            // Nothing to show in the first row: the register offers an empty entry.
            node = list_->Append();
            if (!node) break;
            Recalculate();
            appended = true;
        }
        if (!node) {
            rows[r].ClearRow();
            continue;
        }
        rowEntries[r] = node;
        rows[r].ShowRecord(*node->record);
        rows[r].ShowBalance(node->balance);
        lastRow = r;
        node = node->next;
    }
    if (lastRow < 0) lastRow = 0;
    rowsBound_ = true;
    boundView_ = state_->viewMode;
    DisplayBalanceLine();
    return appended;
}

void RegisterGrid::RefillAt(int topIndex, int row, int column) {
    Recalculate();
    const int shown = state_->transactionCount;
    // The window never starts past the view's last entry.
    if (topIndex > shown - 1) topIndex = shown - 1;
    if (topIndex < 0) topIndex = 0;
    TransactionNode* first = NodeAtViewPosition(topIndex);
    state_->topIndex = topIndex;
    if (FillRows(first)) {
        row = 0;
        column = ColumnDate;
    }
    if (row > lastRow) row = lastRow;
    if (row < 0) row = 0;
    SetCurrentCell(row, column);
}

bool RegisterGrid::RowsBound() const { return rowsBound_ && boundView_ == state_->viewMode; }

TransactionNode* RegisterGrid::NodeAtViewPosition(int position) {
    TransactionNode* node = RowsBound() ? rowEntries[0] : nullptr;
    if (!node || !IsShownInView(*node->record, state_->viewMode)) {
        list_->Locate(position, state_->viewMode);
        return list_->cursor;
    }
    // From row 0's entry, whose position is topIndex: a page away at most for every move.
    for (int at = state_->topIndex; node && at < position; ++at) {
        do node = node->next;
        while (node && !IsShownInView(*node->record, state_->viewMode));
    }
    for (int at = state_->topIndex; node && at > position; --at) {
        do node = node->prev;
        while (node && !IsShownInView(*node->record, state_->viewMode));
    }
    // The list's cursor names row 0's entry, as Locate leaves it; the balances keep their
    // anchor in front of it.
    list_->cursor = node;
    return node;
}

int RegisterGrid::ViewPositionOf(const TransactionRecord* entry) const {
    // An entry shown by rows bound since the list last changed shape is found there.
    for (int r = 0; RowsBound() && r <= lastRow; ++r)
        if (rowEntries[r] && rowEntries[r]->record == entry) return state_->topIndex + r;
    // Elsewhere it is looked for outward from the cursor row's node (an entry a commit has
    // moved is mostly near it), and its position counted back to the balances' anchor, whose
    // count is known, or to the head.
    const TransactionNode* node = list_->FindNear(rowEntries[currentRow], entry);
    if (!node || !IsShownInView(*node->record, state_->viewMode)) return -1;
    Recalculate();
    const BalanceMemo& memo = list_->balances;
    int position = 0;
    for (const TransactionNode* at = node->prev; at; at = at->prev) {
        if (at == memo.anchor && memo.viewMode == state_->viewMode) return position + memo.anchorCarry.shownCount;
        if (IsShownInView(*at->record, state_->viewMode)) ++position;
    }
    return position;
}

void RegisterGrid::RefillShowing(const TransactionRecord* entry, int column) {
    const int position = entry ? ViewPositionOf(entry) : -1;
    int top = state_->topIndex;
    if (position < 0) {
        RefillAt(top, currentRow, column);
        return;
    }
    if (position < top) top = position;
    if (position > top + kLastRowIndex) top = position - kLastRowIndex;
    RefillAt(top, position - top, column);
}

void RegisterGrid::ShowRowBalances() {
    Recalculate();
    for (int r = 0; r <= lastRow; ++r)
        if (rowEntries[r]) rows[r].ShowBalance(rowEntries[r]->balance);
    DisplayBalanceLine();
}

void RegisterGrid::ClearAll() {
    for (RegisterRow& row : rows) row.ClearRow();
    balanceOpening.text[0] = 0;
    balanceOpening.Display();
    balanceEnding.text[0] = 0;
    balanceEnding.Display();
    currentRow = 1;
    currentColumn = ColumnNumber;
}

void RegisterGrid::ForgetEntries() {
    for (TransactionNode*& entry : rowEntries) entry = nullptr;
    rowsBound_ = false;
}

void RegisterGrid::ResetColumns() {
    for (RegisterRow& row : rows) row.column = ColumnDate;
}

void RegisterGrid::SetCurrentCell(int row, int column) {
    if (row != -1) currentRow = row;
    if (currentRow > lastRow) {
        currentRow = lastRow < 0 ? 0 : lastRow;
        currentColumn = ColumnDate;
        return;
    }
    if (column != -1) currentColumn = column;
    rows[currentRow].FocusCell(column);
    if (column == -1) currentColumn = rows[currentRow].column;
}

int RegisterGrid::CheckRowDate(int row) {
    TransactionNode* node = rowEntries[row];
    if (node && !rows[row].NeedsChecks(*node->record)) return rows[row].dateState = DateOk;
    return rows[row].CheckDate();
}

int RegisterGrid::PeekRowDate(int row) {
    TransactionNode* node = rowEntries[row];
    if (node && !rows[row].NeedsChecks(*node->record)) return rows[row].dateState = DateOk;
    return rows[row].PeekDate();
}

bool RegisterGrid::IsUntouchedBlankEntry(int row) {
    TransactionNode* node = rowEntries[row];
    return node && node == list_->tail && !rows[row].edited && !node->record->HasDate() &&
           rows[row].CellsEmptyButDate();
}

void RegisterGrid::NoteCellChanged(int cellIndex) {
    if (showing || !state_->accountOpen || cellIndex < 0 || cellIndex >= kGridCellCount) return;
    const int row = cellIndex / kColumnCount;
    if (!rowEntries[row]) return;
    rows[row].edited = true;
    state_->accountModified = true;
}

void RegisterGrid::ShowLoadedAccount() {
    ForgetEntries();
    unsortedCount_ = 0;
    wheelRest_ = 0;
    enteredCell = -1;
    currentRow = 0;
    RefillAt(state_->topIndex, kLastRowIndex, ColumnDate);
    EndCommand();
}

void RegisterGrid::ShowLastEntries() {
    Recalculate();
    RefillAt(TopIndexForLastEntries(state_->transactionCount), kLastRowIndex, ColumnDate);
    EndCommand();
}

void RegisterGrid::EmptyRegister() {
    ClearAll();
    ForgetEntries();
    unsortedCount_ = 0;
    lastRow = 0;
    currentRow = 0;
    currentColumn = ColumnDate;
    enteredCell = -1;
    SetScrollRange(scrollBar, SB_CTL, 0, 0, FALSE);
    SetScrollPos(scrollBar, SB_CTL, 0, TRUE);
}

void RegisterGrid::ScrollToEntry(int position) {
    Recalculate();
    const int shown = state_->transactionCount;
    if (position < 0) position = 0;
    if (shown > 0 && position > shown - 1) position = shown - 1;
    // A view that fits the window shows all of it, the cursor on the entry's row.
    if (shown < kPageRows) RefillAt(0, position, ColumnDate);
    else RefillAt(position, 0, ColumnDate);
}

// The scroll bar in step: one position an entry of the view, the thumb at the cursor's.
void RegisterGrid::EndCommand() {
    const int shown = state_->transactionCount;
    ShowScrollPosition(shown, shown < kPageRows ? currentRow : state_->topIndex + currentRow);
}
