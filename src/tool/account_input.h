#pragma once
#include <cstddef>
#include <cstdint>

#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"
#include "storage/format/account_file.h"

// An account file as the program reads it: its header and every whole record, in file
// order, through the program's own reading of account files.
struct LoadedAccount {
    ACCOUNTDATA header;
    TransactionList list;
    std::uint64_t fileSize = 0;
    bool headerRead = false;   // a whole header was read, also when its type was refused
};

// How loading ended: AccountRead, AccountNotReadable (the file is missing or cannot be
// read to its end; error says why) or AccountNotAccountFile (empty, 1 to 127 bytes, or of
// another type). The file is only ever opened for reading.
int LoadAccountFile(const char* path, LoadedAccount& account, char* error, std::size_t errorSize);
