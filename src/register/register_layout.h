#pragma once
#include <windows.h>

// The shape of the register: 19 rows of seven edit cells, the two balance fields under
// them and the scroll bar at their right, with their control ids and places. The main
// window creates and paints the panel from these values.

constexpr int kFirstCellId = 1030;
constexpr int kRowCount = 19;
constexpr int kLastRowIndex = kRowCount - 1;   // 18: the bottom row
constexpr int kPageRows = 18;                  // the page keys move the window by this many entries
constexpr int kColumnCount = 7;
constexpr int kGridCellCount = kRowCount * kColumnCount;  // 133
constexpr int kOpeningBalanceCell = 133;                  // id 1163
constexpr int kEndingBalanceCell = 134;                   // id 1164
constexpr int kCellWindowCount = 135;
constexpr int kCellTextLimit = 93;  // the characters a cell holds and the register reads back

// The columns of a row.
enum Column : int {
    ColumnMark = 0,
    ColumnDate = 1,
    ColumnNumber = 2,
    ColumnDescription = 3,
    ColumnPayment = 4,
    ColumnDeposit = 5,
    ColumnBalance = 6,
};

// One child window of the panel: x is added to the panel's left edge; a cell's y to
// kRowPitch x its row.
struct ChildPlace {
    int x, y, width, height;
    DWORD style;  // beyond the common bits
};
extern const ChildPlace kCellPlaces[kColumnCount];
extern const ChildPlace kOpeningBalancePlace;
extern const ChildPlace kEndingBalancePlace;
extern const ChildPlace kScrollBarPlace;
constexpr DWORD kCommonCellStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr int kRowPitch = 24;

// Where a child window of the panel stands: its cell index (0..134) or the scroll bar (-1).
ChildPlace PlaceOfChild(int cellIndex);

// The characters a cell takes (its edit control's limit): exactly what the field behind it
// stores, so that what a cell shows is what is stored. R 1, Date 10 (a four-digit year),
// Num 4, Description 89; the amounts, balances and the balance line kCellTextLimit.
extern const int kColumnCharLimits[kColumnCount];
int CellCharLimit(int cellIndex);
