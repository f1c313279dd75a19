#pragma once
// Messages and checks shared by the row's keys, its commit and the guards.

// "Amount Error": an amount that is not 0 to 999,999.99.
void ShowAmountError();
// "Data Entry Error" for a balance result beyond the limit; reconcileText picks the
// opening text that names the R mark (a row's commit) or the plain one (the guards).
void ShowBalanceError(int result, bool reconcileText);
// A change is refused only when it takes balances that were shown into the overflow;
// an overflow that was already there (a damaged file) never locks the user in.
bool BalancesNewlyPassLimit(int before, int after);
// The same for a record changed from before: the balances are computed (with the record
// as it was, then as it is) only when its mark or an amount changed.
struct TransactionRecord;
bool BalancesNewlyPassLimit(const TransactionRecord& before, TransactionRecord& record);
