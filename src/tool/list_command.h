#pragma once
#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"
#include "exchange/output_sink.h"

// The register of an account as the program shows it in viewMode with dateFormat: the
// account name and statement, the column headings, one line per entry shown (R, date,
// number, description, payment, deposit, running balance) and the opening and ending
// balance lines, every number in the program's own text. Texts are written in UTF-8.
// Returns the result of the balance computation (BalanceOk or a limit that was passed).
int ListAccount(const ACCOUNTDATA& header, TransactionList& list, int viewMode, int dateFormat, OutputSink& out);
