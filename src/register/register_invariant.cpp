// The register's invariant, checked from the cells' own texts and the list's records, with
// nothing taken from the register's own bookkeeping but its bindings and its cursor.
#include "register/register_invariant.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/app_state.h"
#include "ledger/amounts.h"
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "register/register_windows.h"

namespace {

// Recomputes from the list what the register ought to show and compares it with the text in the
// cells, stopping at the first difference. One walk of the list carries the running balance, the
// date order and the view position together; it must come before the check of the balance line,
// because it leaves the ending balance there. The difference goes as a sentence into the caller's
// buffer. RegisterMessage objects count the messages being handled, and when the outermost one
// ends the check runs and a failure goes to the function held here, if one is set.
RegisterInvariantFailure watch = nullptr;
int messagesInHand = 0;  // register messages being handled, one inside another
// Set during a check and its failure call. The message count is already back to 0 then, so without
// this flag a message handled meanwhile would start a second check inside the first.
bool checking = false;

// The first disagreement, written into the caller's buffer.
class Finding {
public:
    // A size of 0 is allowed: the buffer is then never touched, and only the true or false result
    // remains.
    Finding(char* why, size_t size) : why_(why), size_(size) {
        if (size_) why_[0] = 0;
    }
    // The result is false in every case, so that a check can report and give up in one return
    // statement. A text longer than the buffer is cut and still terminated.
    bool Fail(const char* format, ...) {
        if (!size_) return false;
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(why_, size_, format, arguments);
        va_end(arguments);
        return false;
    }

private:
    char* why_;
    size_t size_;
};

// A running balance carried on by one entry, as the program's balance computation does.
double NextBalance(const TransactionRecord& record, double previous) {
    // An unusable payment or deposit makes the balance not a number, and adding later amounts to
    // it keeps the sum that way.
    if (!IsUsableAmount(record.Payment()) || !IsUsableAmount(record.Deposit())) return std::nan("");
    return SnapToZero(record.Amount() + previous);
}

// Whether next may follow previous in a list in date order: by date, and on one day by
// number when both have one.
bool InOrder(const TransactionRecord& previous, const TransactionRecord& next) {
    if (previous.Year() != next.Year()) return previous.Year() < next.Year();
    if (previous.DayOfYear() != next.DayOfYear()) return previous.DayOfYear() < next.DayOfYear();
    // Number 0 means no number and fits beside any other: on one day 12 may be followed by 12 or
    // by 0, but not by 11.
    return previous.Number() == 0 || next.Number() == 0 || previous.Number() <= next.Number();
}

void CellText(int cellIndex, char* text, size_t size) {
    // Emptied first, so a cell without a window reads as an empty one.
    text[0] = 0;
    if (cellWindows[cellIndex]) GetWindowTextA(cellWindows[cellIndex], text, static_cast<int>(size));
}

void Grouped(char* text, size_t size) {
    if (text[0]) GroupThousands(text, size);
}

class Checker {
public:
    Checker(const RegisterGrid& grid, Finding& finding) : grid_(grid), state_(grid.State()), finding_(finding) {}

