// Every request of the cells and of the scroll bar: the row being left is committed and
// saved when it changed, the cursor moves within a row, by a row, by a page or to a
// clicked cell, and the window of 19 rows moves over the list. Each move is the one
// commit-and-save step followed by the one refill, at the view position the key names;
// a row move that stored nothing and stays in the window moves the cursor alone.
#include <windows.h>

#include <cstdlib>

#include "common/app_state.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"

namespace {

void Beep() { MessageBeep(MB_OK); }

// The cursor rows one notch of the wheel moves.
constexpr int kWheelRows = 3;

}  // namespace

int RegisterGrid::HandleCommand(GridCommand command) {
    amountDecider = command.kind == CommandKey ? AmountOfColumnLeft : AmountOfCursorColumn;
    // With no account open there is no entry for any request to work on.
    if (!state_->accountOpen || !rowEntries[currentRow]) return 0;
    if (command.kind == CommandInsertDate) {
        rows[currentRow].InsertToday();
        return 0;
    }
    passMessageOn = 1;
    atLastEntry = CursorOnLastEntry();
    if (command.kind == CommandPosition && (command.phase == PhaseClickCheck || command.phase == PhaseThumbCheck))
        return PositionCheck(command);
    return RunRowCommand(command);
}

int RegisterGrid::RunRowCommand(GridCommand command) {
    currentColumn = rows[currentRow].column;
    if (command.kind == CommandKey && !CheckLastRowDate()) return 1;
    RegisterRow& row = rows[currentRow];
    row.HandleKey(command, atLastEntry, CursorEntry());
    bool done = true;
    switch (row.outcome) {
        case RowDown: done = MoveDown(command.key); break;
        case RowUp: done = MoveUp(); break;
        case PageUp: done = MovePageUp(); break;
        case PageDown: done = MovePageDown(); break;
        case NextCell:
        case DateAccepted: done = CommitWithinRow(); break;
        case CellError: SetCurrentCell(-1, -1); break;
        default: break;
    }
    if (!done) return 0;
    EndCommand();
    return passMessageOn;
}

// The cursor row shows the list's last entry, and the row below shows nothing.
bool RegisterGrid::CursorOnLastEntry() const {
    return rowEntries[currentRow] == list_->tail && (currentRow == kLastRowIndex || !rowEntries[currentRow + 1]);
}

// Tab and Enter within the row: the row is stored and shown as stored, and the cursor
// goes on in it. The file is written when the row is left.
bool RegisterGrid::CommitWithinRow() {
    if (!CommitCursorRow()) return false;
    rows[currentRow].ShowRecord(*CursorEntry());
    ShowRowBalances();
    SetCurrentCell(-1, -1);
    return true;
}

bool RegisterGrid::MoveDown(int key) {
    const TransactionRecord* committed = CursorEntry();
    const int column = key == KeyEnter ? ColumnDate : currentColumn;
    const bool nothingToStore = LeavesNothingToStore();
    if (!CommitAndSave(CursorRowOnly)) return false;
    int top = state_->topIndex;
    // An entry the commit took out of the view (reconciled in Current) leaves its row to
    // the next one: the cursor stays in that row.
    int row = IsShownInView(*committed, state_->viewMode) ? currentRow + 1 : currentRow;
    if (row > kLastRowIndex) {
        row = kLastRowIndex;
        ++top;
    }
    // Past the last entry the register offers a new one there. (The commit has counted the
    // entries shown anew if it changed a mark.)
    const bool pastLastEntry = top + row >= state_->transactionCount;
    if (pastLastEntry) list_->Append();
    else if (nothingToStore && MoveCursorOnly(top, row, column)) return true;
    RefillAt(top, row, pastLastEntry ? ColumnDate : column);
    return true;
}

bool RegisterGrid::MoveUp() {
    if (atLastEntry && rows[currentRow].dateState == DateEmpty) {
        LeaveBlankEntryUpward();
        return true;
    }
    const bool nothingToStore = LeavesNothingToStore();
    if (!CommitAndSave(CursorRowOnly)) return false;
    int top = state_->topIndex;
    int row = currentRow;
    if (row > 0) --row;
    else if (top > 0) --top;
    else Beep();
    if (!nothingToStore || !MoveCursorOnly(top, row, currentColumn)) RefillAt(top, row, currentColumn);
    if (rowEntries[0] == list_->tail) SetCurrentCell(currentRow, ColumnDate);
    return true;
}

