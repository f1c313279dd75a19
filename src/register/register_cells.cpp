// The cells and rows of the register: what they show, how their text is read back, and
// the date checks and the Insert Date command of a row.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/app_state.h"
#include "common/message_box.h"
#include "ledger/amounts.h"
#include "ledger/date_converter.h"
#include "ledger/transaction_record.h"
#include "register/date_error.h"
#include "register/register_grid.h"
#include "register/register_windows.h"

namespace {

// Room for a cell's text and the two commas that grouping may add.
constexpr size_t kShownTextSize = sizeof(RegisterCell::text) + 2;

void CopyText(char* out, size_t size, const char* text) {
    if (size == 0) return;
    snprintf(out, size, "%s", text);
}

// Puts text into a cell as the register's own writing, which is no edit of the user's.
// A cell that already shows it is left alone: under Wine every edit-control update costs
// a trip to the window server, and most fills change only a few cells.
void WriteCellText(RegisterGrid& grid, HWND window, const char* text) {
    char current[kShownTextSize];
    current[0] = 0;
    GetWindowTextA(window, current, sizeof current);
    if (strcmp(current, text) == 0) return;
    const bool wasShowing = grid.showing;
    grid.showing = true;
    SetWindowTextA(window, text);
    grid.showing = wasShowing;
}

}  // namespace

HWND RegisterCell::Window() const { return cellWindows[cellIndex]; }

void RegisterCell::Display() {
    char shown[kShownTextSize];
    CopyText(shown, sizeof shown, text);
    if ((kind == CellAmount && shown[0]) || kind == CellBalance) GroupThousands(shown, sizeof shown);
    WriteCellText(*grid, Window(), shown);
    if (grid->enteredCell == cellIndex) grid->enteredCell = -1;
}

void RegisterCell::Fetch(char* out, size_t size) {
    badAmount = 0;
    text[0] = 0;
    GetWindowTextA(Window(), text, sizeof text);
    if (kind == CellAmount) {
        if (CheckAmountChars(text)) badAmount = 1;
        if (CleanAmount(text)) badAmount = 1;
    }
    if (out) CopyText(out, size, text);
}

void RegisterCell::SelectAll() { SendMessageA(Window(), EM_SETSEL, 0, -1); }

void RegisterCell::StripToNumber() {
    if (kind != CellAmount) return;
    // What the cell holds now, not what it showed last: a typed amount stays as typed.
    GetWindowTextA(Window(), text, sizeof text);
    // The placeholder of an amount beyond the limits has no number to edit: it stays.
    if (!strpbrk(text, "0123456789")) return;
    size_t kept = 0;
    for (size_t i = 0; text[i]; ++i)
        if ((text[i] >= '0' && text[i] <= '9') || text[i] == '.') text[kept++] = text[i];
    text[kept] = 0;
    WriteCellText(*grid, Window(), text);
}

int RegisterCell::TakeBadAmount() {
    const int bad = badAmount;
    badAmount = 0;
    return bad;
}

RegisterRow::RegisterRow(RegisterGrid& owner, int firstCellId)
    : firstId(firstCellId), rowIndex((firstCellId - kFirstCellId) / kColumnCount), grid(&owner) {
    for (int c = 0; c < kColumnCount; ++c) {
        cells[c].grid = &owner;
        cells[c].id = firstCellId + c;
        cells[c].cellIndex = cells[c].id - kFirstCellId;
        cells[c].kind = c == ColumnBalance ? CellBalance : (c >= ColumnPayment ? CellAmount : CellText);
    }
}

void RegisterRow::ShowRecord(const TransactionRecord& record) {
    const char mark[2] = {record.Mark(), 0};
    CopyText(cells[ColumnMark].text, sizeof cells[ColumnMark].text, mark);
    char date[kDisplayDateSize];
    grid->Dates().DisplayDate(record.dateText, date, sizeof date);
    CopyText(cells[ColumnDate].text, sizeof cells[ColumnDate].text, date);
    record.GetNumberText(cells[ColumnNumber].text, sizeof cells[ColumnNumber].text);
    record.GetDescription(cells[ColumnDescription].text, sizeof cells[ColumnDescription].text);
    FormatAmountText(record.Payment(), cells[ColumnPayment].text, sizeof cells[ColumnPayment].text);
    FormatAmountText(record.Deposit(), cells[ColumnDeposit].text, sizeof cells[ColumnDeposit].text);
    for (int c = ColumnMark; c <= ColumnDeposit; ++c) cells[c].Display();
    edited = false;
}

void RegisterRow::ShowBalance(double value) {
    FormatBalanceText(value, cells[ColumnBalance].text, sizeof cells[ColumnBalance].text);
    cells[ColumnBalance].Display();
}

void RegisterRow::ClearRow() {
    for (RegisterCell& cell : cells) {
        cell.text[0] = 0;
        cell.Display();
    }
    column = ColumnDate;
    edited = false;
}

bool RegisterRow::CellsEmptyButDate() {
    char text[sizeof(RegisterCell::text)];
    for (int c : {ColumnMark, ColumnNumber, ColumnDescription, ColumnPayment, ColumnDeposit}) {
        cells[c].Fetch(text, sizeof text);
        cells[c].TakeBadAmount();
        if (text[0]) return false;
    }
    return true;
}

void RegisterRow::FocusCell(int newColumn) {
    if (newColumn != -1) column = newColumn;
    if (column < ColumnMark || column > ColumnDeposit) column = ColumnDate;
    RegisterCell& cell = cells[column];
    // An amount is edited without its commas; they go when the cursor enters the cell,
    // not each time it gets the focus back (a typed amount must stay as typed).
    if (grid->enteredCell != cell.cellIndex) {
        if (column >= ColumnPayment) cell.StripToNumber();
        grid->enteredCell = cell.cellIndex;
    }
    if (!cell.Window()) return;
    SetFocus(cell.Window());
    cell.SelectAll();
}

int RegisterRow::CheckDate() {
    dateState = DateBad;
    char text[sizeof(RegisterCell::text)];
    cells[ColumnDate].Fetch(text, sizeof text);
    if (!grid->Dates().ParseDate(text)) {
        ShowDateError(grid->State().mainWindow, 0);
        FocusCell(-1);
        return dateState;
    }
    dateState = DateOk;
    return dateState;
}

int RegisterRow::PeekDate() {
    dateState = DateBad;
    char text[sizeof(RegisterCell::text)];
    cells[ColumnDate].Fetch(text, sizeof text);
    if (grid->Dates().ParseDate(text)) dateState = DateOk;
    else if (!text[0]) dateState = DateEmpty;
    return dateState;
}

void RegisterRow::InsertToday() {
    if (column != ColumnDate) {
        ShowInfo(grid->State().mainWindow, "You must have the cursor in the date field.", "Incorrect Location");
        FocusCell(-1);
        return;
    }
    char today[kDateTextSize];
    grid->Dates().TodayText(today, sizeof today);
    char shown[kDisplayDateSize];
    grid->Dates().DisplayDate(today, shown, sizeof shown);
    CopyText(cells[ColumnDate].text, sizeof cells[ColumnDate].text, shown);
    cells[ColumnDate].Display();
    // As if typed: the row and the account have changed.
    edited = true;
    grid->State().accountModified = true;
}
