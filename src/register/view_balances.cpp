/*
 * Runs the ledger's balance computation in the state's view mode and copies its totals back into
 * that state.
 */
#include "register/view_balances.h"

#include "common/app_state.h"
#include "ledger/balances.h"
#include "ledger/program_ledger.h"

int RecalculateBalances(TransactionList& list, AppState& state) {
    BalanceTotals totals{};
    const int result = RecalculateBalances(list, state.viewMode, totals);
    // Copied whatever result says, so the former totals are overwritten even on an error code.
    state.openingBalance = totals.openingBalance;
    state.endingBalance = totals.endingBalance;
    state.transactionCount = totals.transactionCount;
    return result;
}

int RecalculateBalances() { return RecalculateBalances(transactionList, appState); }
