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
// The cell whose amount stays when a row holding both amounts (or neither) is stored:
// after a key request, the one of the column the cursor left; after any other request,
// the one of the column the cursor is in.
enum AmountDecider : int { AmountOfColumnLeft, AmountOfCursorColumn };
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

// The result of a row's last date check.
enum DateState : int { DateBad = 0, DateOk = 1, DateEmpty = 2 };

// What a row's key handler asks the grid to do next.
enum RowOutcome : int {
    OutcomeNone = 0,
    RowDown,
    RowUp,
    PageDown,
    PageUp,
    DateAccepted,
    NextCell,
    CellError,
};

struct AppState;
class DateConverter;
class RegisterGrid;
class TransactionList;
struct TransactionRecord;
struct TransactionNode;

// One edit control of the register.
struct RegisterCell {
    int id = 0;
    char text[94] = {};  // the text as last fetched or shown: at most 93 characters
    int cellIndex = 0;
    int action = 0;
    int kind = CellText;
    int badAmount = 0;
    RegisterGrid* grid = nullptr;  // the grid the cell belongs to

    HWND Window() const;
    // text into the control; amounts (when not empty) and balances with their commas.
    void Display();
    // The control's text (at most 93 characters) into text and out (size bytes); an
    // amount cell is checked and cleaned on the way, which sets badAmount.
    void Fetch(char* out, size_t size);
    void SelectAll();
    // An amount cell loses everything but digits and points, on the screen too.
    void StripToNumber();
    int TakeBadAmount();
};

struct RegisterRow {
    int firstId = 0;
    int dateState = DateBad;
    int outcome = OutcomeNone;
    double typedPayment = 0.0;
    double typedDeposit = 0.0;
    int rowIndex = 0;
    int column = ColumnDate;  // the row's current column; the Date column after every reset
    int leftColumn = ColumnDate;
    RegisterCell cells[kColumnCount];
    int commitFailed = 0;
    // The user changed a cell of the row since it was last shown. Only such rows are
    // stored into their records (and rows of entries without a date, which must get one).
    bool edited = false;
    RegisterGrid* grid = nullptr;  // the grid the row belongs to

    RegisterRow() = default;
    RegisterRow(RegisterGrid& owner, int firstCellId);
    void ShowRecord(const TransactionRecord& record);
    void ShowBalance(double value);
    void ClearRow();
    // Every cell but the date (and the balance) is empty; a bad amount's flag is dropped.
    bool CellsEmptyButDate();
    // Moves the keyboard focus into the row's cell `column` (-1 keeps the row's column).
    void FocusCell(int column);
    int CheckDate();
    int PeekDate();
    // 0 when the row was valid and written into record, 1 when it was refused (one
    // message has been shown, and record is as it was). decider picks the amount that
    // stays when both (or neither) are typed.
    int StoreRecord(TransactionRecord& record, AmountDecider decider);
    int TakeCommitFailure();
    // record is the row's entry (none for a row that shows nothing).
    void HandleKey(const GridCommand& command, bool atLastEntry, TransactionRecord* record);
    void InsertToday();
    // Whether the row's cells are checked and stored: the user changed them, or the
    // entry has no date yet.
    bool NeedsChecks(const TransactionRecord& record) const;

private:
    int StoreCells(TransactionRecord& record, AmountDecider decider);
    int Refuse(int failedColumn);
    bool DateCheckPasses(int key, bool atLastEntry, const TransactionRecord* record);
    bool AmountCheckPasses(int amountColumn, TransactionRecord* record);
    bool AmountKeepsBalancesShown(int amountColumn, double amount, TransactionRecord& record);
};

// The register over the list. Rows are bound to entries only by a fill, and every fill
// starts from a view position (topIndex: how many entries of the view lie above row 0)
// located in the list as it is then. A sort of the list exchanges records between nodes,
// so after one the rows are filled afresh before anything else reads rowEntries.
class RegisterGrid {
public:
    // The grid works on list, in state (view, window position, modified flag, the owner
    // of its messages), and shows and reads dates through dates. They are handed to it
    // once, where the program's objects are made.
    RegisterGrid(int firstCellId, TransactionList& list, AppState& state, DateConverter& dates);

    TransactionList& List() const { return *list_; }
    AppState& State() const { return *state_; }
    DateConverter& Dates() const { return *dates_; }
    // The balances of the list in the current view, into the state: those of
    // RecalculateBalances, computed from the first entry changed since the last time on.
    int Recalculate() const;
    // record, the entry of one of the rows, has been given another mark or amount (or
    // its old ones back): the next Recalculate computes from it on.
    void NoteEntryChanged(const TransactionRecord& record) const;

    // The two entry points of an account's life: show a freshly loaded or created account
    // (the rows forget what they showed, the window starts at topIndex, the cursor goes
    // to the Date cell of the last filled row), and empty the register when the open
    // account is closed (rows, balance line, shown entries, scroll bar).
    void ShowLoadedAccount();
    void EmptyRegister();
    // After a change of view or date format: the window ends with the view's last entry
    // and the cursor is on the last filled row.
    void ShowLastEntries();
    // The window's first view position when it shows the view's last entries: the bottom
    // row stays free below the last entry, for the next one to be typed.
    static int TopIndexForLastEntries(int shownCount) { return shownCount >= kPageRows ? shownCount - kPageRows : 0; }

