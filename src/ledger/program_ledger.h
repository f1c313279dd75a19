#pragma once
// The program's one transaction list and date converter. The portable core only names
// them: they are defined with the other program-wide objects in src/app/program_objects.cpp,
// and nothing portable (the tool, the native tests) uses them.
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

extern DateConverter dateConverter;
extern TransactionList transactionList;
