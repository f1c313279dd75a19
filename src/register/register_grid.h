#pragma once
// The register behind the 135 edit cells: 19 rows of seven cells and the balance line.
#include "register/register_layout.h"

enum CellKind { CellText, CellAmount, CellBalance };

// What a request to the register is about. The values are those the program's log and
// its tests have always used.
enum GridCommandKind : int {
    CommandPosition = 1,    // a click on a cell, or the scroll bar's thumb
    CommandKey = 2,         // a key, a scroll-bar line or page step, cut or paste
    CommandInsertDate = 5,  // Alt+D or the Insert Date menu item
};
// The step of a position request.
enum GridCommandPhase : int {
    PhaseFollowUp = 0,    // the cursor has moved: the row takes the new column
    PhaseClickCheck = 3,  // a click: may the cursor leave its cell?
    PhaseThumbCheck = 4,  // the thumb: may the register scroll?
};
// The key of a key request.
enum GridKey : int {
    KeyNone = 0,
    KeyPageDown = 1,
    KeyUp = 2,
    KeyPageUp = 3,
    KeyTab = 9,
    KeyDown = 10,
    KeyEnter = 13,
    KeyEdit = 32,  // cut or paste
};

// A request from the cells or the main window to the register.
struct GridCommand {
    int kind = 0;       // a GridCommandKind
    int phase = PhaseFollowUp;
    int key = KeyNone;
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
