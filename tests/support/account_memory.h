#pragma once
// An account file's whole content, already in memory, through the program's one-pass
// reading (ReadAccountBytes): for the tests and fuzz targets that make or are handed the
// bytes rather than a file.
#include <cstddef>
#include <cstring>

#include "storage/format/account_file.h"

struct AccountMemory {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

inline bool ReadAccountMemoryBytes(void* context, void* buffer, std::size_t size) {
    AccountMemory& bytes = *static_cast<AccountMemory*>(context);
    if (size > bytes.size - bytes.at) return false;
    std::memcpy(buffer, bytes.data + bytes.at, size);
    bytes.at += size;
    return true;
}

inline int ReadAccountMemory(const unsigned char* data, std::size_t size, ACCOUNTDATA& header, TransactionList& list) {
    AccountMemory bytes{data, size, 0};
    return ReadAccountBytes(size, ReadAccountMemoryBytes, &bytes, header, list);
}
