#pragma once
// The program's one transaction list and date converter (their classes come from the
// portable core, which keeps no globals of its own; they are defined with the other
// program-wide objects in src/app/program_objects.cpp).
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

extern DateConverter dateConverter;
extern TransactionList transactionList;

struct AppState;

// The balance computation over list in state's view; the totals and the count of shown
// entries go into state. Returns the balance result code.
int RecalculateBalances(TransactionList& list, AppState& state);
// The same over the program's list and state.
int RecalculateBalances();
