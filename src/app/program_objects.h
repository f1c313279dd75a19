#pragma once
// The program-wide objects whose classes come from the portable core (which keeps no
// globals of its own). The rest are declared beside their classes.
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

extern DateConverter dateConverter;
extern TransactionList transactionList;