    // The one fill of the register: the rows from the entry at view position topIndex on
    // (moved back to the view's last entry when the view ends before it), then the cursor
    // on row (the last filled row when it is below it) and column (-1: the Date column,
    // where every fill leaves each row). With no entry to show, row 0 shows a new blank one.
    void RefillAt(int topIndex, int row, int column);
    // A fill that shows entry: the window moves as little as it takes (not at all when the
    // entry is in it), and the cursor goes to the entry's row and column. An entry the
    // view does not show (just reconciled in the Current view) leaves the window where it
    // is and the cursor on its row.
    void RefillShowing(const TransactionRecord* entry, int column);

    // Puts every entry committed since the last save in its date-order place, writes the
    // account and refills showing the cursor row's entry. False when the file was not
    // written (accountModified then stays set).
    bool SaveOpenAccount();

    void ClearAll();
    void ForgetEntries();
    void ResetColumns();
    // Moves the cursor; -1 keeps that coordinate. (-1, -1) gives the cursor cell the
    // focus again with its text selected.
    void SetCurrentCell(int row, int column);
    int CheckRowDate(int row);
    int PeekRowDate(int row);
    // Stores every row shown (or passes with no account open); false when one was refused.
    bool CommitAllRows();
    int HandleCommand(GridCommand command);
    // A cell's text changed other than by the register itself: the account is modified.
    void NoteCellChanged(int cellIndex);
    // The mouse wheel turned by delta (WHEEL_DELTA a notch, positive away from the user):
    // each notch moves the cursor three rows, each as the scroll bar's arrow moves it.
    void TurnWheel(int delta);

    // The guards that menu commands run first; each answers whether the command may go on.
    bool CheckLastRowDate();
    bool DiscardBlankLastRow();
    bool CommitBeforeCommand();
    void NewTransaction();
    void DeleteTransaction();

    // The thumb's end position: the window moves so that the entry at position (clamped
    // to the entries shown) is in view, and the cursor goes to its Date cell.
    void ScrollToEntry(int position);

    int firstId;
    RegisterCell balanceOpening;  // the balance line: opening balance (id 1163)
    RegisterCell balanceEnding;   // and ending balance (id 1164)
    int currentRow = 0;
    int currentColumn = ColumnDate;
    int passMessageOn = 1;  // what HandleCommand returns: 1 lets the click or thumb move reach its control
    RegisterRow rows[kRowCount];
    TransactionNode* rowEntries[kRowCount] = {};
    int lastRow = 0;
    bool atLastEntry = false;
    // Set by each request handed to the grid (a key or a click), for every row stored until
    // the next one, a menu command's commit included.
    AmountDecider amountDecider = AmountOfCursorColumn;
    bool showing = false;     // the register itself is writing into the cells
    int enteredCell = -1;     // the cell the cursor last entered (its amount is stripped then)

private:
    enum CommitScope { CursorRowOnly, EveryRowShown };

    TransactionRecord* CursorEntry() const;
    TransactionNode* NodeAtViewPosition(int position);
    bool FillRows(TransactionNode* first);
    void DisplayBalanceLine();
    void ShowRowBalances();
    int ViewPositionOf(const TransactionRecord* entry) const;
    bool CursorOnLastEntry() const;
    // The row shows the empty entry offered at the end: last, undated, its cells untouched and empty.
    bool IsUntouchedBlankEntry(int row);
    bool MayLeaveRow();

    bool CommitRow(int row);
    bool CommitCursorRow();
    bool CommitAndSave(CommitScope scope);
    bool SortAndSave();
    void NoteUnsorted(TransactionNode* node);
    void SortCommittedEntries();
    void RemoveEntry(TransactionNode* node);

    int RunRowCommand(GridCommand command);
    bool CommitWithinRow();
    bool MoveDown(int key);
    bool MoveUp();
    bool LeavesNothingToStore() const;
    bool MoveCursorOnly(int top, int row, int column);
    void LeaveBlankEntryUpward();
    bool MovePageUp();
    void LeaveBlankEntryByPageUp();
    bool MovePageDown();
    int PositionCheck(GridCommand& command);
    int ClickInCursorRow(int targetColumn);
    int ClickOnAnotherRow(GridCommand& command);
    int ClickBelowLastEntry(GridCommand& command);
    int ThumbCheck();
    void EndCommand();

    TransactionList* list_;
    AppState* state_;
    DateConverter* dates_;
    // Entries committed with a change since the last sort, with the node each was in then
    // (a hint: a sort of another entry may have moved the record on).
    struct Unsorted {
        TransactionRecord* record;
        TransactionNode* node;
    };
    Unsorted unsorted_[kRowCount + 1] = {};
    int unsortedCount_ = 0;
    int wheelRest_ = 0;  // a turn of the wheel short of a notch
    // The rows are bound to the entries at their view positions: no sort has moved records,
    // no entry has come, gone or changed its mark and the view is the same since the last
    // fill (boundView_ is the view it filled).
    bool RowsBound() const;
    bool rowsBound_ = false;
    int boundView_ = 0;
};

extern RegisterGrid registerGrid;