// Leaving the cursor row stores and writes nothing: no row has been typed into, the
// cursor row's entry has its date, and the account has nothing unsaved.
bool RegisterGrid::LeavesNothingToStore() const {
    if (state_->accountModified || !rowEntries[currentRow] || rows[currentRow].NeedsChecks(*CursorEntry()))
        return false;
    for (const RegisterRow& row : rows)
        if (row.edited) return false;
    return true;
}

// A move that stored nothing, to a row of the same window: the rows are still bound to the
// entries at their view positions (no sort, no entry come or gone, the same view) and the
// balances are those last shown, so every cell already shows what a fill would write.
// Only the row left is shown again (entering an amount cell took its commas away) and the
// cursor moves. False, with nothing done, when a fill is needed.
bool RegisterGrid::MoveCursorOnly(int top, int row, int column) {
    const BalanceMemo& balances = list_->balances;
    if (!RowsBound() || top != state_->topIndex || row < 0 || row > lastRow || !rowEntries[row] ||
        balances.state != BalanceMemo::Fresh || balances.viewMode != state_->viewMode)
        return false;
    // The row left is bound: nothing to store means its entry is there.
    rows[currentRow].ShowRecord(*CursorEntry());
    // The list's cursor names row 0's entry, as after a fill.
    list_->cursor = rowEntries[0];
    ResetColumns();
    SetCurrentCell(row, column);
    return true;
}

// The blank entry at the end, left upward untouched, goes again (unless it is the
// account's only entry, or the first the view shows: an account always shows one).
void RegisterGrid::LeaveBlankEntryUpward() {
    TransactionNode* blank = rowEntries[currentRow];
    if (!blank->prev || (currentRow == 0 && state_->topIndex == 0)) {
        Beep();
        SetCurrentCell(currentRow, currentColumn);
        return;
    }
    const int top = currentRow > 0 ? state_->topIndex : state_->topIndex - 1;
    const int row = currentRow > 0 ? currentRow - 1 : 0;
    RemoveEntry(blank);
    RefillAt(top, row, currentColumn);
}

bool RegisterGrid::MovePageUp() {
    if (atLastEntry && rows[currentRow].dateState == DateEmpty) {
        LeaveBlankEntryByPageUp();
        return true;
    }
    const int top = state_->topIndex;
    if (!CommitAndSave(CursorRowOnly)) return false;
    if (top == 0 && currentRow == 0) Beep();
    // Within the first page to its top row; from further down a page up, the row kept.
    const bool firstPage = top < kPageRows;
    RefillAt(firstPage ? 0 : top - kPageRows, firstPage ? 0 : currentRow, ColumnDate);
    return true;
}

void RegisterGrid::LeaveBlankEntryByPageUp() {
    TransactionNode* blank = rowEntries[currentRow];
    const int top = state_->topIndex;
    if ((top == 0 && currentRow == 0) || !blank->prev) {
        Beep();
        SetCurrentCell(currentRow, ColumnDate);
        return;
    }
    RemoveEntry(blank);
    // From the window at the top to its top row; from further down a page up (to the top
    // at most), the row kept.
    RefillAt(top < kPageRows ? 0 : top - kPageRows, top == 0 ? 0 : currentRow, ColumnDate);
}

bool RegisterGrid::MovePageDown() {
    const bool windowFull = lastRow >= kLastRowIndex;
    if (!CommitAndSave(CursorRowOnly)) return false;
    // A window that is not full sends the cursor to its last row; a full one moves by a
    // page, its old last row becoming row 0. Page Down never appends.
    RefillAt(state_->topIndex + (windowFull ? kPageRows : 0), windowFull ? currentRow : kLastRowIndex, ColumnDate);
    return true;
}

int RegisterGrid::PositionCheck(GridCommand& command) {
    if (command.phase == PhaseThumbCheck) return ThumbCheck();
    const int targetRow = command.cellIndex / kColumnCount;
    if (targetRow == currentRow) return ClickInCursorRow(command.cellIndex % kColumnCount);
    return ClickOnAnotherRow(command);
}

