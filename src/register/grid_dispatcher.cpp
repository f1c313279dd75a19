// Every request of the cells and of the scroll bar: the row being left is committed and
// saved when it changed, the cursor moves within a row, by a row, by a page or to a
// clicked cell, and the window of 19 rows moves over the list.
#include <windows.h>

#include "common/app_state.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "storage/program_ledger.h"

namespace {

void Beep() { MessageBeep(MB_OK); }

int AtMost(int value, int limit) { return value < limit ? value : limit; }

}  // namespace

int RegisterGrid::HandleCommand(GridCommand command) {
    lastCommandKind = command.kind;
    // With no account open there is no entry for any request to work on.
    if (!appState.accountOpen || !rowEntries[currentRow]) return 0;
    if (command.kind == CommandInsertDate) {
        rows[currentRow].InsertToday();
        return 0;
    }
    answer = 1;
    atLastEntry = rowEntries[currentRow] == transactionList.tail &&
                  (currentRow == kLastRowIndex || !rowEntries[currentRow + 1]);
    if (command.kind == CommandPosition && (command.phase == PhaseClickCheck || command.phase == PhaseThumbCheck))
        return PositionCheck(command);
    return RunRowCommand(command);
}

int RegisterGrid::RunRowCommand(GridCommand command) {
    currentColumn = rows[currentRow].column;
    if (command.kind == CommandKey && !CheckLastRowDate()) return 1;
    RegisterRow& row = rows[currentRow];
    row.HandleKey(command, atLastEntry, rowEntries[currentRow] ? rowEntries[currentRow]->record : nullptr);
    switch (row.outcome) {
        case RowDown: OnRowDown(command); break;
        case RowUp: OnRowUp(); break;
        case PageUp: OnPageUp(); break;
        case PageDown: OnPageDown(); break;
        case NextCell:
            if (!Commit()) return 0;
            row.ShowRecord(*rowEntries[currentRow]->record);
            SetCurrentCell(-1, -1);
            break;
        case DateAccepted:
            if (!Commit()) return 0;
            if (row.dateState != DateBad && appState.accountModified) row.ShowRecord(*rowEntries[currentRow]->record);
            SetCurrentCell(-1, -1);
            break;
        case CellError: SetCurrentCell(-1, -1); break;
        default: break;
    }
    if (commitRefused) {
        commitRefused = false;
        return 0;
    }
    EndCommand();
    return answer;
}

void RegisterGrid::EndCommand() {
    UpdateScrollRange();
    SyncScrollPos();
}

bool RegisterGrid::Commit() {
    TransactionNode* node = rowEntries[currentRow];
    if (!node) return false;
    rows[currentRow].StoreRecord(*node->record, lastCommandKind);
    if (rows[currentRow].TakeCommitFailure()) {
        // The message has been shown; the cursor goes back into the cell refused.
        SetCurrentCell(-1, -1);
        commitRefused = true;
        return false;
    }
    return true;
}

void RegisterGrid::Publish() {
    if (!appState.accountModified) return;
    TransactionNode* node = rowEntries[currentRow];
    const TransactionRecord* committed = node->record;
    rows[currentRow].ShowRecord(*committed);
    ShowBalances(transactionList.cursor);
    SaveOpenAccount();
    // A newly reconciled entry leaves the Current view; the next one moves up.
    if (appState.viewMode == ViewCurrent && committed->IsReconciled()) ShowFrom(transactionList.cursor);
}

// How far the cursor moves after committing its row: not at all in Current view when
// the row's entry has just been reconciled (the next entry takes its place).
int RegisterGrid::Advance(const TransactionRecord* committed) const {
    return appState.viewMode == ViewCurrent && committed->IsReconciled() ? 0 : 1;
}

