// temporary until the register lands
// Minimal stand-ins for the register's four entry points that the account life cycle
// calls, so that it can be built and tested before the register's own definitions exist.
#include <cstdio>

#include "common/app_state.h"
#include "ledger/amounts.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "storage/program_ledger.h"
#include "storage/save_account.h"

namespace {

// Setting an edit control's text makes it send EN_CHANGE, just as typing does, so callers raise
// showing around these writes.
void SetCell(int index, const char* text) { SetWindowTextA(cellWindows[index], text); }

// A zero amount skips the formatting and leaves the zero-filled text, so the cell is blank instead
// of showing 0.
void ShowAmount(int index, double value) {
    char text[kBalanceTextSize + 8] = {};
    if (value != 0.0 && FormatAmountText(value, text, sizeof text)) GroupThousands(text, sizeof text);
    SetCell(index, text);
}

void ShowRow(int row, const TransactionRecord& record) {
    // Cells are numbered row by row, so row 2 starts at index 2 * kColumnCount and the column
    // constants are offsets from there.
    const int first = kColumnCount * row;
    char text[96];
    SetCell(first + ColumnMark, record.IsReconciled() ? "R" : "");
    char date[kDateTextSize];
    record.GetDateText(date, sizeof date);
    dateConverter.DisplayDate(date, text, sizeof text);
    SetCell(first + ColumnDate, text);
    record.GetNumberText(text, sizeof text);
    SetCell(first + ColumnNumber, text);
    record.GetDescription(text, sizeof text);
    SetCell(first + ColumnDescription, text);
    ShowAmount(first + ColumnPayment, record.Payment());
    ShowAmount(first + ColumnDeposit, record.Deposit());
}

void ClearCells() {
    for (int index = 0; index < kCellWindowCount; ++index) SetCell(index, "");
}

}  // namespace

void RegisterGrid::ShowLoadedAccount() {
    for (TransactionNode*& entry : rowEntries) entry = nullptr;
    transactionList.Locate(appState.topIndex, appState.viewMode);
    RecalculateBalances();
    showing = true;
    ClearCells();
    TransactionNode* node = transactionList.cursor;
    // Stays -1 if the loop fills no row; three filled rows leave it at 2.
    lastRow = -1;
    for (int row = 0; row < kRowCount; ++row) {
        while (appState.viewMode == ViewCurrent && node && node->record->IsReconciled()) node = node->next;
        if (!node) break;
        rowEntries[row] = node;
        ShowRow(row, *node->record);
        lastRow = row;
        node = node->next;
    }
    // With nothing to show, one new entry is appended, so that row 0 has a record behind it. If
    // Append returns null, lastRow stays -1 and the cursor is still put in row 0.
    if (lastRow < 0) {
        if (TransactionNode* added = transactionList.Append()) {
            rowEntries[0] = added;
            transactionList.cursor = added;
            ShowRow(0, *added->record);
            lastRow = 0;
            RecalculateBalances();
        }
    }
    // Lowered before SetCurrentCell, because the filling of the cells is over by then.
    showing = false;
    SetCurrentCell(lastRow < 0 ? 0 : lastRow, ColumnDate);
    UpdateScrollRange();
}

void RegisterGrid::EmptyRegister() {
    for (TransactionNode*& entry : rowEntries) entry = nullptr;
    // Blanking the cells sends the same change notifications as filling them, so the flag is
    // raised here too.
    showing = true;
    ClearCells();
    showing = false;
    currentRow = 0;
    lastRow = 0;
    SetScrollRange(scrollBar, SB_CTL, 0, 0, FALSE);
    SetScrollPos(scrollBar, SB_CTL, 0, TRUE);
}

bool RegisterGrid::SaveOpenAccount() { return SaveAccount(nullptr); }

bool RegisterGrid::CommitAllRows() { return true; }
