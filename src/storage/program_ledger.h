#pragma once
// The program's one transaction list and date converter (their classes come from the
// portable core, which keeps no globals of its own; they are defined with the other
// program-wide objects in src/app/program_objects.cpp).
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

extern DateConverter dateConverter;
extern TransactionList transactionList;

// The balance computation over the program's list in the current view; the totals and
// the count of shown entries go into appState. Returns the balance result code.
int RecalculateBalances();
