#include "ledger/balances.h"

#include "ledger/amounts.h"

namespace {

// The entry's balance on top of previous, snapped into the zero band.
double NextBalance(const TransactionNode* node, double previous) {
    return SnapToZero(node->record->Amount() + previous);
}

// Reconciled entries only, in list order; their balances are what the Current view keeps.
double ReconciledPass(TransactionList& list, int& result) {
    double total = 0.0;
    for (TransactionNode* node = list.head; node; node = node->next) {
        if (!node->record->IsReconciled()) continue;
        node->balance = NextBalance(node, total);
        if (IsBeyondBalanceLimit(node->balance)) result = OpeningTooLarge;
        total = node->balance;
    }
    return total;
}

// Runs on from start over the entries shown; reconciled ones are skipped when
// onlyUnreconciled is set (the Current view).
void ShownPass(TransactionList& list, bool onlyUnreconciled, BalanceTotals& totals, int& result) {
    double running = totals.endingBalance;
    for (TransactionNode* node = list.head; node; node = node->next) {
        if (onlyUnreconciled && node->record->IsReconciled()) continue;
        node->balance = NextBalance(node, running);
        ++totals.transactionCount;
        if (IsBeyondBalanceLimit(node->balance)) result = EndingTooLarge;
        running = node->balance;
    }
    totals.endingBalance = running;
}

}  // namespace

int RecalculateBalances(TransactionList& list, int viewMode, BalanceTotals& totals) {
    int result = BalanceOk;
    totals.transactionCount = 0;
    totals.openingBalance = ReconciledPass(list, result);
    if (viewMode == ViewCurrent) {
        // The unreconciled entries carry on from the reconciled total.
        totals.endingBalance = totals.openingBalance;
        ShownPass(list, true, totals, result);
    } else {
        // Every entry in list order, from nothing: the reconciled balances are replaced.
        totals.endingBalance = 0.0;
        ShownPass(list, false, totals, result);
    }
    return result;
}