void RegisterGrid::OnRowDown(const GridCommand& command) {
    const TransactionRecord* committed = rowEntries[currentRow]->record;
    if (!Commit()) return;
    if (currentRow == kLastRowIndex) {
        ShowFrom(transactionList.cursor);
        if (appState.accountModified && rowEntries[kLastRowIndex]) {
            rows[kLastRowIndex].ShowRecord(*rowEntries[kLastRowIndex]->record);
            rows[kLastRowIndex].ShowBalance(rowEntries[kLastRowIndex]->balance);
            SaveOpenAccount();
        }
        if (rowEntries[kLastRowIndex] && Advance(committed)) ++appState.topIndex;
        transactionList.Locate(appState.topIndex, appState.viewMode);
        ShowFrom(transactionList.cursor);
        if (!rowEntries[kLastRowIndex]) {
            // The entry committed was the last one: the register offers a new one below.
            transactionList.Append();
            currentColumn = ColumnDate;
            transactionList.Locate(appState.topIndex, appState.viewMode);
            ShowFrom(transactionList.cursor);
        }
    } else {
        Publish();
        currentRow = AtMost(currentRow + Advance(committed), kLastRowIndex);
        if (!rowEntries[currentRow]) {
            transactionList.Append();
            ShowFrom(transactionList.cursor);
            currentColumn = ColumnDate;
            SetCurrentCell(currentRow, ColumnDate);
            return;
        }
    }
    ShowFrom(transactionList.cursor);
    SetCurrentCell(currentRow, command.key == KeyEnter ? ColumnDate : currentColumn);
}

void RegisterGrid::RemoveBlankLastEntry() {
    TransactionNode* blank = rowEntries[currentRow];
    rowEntries[currentRow] = nullptr;
    rows[currentRow].ClearRow();
    transactionList.Remove(blank);
}

void RegisterGrid::OnRowUp() {
    RegisterRow& row = rows[currentRow];
    if (atLastEntry && row.dateState == DateEmpty) {
        // The blank entry at the end, left upward untouched, goes again (unless it is the
        // account's only entry: an account always has one).
        if (!rowEntries[currentRow]->prev) {
            Beep();
        } else if (currentRow > 0) {
            RemoveBlankLastEntry();
            --lastRow;
            --currentRow;
            ShowTotals();
        } else if (appState.topIndex > 0) {
            RemoveBlankLastEntry();
            --appState.topIndex;
            transactionList.Locate(appState.topIndex, appState.viewMode);
            ShowFrom(transactionList.cursor);
        } else {
            Beep();
        }
        SetCurrentCell(currentRow, currentColumn);
        return;
    }
    if (!Commit()) return;
    Publish();
    if (currentRow > 0) {
        --currentRow;
    } else if (appState.topIndex > 0) {
        --appState.topIndex;
        transactionList.Locate(appState.topIndex, appState.viewMode);
    } else {
        Beep();
    }
    ShowFrom(transactionList.cursor);
    if (rowEntries[0] == transactionList.tail) currentColumn = ColumnDate;
    SetCurrentCell(currentRow, currentColumn);
}

void RegisterGrid::OnPageUp() {
    RegisterRow& row = rows[currentRow];
    if (atLastEntry && row.dateState == DateEmpty) {
        if ((appState.topIndex == 0 && currentRow == 0) || !rowEntries[currentRow]->prev) {
            Beep();
        } else if (appState.topIndex == 0) {
            RemoveBlankLastEntry();
            --lastRow;
            currentRow = 0;
            ShowTotals();
        } else {
            appState.topIndex = appState.topIndex < kPageRows ? 0 : appState.topIndex - kPageRows;
            RemoveBlankLastEntry();
            transactionList.Locate(appState.topIndex, appState.viewMode);
            ShowFrom(transactionList.cursor);
            currentRow = AtMost(currentRow, lastRow);
        }
        SetCurrentCell(currentRow, ColumnDate);
        return;
    }
    if (!Commit()) return;
    Publish();
    if (appState.topIndex == 0) {
        if (currentRow == 0) Beep();
        currentRow = 0;
    } else if (appState.topIndex < kPageRows) {
        appState.topIndex = 0;
        currentRow = 0;
        transactionList.Locate(0, appState.viewMode);
    } else {
        appState.topIndex -= kPageRows;
        transactionList.Locate(appState.topIndex, appState.viewMode);
    }
    ShowFrom(transactionList.cursor);
    currentRow = AtMost(currentRow, lastRow);
    SetCurrentCell(currentRow, ColumnDate);
}

