#pragma once
// The Balance command: the total of the entries marked R is compared with the balance of
// the user's bank statement, and the outcome is reported. Nothing in the account changes.
void BalanceAccount();
