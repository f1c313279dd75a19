#include "tool/account_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "storage/format/account_file.h"

namespace {

bool ReadFromFile(void* context, void* buffer, std::size_t size) {
    return std::fread(buffer, 1, size, static_cast<std::FILE*>(context)) == size;
}

// The size of an open file, or false. Files beyond what a long offset can hold (2 GiB on
// Windows, some 16 million entries) are refused as unreadable.
bool FileSize(std::FILE* file, std::uint64_t& size) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace

int LoadAccountFile(const char* path, LoadedAccount& account, char* error, std::size_t errorSize) {
    account.list.Clear();
    account.headerRead = false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        snprintf(error, errorSize, "cannot open %s: %s", path, std::strerror(errno));
        return AccountNotReadable;
    }
    // No stream buffer: the header comes in one read of its own, and the records in one
    // more, straight into the list.
    std::setvbuf(file, nullptr, _IONBF, 0);
    int result = AccountNotReadable;
    if (FileSize(file, account.fileSize)) {
        result = ReadAccountBytes(account.fileSize, ReadFromFile, file, account.header, account.list);
    }
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    // A refused type is only known from a whole header; a short file is refused unread.
    account.headerRead = result == AccountRead || (result == AccountNotAccountFile && account.fileSize >= kAccountHeaderSize);
    if (result == AccountNotReadable) {
        snprintf(error, errorSize, "cannot read %s%s%s", path, readFailed ? ": " : "",
                 readFailed ? std::strerror(errno) : "");
    } else if (result == AccountNotAccountFile) {
        snprintf(error, errorSize, "%s: %s", path, kNotAccountFileText);
    }
    if (result != AccountRead) account.list.Clear();
    return result;
}