void RegisterGrid::OnPageDown() {
    if (!Commit()) return;
    Publish();
    if (lastRow < kLastRowIndex) {
        ShowFrom(transactionList.cursor);
        currentRow = lastRow;
    } else {
        appState.topIndex += kPageRows;
        transactionList.Locate(appState.topIndex, appState.viewMode);
        ShowFrom(transactionList.cursor);
        currentRow = AtMost(currentRow, lastRow);
    }
    SetCurrentCell(currentRow, ColumnDate);
}

int RegisterGrid::PositionCheck(GridCommand& command) {
    const bool thumb = command.phase == PhaseThumbCheck;
    const int targetRow = command.cellIndex / kColumnCount;
    const int targetColumn = command.cellIndex % kColumnCount;
    if (!thumb && targetRow == currentRow) {
        if (targetColumn == currentColumn) return 1;
        if (PeekRowDate(currentRow) != DateOk) {
            CheckRowDate(currentRow);
            return 0;
        }
        if (!Commit()) return 0;
        rows[currentRow].ShowRecord(*rowEntries[currentRow]->record);
        rows[currentRow].column = targetColumn;
        currentColumn = targetColumn;
        SetCurrentCell(currentRow, targetColumn);
        return 0;
    }

    // The cursor leaves its row: for another row, or for the thumb.
    const int dateState = PeekRowDate(currentRow);
    if (dateState == DateBad || (dateState == DateEmpty && !atLastEntry)) {
        CheckRowDate(currentRow);
        return 0;
    }
    if (dateState == DateOk) {
        if (!Commit()) return 0;
        rows[currentRow].ShowRecord(*rowEntries[currentRow]->record);
    } else if (!CheckLastRowDate()) {
        return 0;
    }
    if (thumb) {
        // Like a click on another row: what was committed is saved before the window
        // moves, and the blank entry at the end is not left behind.
        DiscardBlankLastRow();
        if (appState.accountModified) SaveOpenAccount();
        return 1;
    }
    if (AcceptClickTarget(command) == 0) {
        if (command.kind != CommandKey) return 0;
        SetCurrentCell(-1, -1);
        return RunRowCommand(command);
    }
    if (!rowEntries[currentRow]) return 0;
    // The blank entry at the end (it passed the check above) has nothing to store.
    const bool blankLastEntry = dateState == DateEmpty && rowEntries[currentRow] == transactionList.tail;
    if (!blankLastEntry) rows[currentRow].StoreRecord(*rowEntries[currentRow]->record, lastCommandKind);
    if (rows[currentRow].TakeCommitFailure()) {
        SetCurrentCell(-1, -1);
        return 0;
    }
    ShowFrom(transactionList.cursor);
    SetCurrentCell(targetRow, targetColumn);
    if (appState.accountModified) {
        ShowBalances(transactionList.cursor);
        SaveOpenAccount();
        if (targetColumn == ColumnMark) {
            if (appState.viewMode == ViewCurrent) ShowFrom(transactionList.cursor);
            else ShowTotals();
        }
    }
    currentRow = AtMost(targetRow, lastRow);
    currentColumn = targetRow > lastRow ? ColumnDate : targetColumn;
    SetCurrentCell(currentRow, currentColumn);
    return 0;
}

int RegisterGrid::AcceptClickTarget(GridCommand& command) {
    const int targetRow = command.cellIndex / kColumnCount;
    const int targetColumn = command.cellIndex % kColumnCount;
    if (targetRow > lastRow + 1) return answer;
    if (targetColumn == ColumnBalance || targetRow >= kRowCount) {
        answer = 0;
        return 0;
    }
    if (targetRow <= lastRow) {
        DiscardBlankLastRow();
        return 1;
    }
    // The empty row right below the last entry: as Down on the last entry.
    command.kind = CommandKey;
    command.phase = PhaseFollowUp;
    command.key = KeyDown;
    currentRow = lastRow;
    currentColumn = ColumnDate;
    rows[currentRow].column = ColumnDate;
    answer = 0;
    return 0;
}
