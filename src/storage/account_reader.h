#pragma once
#include "ledger/transaction_list.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"
#include "storage/format/account_file.h"


// Reads the account file at path through one open handle: its size, then the header, then
// every whole record behind it in a few large reads (bytes after the last whole record
// are not read). On success the list holds the entries in file order, or one empty entry
// for a file that has none. Any failure is shown where it happens ("Unable to open account
// %s.", "File Read Error"; or "This is not a Brassleaf file or the file has been
// damaged!", "File Type Error") and leaves the list empty, so that no half-read account
// can ever be saved over its file. Nothing is written to the file; only its read-only
// mark is cleared by the opening.
//
// A whole header that the file supplies goes into header, also when it is refused for
// its type; a file too short for one leaves header as it was.
int ReadAccountFile(DataFile& file, const char* path, ACCOUNTDATA& header, TransactionList& list);

// Test seam: when above 0, the n-th platform read of the next account files read fails
// as a bad sector would (the header is read 1st, the first block of records 2nd).
extern int failingAccountReadForTest;
