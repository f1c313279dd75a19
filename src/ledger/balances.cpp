#include "ledger/balances.h"

#include <cmath>

#include "ledger/amounts.h"

namespace {

// The entry's balance on top of previous, snapped into the zero band. An amount the
// register cannot hold (from a damaged file) makes the balance no number at all, which
// counts as beyond the limit here and everywhere after it.
double NextBalance(const TransactionRecord& record, double previous) {
    if (!IsUsableAmount(record.Payment()) || !IsUsableAmount(record.Deposit())) return std::nan("");
    return SnapToZero(record.Amount() + previous);
}

// Current view, first pass: the reconciled entries in list order. Their balances stay in
// their nodes; the view does not show them.
double ReconciledPass(TransactionList& list, bool& openingPassed) {
    double total = 0.0;
    for (TransactionNode* node = list.head; node; node = node->next) {
        if (!node->record->IsReconciled()) continue;
        node->balance = NextBalance(*node->record, total);
        if (IsBeyondBalanceLimit(node->balance)) openingPassed = true;
        total = node->balance;
    }
    return total;
}

// Current view, second pass: the unreconciled entries carry on from the reconciled total.
void UnreconciledPass(TransactionList& list, BalanceTotals& totals, bool& endingPassed) {
    double running = totals.openingBalance;
    int shown = 0;
    for (TransactionNode* node = list.head; node; node = node->next) {
        if (node->record->IsReconciled()) continue;
        node->balance = NextBalance(*node->record, running);
        ++shown;
        if (IsBeyondBalanceLimit(node->balance)) endingPassed = true;
        running = node->balance;
    }
    totals.transactionCount = shown;
    totals.endingBalance = running;
}

// All view: every entry in list order from nothing. The reconciled total is gathered on
// the same walk; it is the very sum the Current view's first pass builds, and the
// balances that pass would leave in reconciled nodes are replaced here anyway.
void AllEntriesPass(TransactionList& list, BalanceTotals& totals, bool& openingPassed, bool& endingPassed) {
    double reconciled = 0.0;
    double running = 0.0;
    int shown = 0;
    for (TransactionNode* node = list.head; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        if (record.IsReconciled()) {
            reconciled = NextBalance(record, reconciled);
            if (IsBeyondBalanceLimit(reconciled)) openingPassed = true;
        }
        node->balance = NextBalance(record, running);
        ++shown;
        if (IsBeyondBalanceLimit(node->balance)) endingPassed = true;
        running = node->balance;
    }
    totals.transactionCount = shown;
    totals.openingBalance = reconciled;
    totals.endingBalance = running;
}

}  // namespace

int RecalculateBalances(TransactionList& list, int viewMode, BalanceTotals& totals) {
    bool openingPassed = false;
    bool endingPassed = false;
    totals.transactionCount = 0;
    if (viewMode == ViewCurrent) {
        totals.openingBalance = ReconciledPass(list, openingPassed);
        UnreconciledPass(list, totals, endingPassed);
    } else {
        AllEntriesPass(list, totals, openingPassed, endingPassed);
    }
    if (endingPassed) return EndingTooLarge;
    return openingPassed ? OpeningTooLarge : BalanceOk;
}
