#include "storage/format/account_file.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Records per read: 64 KiB at a time keeps a long account to a handful of reads without
// holding a second copy of the whole file in memory.
constexpr std::size_t kRecordsPerRead = 512;

struct MemoryBytes {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

bool ReadMemory(void* context, void* buffer, std::size_t size) {
    MemoryBytes& bytes = *static_cast<MemoryBytes*>(context);
    if (size > bytes.size - bytes.at) return false;
    std::memcpy(buffer, bytes.data + bytes.at, size);
    bytes.at += size;
    return true;
}

}  // namespace

int ReadAccountBytes(std::uint64_t fileSize, AccountBytesReader read, void* context, ACCOUNTDATA& header,
                     TransactionList& list) {
    // An empty file, or one too short for a header, is not read at all.
    if (fileSize < kAccountHeaderSize) return AccountNotAccountFile;
    unsigned char headerBytes[kAccountHeaderSize];
    if (!read(context, headerBytes, sizeof headerBytes)) return AccountNotReadable;
    std::memcpy(header.bytes, headerBytes, sizeof headerBytes);
    if (!IsAcceptedAccountHeader(header, sizeof headerBytes)) return AccountNotAccountFile;
    std::uint64_t remaining = AccountRecordCount(fileSize);
    // An account is never without an entry: a bare header opens with an empty one.
    if (remaining == 0) return list.Append() ? AccountRead : AccountNotReadable;
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kRecordsPerRead * kAccountRecordSize]);
    if (!block) return AccountNotReadable;
    while (remaining > 0) {
        const std::size_t records = remaining < kRecordsPerRead ? static_cast<std::size_t>(remaining) : kRecordsPerRead;
        if (!read(context, block.get(), records * kAccountRecordSize)) return AccountNotReadable;
        for (std::size_t index = 0; index < records; ++index) {
            TransactionNode* node = list.Append();
            if (!node) return AccountNotReadable;
            std::memcpy(node->record->Bytes(), block.get() + index * kAccountRecordSize, kAccountRecordSize);
        }
        remaining -= records;
    }
    return AccountRead;
}

int ReadAccountMemory(const unsigned char* data, std::size_t size, ACCOUNTDATA& header, TransactionList& list) {
    MemoryBytes bytes{data, size, 0};
    return ReadAccountBytes(size, ReadMemory, &bytes, header, list);
}
