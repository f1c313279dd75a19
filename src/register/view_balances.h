#pragma once
// The balances of the register's view, written into the program's state.
#include "ledger/transaction_list.h"

struct AppState;

// The balance computation over list in state's view; the totals and the count of shown
// entries go into state. Returns the balance result code.
int RecalculateBalances(TransactionList& list, AppState& state);
// The same over the program's list and state.
int RecalculateBalances();
