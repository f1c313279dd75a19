#pragma once
// The register behind the 135 edit cells: 19 rows of seven cells and the balance line.

constexpr int kFirstCellId = 1030;
constexpr int kRowCount = 19;
constexpr int kColumnCount = 7;
constexpr int kGridCellCount = kRowCount * kColumnCount;  // 133
constexpr int kOpeningBalanceCell = 133;                  // id 1163
constexpr int kEndingBalanceCell = 134;                   // id 1164
constexpr int kCellWindowCount = 135;

enum CellKind { CellText, CellAmount, CellBalance };

// A request from the cells or the main window to the register.
struct GridCommand {
    int kind = 0;       // 1 position, 2 key, 5 insert date
    int phase = 0;      // kind 1: 3 click check, 4 thumb check, 0 follow-up
    int key = 0;        // kind 2: 1 Page Down, 2 Up, 3 Page Up, 9 Tab, 10 Down, 13 Enter, 32 edit
    int cellIndex = 0;  // the cell concerned (control id - 1030), or the thumb position
};

struct RegisterCell {
    int id = 0;
    char text[94] = {};
    int cellIndex = 0;
    int action = 0;
    int kind = CellText;
    int badAmount = 0;
};

struct RegisterRow {
    int firstId = 0;
    int rowIndex = 0;
    int column = 1;  // the row's current column; 1 (Date) after every reset
    int leftColumn = 1;
    RegisterCell cells[kColumnCount];

    explicit RegisterRow(int firstCellId = kFirstCellId);
    // Moves the keyboard focus into the row's cell `column` (-1 keeps the row's column).
    void FocusCell(int column);
};

class RegisterGrid {
public:
    explicit RegisterGrid(int firstCellId);

    // Moves the cursor; -1 keeps that coordinate. (-1, -1) gives the cursor cell the
    // focus again with its text selected.
    void SetCurrentCell(int row, int column);
    int HandleCommand(GridCommand command);

    // The guards that menu commands run first; each answers whether the command may go on.
    bool CheckLastRowDate();
    bool DiscardBlankLastRow();
    bool CommitBeforeCommand();

    int firstId;
    int currentRow = 0;
    int currentColumn = 1;
    int lastRow = 0;
    RegisterRow rows[kRowCount];
};

extern RegisterGrid registerGrid;
extern GridCommand gridCommand;  // the program-wide request that the builders fill
