// What a key means in the cell the cursor is in: the date or amount being left is
// checked, the row's column moves, and the row tells the grid where the cursor goes.
#include "common/app_state.h"
#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "register/register_grid.h"
#include "register/row_checks.h"

namespace {

// The keys that move the cursor; the edit request (cut or paste) moves nothing.
bool IsMovement(int key) {
    return key == KeyTab || key == KeyEnter || key == KeyUp || key == KeyDown || key == KeyPageDown ||
           key == KeyPageUp;
}

// The outcome of a key that leaves the row or the cell by the table's rules.
int VerticalOutcome(int key) {
    switch (key) {
        case KeyUp: return RowUp;
        case KeyDown: return RowDown;
        case KeyPageDown: return PageDown;
        case KeyPageUp: return PageUp;
        default: return OutcomeNone;
    }
}

}  // namespace

bool RegisterRow::DateCheckPasses(int key, bool atLastEntry, const TransactionRecord* record) {
    if (record && !NeedsChecks(*record)) {
        dateState = DateOk;
        return true;
    }
    if (atLastEntry) {
        PeekDate();
        if (dateState == DateEmpty && CellsEmptyButDate()) {
            // The blank entry at the end may be left upward, and only upward.
            if (key == KeyUp || key == KeyPageUp) return true;
            CheckDate();
        } else if (dateState != DateOk) {
            CheckDate();
        }
    } else {
        CheckDate();
    }
    return dateState != DateBad;
}

bool RegisterRow::AmountCheckPasses(int amountColumn, TransactionRecord* record) {
    double& typed = amountColumn == ColumnPayment ? typedPayment : typedDeposit;
    double& other = amountColumn == ColumnPayment ? typedDeposit : typedPayment;
    if (record && !NeedsChecks(*record)) {
        typed = amountColumn == ColumnPayment ? record->Payment() : record->Deposit();
        return true;
    }
    char text[sizeof(RegisterCell::text)];
    cells[amountColumn].Fetch(text, sizeof text);
    if (cells[amountColumn].TakeBadAmount()) {
        ShowAmountError(grid->State().mainWindow);
        outcome = CellError;
        return false;
    }
    typed = AmountFromText(text);
    if (record && !AmountKeepsBalancesShown(amountColumn, typed, *record)) {
        outcome = CellError;
        typed = 0.0;
        return false;
    }
    if (typed != 0.0) other = 0.0;
    return true;
}

// Whether the entry could take amount in that column without a balance shown passing the
// limit ("Data Entry Error" when not). Only a commit changes the entry: it is left as it was.
bool RegisterRow::AmountKeepsBalancesShown(int amountColumn, double amount, TransactionRecord& record) {
    const TransactionRecord before = record;
    if (amountColumn == ColumnPayment) record.SetPayment(amount);
    else record.SetDeposit(amount);
    const bool overflows = BalancesNewlyPassLimit(*grid, before, record);
    const int result = overflows ? grid->Recalculate() : BalanceOk;
    const bool tried = !SameForBalances(before, record);
    record = before;
    if (tried) grid->NoteEntryChanged(record);
    grid->Recalculate();
    if (overflows) ShowBalanceError(grid->State().mainWindow, result, true);
    return !overflows;
}

void RegisterRow::HandleKey(const GridCommand& command, bool atLastEntry, TransactionRecord* record) {
    leftColumn = column;
    outcome = OutcomeNone;
    if (command.kind == CommandPosition && command.phase == PhaseFollowUp) {
        column = command.cellIndex % kColumnCount;
        return;
    }
    if (command.kind != CommandKey || !IsMovement(command.key)) return;
    const int key = command.key;
    const bool forward = key == KeyTab || key == KeyEnter;
    switch (column) {
        case ColumnMark:
        case ColumnNumber:
        case ColumnDescription:
            if (forward) {
                ++column;
                outcome = NextCell;
            } else {
                outcome = VerticalOutcome(key);
            }
            return;
        case ColumnDate:
            if (!DateCheckPasses(key, atLastEntry, record)) return;
            if (forward) {
                column = ColumnNumber;
                outcome = DateAccepted;
            } else {
                outcome = VerticalOutcome(key);
            }
            return;
        case ColumnPayment:
            if (!AmountCheckPasses(ColumnPayment, record)) return;
            if (key == KeyEnter && typedPayment != 0.0) {
                column = ColumnDate;
                outcome = RowDown;
            } else if (forward) {
                column = ColumnDeposit;
                outcome = NextCell;
            } else {
                outcome = VerticalOutcome(key);
            }
            return;
        case ColumnDeposit:
            if (!AmountCheckPasses(ColumnDeposit, record)) return;
            if (key == KeyTab) {
                column = ColumnMark;
                outcome = NextCell;
            } else if (key == KeyEnter) {
                column = ColumnDate;
                outcome = RowDown;
            } else {
                outcome = VerticalOutcome(key);
            }
            return;
        default: return;
    }
}
