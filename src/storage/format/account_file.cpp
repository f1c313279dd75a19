#include "storage/format/account_file.h"

#include <cstdint>
#include <cstring>

int ReadAccountBytes(std::uint64_t fileSize, AccountBytesReader read, void* context, ACCOUNTDATA& header,
                     TransactionList& list) {
    // An empty file, or one too short for a header, is not read at all.
    if (fileSize < kAccountHeaderSize) return AccountNotAccountFile;
    unsigned char headerBytes[kAccountHeaderSize];
    if (!read(context, headerBytes, sizeof headerBytes)) return AccountNotReadable;
    std::memcpy(header.bytes, headerBytes, sizeof headerBytes);
    if (!IsAcceptedAccountHeader(header, sizeof headerBytes)) return AccountNotAccountFile;
    const std::uint64_t remaining = AccountRecordCount(fileSize);
    // An account is never without an entry: a bare header opens with an empty one.
    if (remaining == 0) return list.Append() ? AccountRead : AccountNotReadable;
    // The records go straight from the file into the list's storage, in one read.
    if (remaining > SIZE_MAX / kAccountRecordSize) return AccountNotReadable;
    if (!list.AppendRecords(static_cast<std::size_t>(remaining), read, context)) return AccountNotReadable;
    return AccountRead;
}
