#pragma once
#include "ledger/transaction_list.h"

// Writes the open account back to its file: the program's header and every entry of the
// program's list, through the crash-safe writer. editedEntry is the entry the register
// was editing (or none): it is put in its date-order place first.
//
// Returns whether the file now holds the account. accountModified is cleared only by a
// save that succeeded, so after a failure the next commit, command or exit tries again.
// With no account open it shows "There is no open account to save." ("File Error"),
// clears accountModified (there is nothing it could ever be saved to) and returns false.
bool SaveAccount(TransactionNode* editedEntry);

// The number of saves of the open account that failed in this run. The end of the program
// compares it before and after the last commit to tell a save that failed from an entry
// that the register refused.
unsigned FailedSaveCount();
