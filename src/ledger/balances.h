#pragma once
#include "ledger/transaction_list.h"

// Outcome of RecalculateBalances. A balance that passed the limit in the entries shown
// outranks one that passed it in the reconciled total.
enum BalanceResult : int {
    BalanceOk = 0,
    OpeningTooLarge = 1,   // the running total of the reconciled entries left the limit
    EndingTooLarge = 2,    // a running balance of the entries shown left the limit
};

// The totals that the program keeps beside the list (it copies them into its state).
struct BalanceTotals {
    double openingBalance = 0.0;   // sum of the reconciled entries
    double endingBalance = 0.0;    // running balance after the last entry shown
    int transactionCount = 0;      // entries shown: all in All view, unreconciled in Current
};

// Writes every node's running balance and the totals for viewMode (1 Current, 0 All) and
// returns a BalanceResult. Every balance is computed even when a limit is passed. Each
// single addition is snapped to 0 inside the zero band before it is carried on.
// An empty list gives zero totals and BalanceOk.
int RecalculateBalances(TransactionList& list, int viewMode, BalanceTotals& totals);

// The same balances, totals and result, computing only what the list's changes since the
// last computation in that view call for (list.balances says which): nothing when none,
// else from behind the anchor on, carrying on from what the computation carried past it
// (every computation keeps that for the entry in front of the list's cursor, and the list
// drops it when anything at or in front of it changes; without one, from the head). The
// Current view's reconciled total is carried on the same way; when it comes out different,
// every unreconciled balance is computed again, since each is built on it. Each value comes
// from the very additions, in the very order, of RecalculateBalances.
int UpdateBalances(TransactionList& list, int viewMode, BalanceTotals& totals);

// The messages for a result that the caller reports (information icon, OK).
inline constexpr const char kBalanceErrorTitle[] = "Data Entry Error";
// OpeningTooLarge while committing a register row and while creating or opening an account.
inline constexpr const char kOpeningTooLargeReconcileText[] =
    "The opening balance will be too large to display correctly. This transaction with this amount cannot be "
    "reconciled (R).";
// OpeningTooLarge after a new or deleted transaction.
inline constexpr const char kOpeningTooLargeText[] = "The opening balance will be too large to display correctly.";
inline constexpr const char kEndingTooLargeText[] = "The ending balance will be too large to display correctly.";
