#pragma once
#include "ledger/transaction_list.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

// A save gathers the header and the records into blocks of this many bytes (2,048
// records; the header shares the first block) and writes each block in one platform
// write: 49 writes for 100,000 entries, and never more than one block held beside the list.
inline constexpr size_t kSaveBlockSize = 256 * 1024;
static_assert(kSaveBlockSize % kAccountRecordSize == 0 && kSaveBlockSize > kAccountHeaderSize);

// Writes a whole account file: the header, then every entry of the list from head to
// tail (through the list's walk), but for the register's untouched row at the tail (an
// entry that holds nothing), which the register offers for typing and which is no entry.
// The file is written under a temporary name in the same folder, flushed to disk and
// only then put in the place of the account file in one step, so that a failure at any
// point (the file cannot be made, a block cannot be written or is written short, the
// disk is full, the replace fails) leaves the previous file exactly as it was. On
// failure the temporary file is removed and "Unable to save account %s." ("File Write
// Error") names path; the result is then false. A temporary file left by a save that
// was cut off (the program killed, the power lost) is removed by the next, whatever its marks.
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