    bool Run() {
        // With no account, or no cells (the main window is gone), nothing is shown.
        if (!state_.accountOpen || !IsWindow(cellWindows[0])) return true;
        // Checked before anything else because the row loops and row indexes below rely on this
        // range.
        if (grid_.lastRow < 0 || grid_.lastRow > kLastRowIndex) return finding_.Fail("lastRow is %d", grid_.lastRow);
        return WalkList() && RowsBelowAreEmpty() && BalanceLineShows();
    }

private:
    bool WalkList() {
        const TransactionNode* cursorNode = grid_.rowEntries[grid_.currentRow];
        const TransactionRecord* previousDated = nullptr;
        // The Current view leaves reconciled entries out, so their sum is where its running
        // balance starts; other views start from zero.
        double running = state_.viewMode == ViewCurrent ? OpeningBalance() : 0.0;
        int position = 0;
        int bound = 0;
        for (const TransactionNode* node = grid_.List().head; node; node = node->next) {
            const TransactionRecord& record = *node->record;
            if (!record.HasDate()) {
                // An undated entry has no place in the order, so its two neighbours are not
                // compared with each other. A dated cursor entry is merely passed over, and those
                // around it are compared, since its new date may not have been sorted in yet.
                previousDated = nullptr;
            } else if (node != cursorNode) {
                if (previousDated && !InOrder(*previousDated, record))
                    return finding_.Fail("the list is out of date order at \"%s\"", Label(record));
                previousDated = &record;
            }
            // The cursor row's entry, marked R by Tab and not yet left, keeps its row in the
            // Current view until the row is left; its balance is no longer a running one.
            const bool shown = IsShownInView(*node->record, state_.viewMode);
            if (!shown && node != cursorNode) continue;
            if (shown) running = NextBalance(record, running);
            // With topIndex 10, the entry at position 12 belongs in row 2; a negative result lies
            // above the window.
            const int row = position - state_.topIndex;
            if (row >= 0 && row <= grid_.lastRow) {
                if (grid_.rowEntries[row] != node)
                    return finding_.Fail("row %d is not bound to \"%s\", the entry at view position %d", row,
                                         Label(record), position);
                if (!RowShows(row, record, shown ? &running : nullptr)) return false;
                ++bound;
            } else if (row == grid_.lastRow + 1 && row <= kLastRowIndex) {
                return finding_.Fail("the window ends at row %d while the view goes on with \"%s\"", grid_.lastRow,
                                     Label(record));
            }
            ++position;
        }
        // An empty view fails here for every topIndex, as the register is expected to offer at
        // least a blank entry.
        if (state_.topIndex < 0 || state_.topIndex > position - 1)
            return finding_.Fail("topIndex %d is outside the view's %d entries", state_.topIndex, position);
        // With lastRow 4, exactly five entries must have been met; fewer means that the rows run
        // on past the end of the view.
        if (bound != grid_.lastRow + 1)
            return finding_.Fail("%d of rows 0 to %d are bound to entries of the view", bound, grid_.lastRow);
        ending_ = running;
        return true;
    }

    double OpeningBalance() const {
        double total = 0.0;
        for (const TransactionNode* node = grid_.List().head; node; node = node->next)
            if (node->record->IsReconciled()) total = NextBalance(*node->record, total);
        return total;
    }

    // balance: the running balance the row's Balance cell shows (none: not compared).
    bool RowShows(int row, const TransactionRecord& record, const double* balance) {
        char expected[sizeof(RegisterCell::text) + 2];
        if (balance) {
            FormatBalanceText(*balance, expected, sizeof expected);
            GroupThousands(expected, sizeof expected);
            // Compared before the test for an edited row, because the running balance comes from
            // the stored record even while other cells hold unsaved typing.
            if (!CellIs(row, ColumnBalance, expected, nullptr)) return false;
        }
        // The row being typed into shows what is typed.
        if (grid_.rows[row].edited) return true;
        const char mark[2] = {record.Mark(), 0};
        if (!CellIs(row, ColumnMark, mark, nullptr)) return false;
        grid_.Dates().DisplayDate(record.dateText, expected, sizeof expected);
        if (!CellIs(row, ColumnDate, expected, nullptr)) return false;
        record.GetNumberText(expected, sizeof expected);
        if (!CellIs(row, ColumnNumber, expected, nullptr)) return false;
        record.GetDescription(expected, sizeof expected);
        if (!CellIs(row, ColumnDescription, expected, nullptr)) return false;
        return AmountIs(row, ColumnPayment, record.Payment()) && AmountIs(row, ColumnDeposit, record.Deposit());
    }

