#pragma once
// Messages and checks shared by the row's keys, its commit and the guards (the balance
// message also by the account's opening and the import).
#include <windows.h>

class RegisterGrid;
struct TransactionRecord;

// "Amount Error": an amount that is not 0 to 999,999.99.
void ShowAmountError(HWND owner);
// "Data Entry Error" for a balance result beyond the limit; reconcileText picks the
// opening text that names the R mark (a row's commit) or the plain one (the guards).
void ShowBalanceError(HWND owner, int result, bool reconcileText);
// A change is refused only when it takes balances that were shown into the overflow;
// an overflow that was already there (a damaged file) never locks the user in. record is
// an entry of the grid's list, changed from before: the balances are computed (with the
// record as it was, then as it is, which they are left at) only when its mark or an
// amount changed.
bool BalancesNewlyPassLimit(const RegisterGrid& grid, const TransactionRecord& before, TransactionRecord& record);
// Whether the balances could tell a and b apart: the mark and the amounts' very bits.
bool SameForBalances(const TransactionRecord& a, const TransactionRecord& b);