int RegisterGrid::ClickInCursorRow(int targetColumn) {
    if (targetColumn == currentColumn) return 1;
    if (PeekRowDate(currentRow) != DateOk) {
        CheckRowDate(currentRow);
        return 0;
    }
    if (!CommitCursorRow()) return 0;
    rows[currentRow].ShowRecord(*CursorEntry());
    ShowRowBalances();
    SetCurrentCell(currentRow, targetColumn);
    return 0;
}

// The cursor may leave a row whose date is valid, and the blank entry at the end.
bool RegisterGrid::MayLeaveRow() {
    const int dateState = PeekRowDate(currentRow);
    if (dateState == DateBad || (dateState == DateEmpty && !atLastEntry)) {
        CheckRowDate(currentRow);
        return false;
    }
    return dateState == DateOk || CheckLastRowDate();
}

// The thumb: the row is committed and saved (the blank entry at the end is dropped)
// before the main window moves the window.
int RegisterGrid::ThumbCheck() {
    if (!MayLeaveRow()) return 0;
    if (rows[currentRow].dateState == DateEmpty) return DiscardBlankLastRow() ? 1 : 0;
    return CommitAndSave(CursorRowOnly) ? 1 : 0;
}

// A click on a cell of another row: the cursor goes to the entry clicked, wherever the
// commit of the row left has moved it. A click far below the last entry goes to the last
// entry's Date cell.
int RegisterGrid::ClickOnAnotherRow(GridCommand& command) {
    const int targetRow = command.cellIndex / kColumnCount;
    const int targetColumn = command.cellIndex % kColumnCount;
    if (!MayLeaveRow()) return 0;
    if (targetColumn == ColumnBalance || targetRow >= kRowCount) {
        passMessageOn = 0;
        return 0;
    }
    if (targetRow == lastRow + 1) return ClickBelowLastEntry(command);
    const bool farBelow = targetRow > lastRow;
    const TransactionRecord* clicked = farBelow ? nullptr : rowEntries[targetRow]->record;
    if (rows[currentRow].dateState == DateEmpty) {
        // The blank entry at the end has nothing to store; a click on an entry drops it.
        if (!farBelow && !DiscardBlankLastRow()) return 0;
    } else if (!CommitAndSave(CursorRowOnly)) {
        return 0;
    }
    if (farBelow) RefillAt(state_->topIndex, kLastRowIndex, ColumnDate);
    else RefillShowing(clicked, targetColumn);
    EndCommand();
    return 0;
}

// The empty row right below the last entry: as Down pressed on the last entry's row,
// which offers a new entry there.
int RegisterGrid::ClickBelowLastEntry(GridCommand& command) {
    if (currentRow != lastRow) {
        if (!CommitAndSave(CursorRowOnly)) return 0;
        RefillAt(state_->topIndex, kLastRowIndex, ColumnDate);
    }
    command.kind = CommandKey;
    command.phase = PhaseFollowUp;
    command.key = KeyDown;
    passMessageOn = 0;
    SetCurrentCell(currentRow, ColumnDate);
    atLastEntry = CursorOnLastEntry();
    return RunRowCommand(command);
}

void RegisterGrid::TurnWheel(int delta) {
    if (!state_->accountOpen || !rowEntries[currentRow]) return;
    // A turn the other way starts afresh.
    if (wheelRest_ != 0 && (wheelRest_ > 0) != (delta > 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    GridCommand step;
    step.kind = CommandKey;
    step.key = notches > 0 ? KeyUp : KeyDown;
    for (int moved = 0; moved < kWheelRows * std::abs(notches); ++moved) {
        // The wheel never asks for the date of the blank entry it has reached.
        if (step.key == KeyDown && IsUntouchedBlankEntry(currentRow)) return;
        const TransactionRecord* entry = CursorEntry();
        const int top = state_->topIndex;
        const int row = currentRow;
        step.cellIndex = kColumnCount * currentRow + currentColumn;
        HandleCommand(step);
        // A refused row, a failed save or the top of the list: the wheel stops there.
        if (CursorEntry() == entry && state_->topIndex == top && currentRow == row) return;
    }
}
