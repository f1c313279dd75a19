#pragma once
#include <cstddef>
#include <cstdint>

#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"

// How reading an account file ended.
enum AccountReadResult : int {
    AccountRead = 0,            // the header and every entry are in
    AccountNotReadable = 1,     // the file could not be opened or read to its end
    AccountNotAccountFile = 2,  // empty, damaged (1 to 127 bytes) or of another kind
};

// The message of an account file that is not one, or is damaged: the program's opening
// shows it (information icon, main window), and the command-line tool prints it.
inline constexpr const char kNotAccountFileText[] = "This is not a Brassleaf file or the file has been damaged!";
inline constexpr const char kNotAccountFileTitle[] = "File Type Error";

// Where the bytes of an account file come from: exactly size bytes at the position
// reached so far into buffer, or false. The program and the tool read their files through
// this; the fuzz targets and tests hand it bytes from memory.
using AccountBytesReader = bool (*)(void* context, void* buffer, std::size_t size);

// Takes an account file of fileSize bytes in one pass: the header (refused for a file
// too short for one or of another type), then every whole record behind it, appended to list in file order; bytes after the last whole record are never read. A
// file of a bare header gives one empty entry. A whole header goes into header also when
// its type is refused. The records are asked of read in one piece, straight into the
// list's storage. On any failure the caller empties the list.
int ReadAccountBytes(std::uint64_t fileSize, AccountBytesReader read, void* context, ACCOUNTDATA& header,
                     TransactionList& list);