    bool AmountIs(int row, int column, double amount) {
        char plain[sizeof(RegisterCell::text) + 2];
        if (!FormatAmountText(amount, plain, sizeof plain)) plain[0] = 0;
        char grouped[sizeof plain];
        snprintf(grouped, sizeof grouped, "%s", plain);
        Grouped(grouped, sizeof grouped);
        // Entering an amount cell takes its commas away.
        const bool cursorCell = row == grid_.currentRow && column == grid_.currentColumn;
        // The cursor's cell may show either form, such as 1,234.50 or 1234.50; any other cell must
        // have the commas.
        return CellIs(row, column, grouped, cursorCell ? plain : nullptr);
    }

    bool CellIs(int row, int column, const char* expected, const char* alternative) {
        char shown[sizeof(RegisterCell::text) + 2];
        // Cells are numbered row by row: with seven columns, row 2, column 3 is cell 17.
        CellText(kColumnCount * row + column, shown, sizeof shown);
        if (strcmp(shown, expected) == 0 || (alternative && strcmp(shown, alternative) == 0)) return true;
        return finding_.Fail("row %d, column %d shows \"%s\" where its entry holds \"%s\"", row, column, shown, expected);
    }

    bool RowsBelowAreEmpty() {
        char shown[sizeof(RegisterCell::text) + 2];
        for (int row = grid_.lastRow + 1; row < kRowCount; ++row) {
            if (grid_.rowEntries[row]) return finding_.Fail("row %d below the last filled row is bound", row);
            for (int column = 0; column < kColumnCount; ++column) {
                CellText(kColumnCount * row + column, shown, sizeof shown);
                if (shown[0]) return finding_.Fail("row %d, column %d below the last filled row shows \"%s\"", row,
                                                   column, shown);
            }
        }
        return true;
    }

    bool BalanceLineShows() {
        char expected[kBalanceTextSize];
        // Larger than the expected text's buffer, so that an overlong cell text is not cut down to
        // a match.
        char shown[kBalanceTextSize + 8];
        const struct {
            int cell;
            double value;
            const char* name;
        } fields[] = {{kOpeningBalanceCell, OpeningBalance(), "opening"}, {kEndingBalanceCell, ending_, "ending"}};
        for (const auto& field : fields) {
            FormatBalanceText(field.value, expected, sizeof expected);
            GroupThousands(expected, sizeof expected);
            CellText(field.cell, shown, sizeof shown);
            if (strcmp(shown, expected) != 0)
                return finding_.Fail("the %s balance shows \"%s\" where the entries give \"%s\"", field.name, shown,
                                     expected);
        }
        return true;
    }

    // The text lives in one shared buffer and lasts only until the next call, so it is to be used
    // at once.
    const char* Label(const TransactionRecord& record) {
        record.GetDescription(label_, sizeof label_);
        return label_;
    }

    const RegisterGrid& grid_;
    const AppState& state_;
    Finding& finding_;
    double ending_ = 0.0;
    char label_[90] = {};
};

}  // namespace

// On success the buffer holds an empty string, if it has any room.
bool RegisterInvariantHolds(const RegisterGrid& grid, char* why, size_t size) {
    Finding finding(why, size);
    return Checker(grid, finding).Run();
}

bool RegisterInvariantHolds(char* why, size_t size) { return RegisterInvariantHolds(registerGrid, why, size); }

// Replaces the function set before; null turns the checking after messages off.
void WatchRegisterInvariant(RegisterInvariantFailure failure) { watch = failure; }

RegisterMessage::RegisterMessage(unsigned message, uintptr_t wParam) : message_(message), wParam_(wParam) {
    ++messagesInHand;
}

RegisterMessage::~RegisterMessage() {
    // The count goes down first, whatever the other tests say, to stay paired with the
    // constructor. From 2 to 1 an outer message is still at work and the register may be halfway
    // through a change; only the step to 0 checks.
    if (--messagesInHand > 0 || !watch || checking) return;
    checking = true;
    char why[256];
    if (!RegisterInvariantHolds(why, sizeof why)) watch(message_, wParam_, why);
    checking = false;
}
