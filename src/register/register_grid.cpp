#include "register/register_grid.h"

#include <windows.h>

#include "common/app_state.h"
#include "register/register_windows.h"

RegisterRow::RegisterRow(int firstCellId) : firstId(firstCellId), rowIndex((firstCellId - kFirstCellId) / kColumnCount) {
    for (int c = 0; c < kColumnCount; ++c) {
        cells[c].id = firstCellId + c;
        cells[c].cellIndex = cells[c].id - kFirstCellId;
        cells[c].kind = c == ColumnBalance ? CellBalance : (c >= ColumnPayment ? CellAmount : CellText);
    }
}

void RegisterRow::FocusCell(int newColumn) {
    if (newColumn != -1) column = newColumn;
    HWND cell = cellWindows[kColumnCount * rowIndex + column];
    if (!cell) return;
    SetFocus(cell);
    // Typing then replaces the whole text of the cell.
    SendMessageA(cell, EM_SETSEL, 0, -1);
}

RegisterGrid::RegisterGrid(int firstCellId) : firstId(firstCellId) {
    for (int r = 0; r < kRowCount; ++r) rows[r] = RegisterRow(firstCellId + kColumnCount * r);
}

void RegisterGrid::SetCurrentCell(int row, int column) {
    if (row != -1) currentRow = row;
    if (currentRow > lastRow) {
        currentRow = lastRow;
        currentColumn = 1;
        return;
    }
    if (column != -1) currentColumn = column;
    rows[currentRow].FocusCell(column);
}

// Keys, clicks and scroll-bar steps reach the register here; until an account is open
// there is nothing for them to move.
int RegisterGrid::HandleCommand(GridCommand) { return 0; }

bool RegisterGrid::CheckLastRowDate() { return appState.accountOpen != 0; }
bool RegisterGrid::DiscardBlankLastRow() { return true; }
bool RegisterGrid::CommitBeforeCommand() { return true; }
