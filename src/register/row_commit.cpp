// Committing a row: its cells are checked in a fixed order and written into the row's
// record. Only rows the user changed are written, so an entry nobody touched is never
// rewritten from its two-digit display, and a damaged one never traps the cursor.
#include <cstdio>
#include <cstring>

#include "common/app_state.h"
#include "common/message_box.h"
#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "ledger/date_converter.h"
#include "register/date_error.h"
#include "register/register_grid.h"
#include "register/row_checks.h"

namespace {

const char kMarkErrorText[] = "The Rectified field can only have the letter \"R\".";
const char kAmountErrorText[] = "Enter an amount from 0 to 999,999.99\nin the following format 000,000.00.";

}  // namespace

bool SameForBalances(const TransactionRecord& a, const TransactionRecord& b) {
    const double amounts[] = {a.Payment(), a.Deposit(), b.Payment(), b.Deposit()};
    return a.IsReconciled() == b.IsReconciled() && std::memcmp(&amounts[0], &amounts[2], 2 * sizeof amounts[0]) == 0;
}

void ShowAmountError(HWND owner) { ShowInfo(owner, kAmountErrorText, "Amount Error"); }

void ShowBalanceError(HWND owner, int result, bool reconcileText) {
    if (result == OpeningTooLarge)
        ShowInfo(owner, reconcileText ? kOpeningTooLargeReconcileText : kOpeningTooLargeText, kBalanceErrorTitle);
    else if (result == EndingTooLarge)
        ShowInfo(owner, kEndingTooLargeText, kBalanceErrorTitle);
}

bool BalancesNewlyPassLimit(const RegisterGrid& grid, const TransactionRecord& before, TransactionRecord& record) {
    // Only the mark and the amounts move balances; most commits change neither, and the
    // two computations over the whole list are then spared.
    if (before.IsReconciled() == record.IsReconciled() && before.Payment() == record.Payment() &&
        before.Deposit() == record.Deposit())
        return false;
    const TransactionRecord changed = record;
    record = before;
    grid.NoteEntryChanged(record);
    const int balancesBefore = grid.Recalculate();
    record = changed;
    grid.NoteEntryChanged(record);
    const int balancesAfter = grid.Recalculate();
    return balancesBefore == BalanceOk && balancesAfter != BalanceOk;
}

bool RegisterRow::NeedsChecks(const TransactionRecord& record) const { return edited || !record.HasDate(); }

int RegisterRow::Refuse(int failedColumn) {
    commitFailed = 1;
    dateState = DateBad;
    typedPayment = typedDeposit = 0.0;
    // The cursor goes back into the cell that was refused.
    column = failedColumn;
    return 1;
}

int RegisterRow::StoreRecord(TransactionRecord& record, AmountDecider decider) {
    commitFailed = 0;
    dateState = DateBad;
    if (!NeedsChecks(record)) {
        dateState = DateOk;
        return 0;
    }
    const TransactionRecord before = record;
    const bool stored = StoreCells(record, decider) == 0;
    // A refused row changes nothing of its entry; what was typed stays in the cells.
    if (!stored) record = before;
    // The balances are computed again from the entry on when it is not what they were
    // last computed with (a refused row may have been tried with other amounts).
    if (!stored || !SameForBalances(before, record)) grid->NoteEntryChanged(record);
    if (stored) return 0;
    grid->Recalculate();
    return 1;
}

int RegisterRow::StoreCells(TransactionRecord& record, AmountDecider decider) {
    const HWND owner = grid->State().mainWindow;
    const TransactionRecord before = record;
    char text[sizeof(RegisterCell::text)];

    cells[ColumnMark].Fetch(text, sizeof text);
    if (text[0] && text[0] != TransactionRecord::kReconciledMark) {
        ShowInfo(owner, kMarkErrorText, "Entry Error");
        cells[ColumnMark].text[0] = 0;
        cells[ColumnMark].Display();
        return Refuse(ColumnMark);
    }
    record.SetMark(text[0]);

    DateConverter& dates = grid->Dates();
    cells[ColumnDate].Fetch(text, sizeof text);
    if (!dates.ParseDate(text)) {
        ShowDateError(owner, 0);
        return Refuse(ColumnDate);
    }
    dateState = DateOk;
    // A date shown as stored keeps its stored form (a year the display cuts to two digits).
    char shown[kDisplayDateSize];
    dates.DisplayDate(record.dateText, shown, sizeof shown);
    if (!record.HasDate() || strcmp(shown, text) != 0)
        record.SetDate(dates.dateText, static_cast<uint16_t>(dates.year), static_cast<uint16_t>(dates.dayOfYear));

    cells[ColumnNumber].Fetch(text, sizeof text);
    record.SetNumberText(text);
    cells[ColumnDescription].Fetch(text, sizeof text);
    record.SetDescription(text);

    cells[ColumnPayment].Fetch(text, sizeof text);
    if (cells[ColumnPayment].TakeBadAmount()) {
        ShowAmountError(owner);
        return Refuse(ColumnPayment);
    }
    typedPayment = AmountFromText(text);
    cells[ColumnDeposit].Fetch(text, sizeof text);
    if (cells[ColumnDeposit].TakeBadAmount()) {
        ShowAmountError(owner);
        return Refuse(ColumnDeposit);
    }
    typedDeposit = AmountFromText(text);

    // At most one amount stays: the one typed, or with both (or neither) the one of the
    // column that decides, whose other cell is emptied.
    const int deciding = decider == AmountOfColumnLeft ? leftColumn : column;
    const bool bothOrNeither = (typedPayment != 0.0) == (typedDeposit != 0.0);
    const bool paymentWins = bothOrNeither ? deciding == ColumnPayment : typedPayment != 0.0;
    record.SetPayment(paymentWins ? typedPayment : 0.0);
    record.SetDeposit(paymentWins ? 0.0 : typedDeposit);

    if (BalancesNewlyPassLimit(*grid, before, record)) {
        ShowBalanceError(owner, grid->Recalculate(), true);
        return Refuse(paymentWins ? ColumnPayment : ColumnDeposit);
    }
    if (bothOrNeither) {
        RegisterCell& emptied = cells[paymentWins ? ColumnDeposit : ColumnPayment];
        emptied.text[0] = 0;
        emptied.Display();
    }
    typedPayment = typedDeposit = 0.0;
    return 0;
}

int RegisterRow::TakeCommitFailure() {
    const int failed = commitFailed;
    commitFailed = 0;
    return failed;
}
