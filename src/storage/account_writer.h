#pragma once
#include "ledger/transaction_list.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

// Writes a whole account file: the header, then every entry of the list from head to
// tail (through the list's walk), but for an untouched blank entry at the tail (no mark,
// date, texts or amounts), which the register offers for typing and which is no entry. The file is written under a temporary name in the
// same folder, flushed to disk and only then put in the place of the account file in
// one step, so that a failure at any point (the file cannot be made, a record cannot be
// written, the disk is full, the replace fails) leaves the previous file exactly as it
// was. On failure the temporary file is removed and "Unable to save account %s."
// ("File Write Error") names path; the result is then false.
bool WriteAccountFile(DataFile& file, const char* path, const ACCOUNTDATA& header, TransactionList& list);

// The temporary file beside path: the same name with its last character made '~'
// ("CHECK1.BL~"), or '$' where it already was '~'. False when path does not fit out.
bool TemporaryAccountPath(const char* path, char* out, size_t size);

// How the file of a new account came out.
enum AccountFileMaking : int {
    AccountFileMade = 0,
    AccountSlotTaken = 1,    // a file exists at path (it may have appeared meanwhile): it is left alone
    AccountFileNotMade = 2,  // "Unable to save account %s." ("File Write Error") has been shown
};

// Makes the file of a new account in one step: the header and the entries are written
// under a temporary name beside path, flushed, and moved to path only where no file is
// there; a file at path is never replaced or emptied. Nothing stays behind on failure.
int CreateAccountFile(DataFile& file, const char* path, const ACCOUNTDATA& header, TransactionList& list);
