/*
 * Runs the balance computation over the program's list and copies its totals into appState,
 * whatever result code comes back.
 */
#include "storage/program_ledger.h"

#include "common/app_state.h"
#include "ledger/balances.h"

int RecalculateBalances() {
    BalanceTotals totals{};
    const int result = RecalculateBalances(transactionList, appState.viewMode, totals);
    appState.openingBalance = totals.openingBalance;
    appState.endingBalance = totals.endingBalance;
    appState.transactionCount = totals.transactionCount;
    return result;
}
