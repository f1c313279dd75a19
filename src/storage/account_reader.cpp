#include "storage/account_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "common/app_state.h"
#include "common/message_box.h"
#include "storage/folders.h"

int failingAccountReadForTest = 0;

namespace {

// Records per platform read: 64 KiB at a time keeps a long account to a handful of reads
// without holding a second copy of the whole file in memory.
constexpr DWORD kRecordsPerRead = 512;

void ShowReadFailure(const char* path) {
    char text[kPathRecordSize + 64];
    snprintf(text, sizeof text, "Unable to open account %s.", path);
    ShowInfo(appState.mainWindow, text, "File Read Error");
}

class OpenAccountFile {
public:
    explicit OpenAccountFile(HANDLE file) : file_(file) {}

    // Exactly size bytes at the file position, or false.
    bool Read(void* buffer, DWORD size) {
        ++reads_;
        if (failingAccountReadForTest > 0 && reads_ == failingAccountReadForTest) return false;
        DWORD got = 0;
        return ReadFile(file_, buffer, size, &got, nullptr) && got == size;
    }

    int ReadInto(ACCOUNTDATA& header, TransactionList& list) {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file_, &size) || size.QuadPart < 0) return AccountNotReadable;
        const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
        // An empty file, or one too short for a header, is not read at all.
        if (fileSize < kAccountHeaderSize) return AccountNotAccountFile;
        unsigned char headerBytes[kAccountHeaderSize];
        if (!Read(headerBytes, sizeof headerBytes)) return AccountNotReadable;
        memcpy(header.bytes, headerBytes, sizeof headerBytes);
        if (!IsAcceptedAccountHeader(header, sizeof headerBytes)) return AccountNotAccountFile;
        uint64_t remaining = AccountRecordCount(fileSize);
        // An account is never without an entry: a bare header opens with an empty one.
        if (remaining == 0) return list.Append() ? AccountRead : AccountNotReadable;
        std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kRecordsPerRead * kAccountRecordSize]);
        if (!block) return AccountNotReadable;
        while (remaining > 0) {
            const DWORD records = remaining < kRecordsPerRead ? static_cast<DWORD>(remaining) : kRecordsPerRead;
            if (!Read(block.get(), records * static_cast<DWORD>(kAccountRecordSize))) return AccountNotReadable;
            for (DWORD index = 0; index < records; ++index) {
                TransactionNode* node = list.Append();
                if (!node) return AccountNotReadable;
                memcpy(node->record->Bytes(), block.get() + index * kAccountRecordSize, kAccountRecordSize);
            }
            remaining -= records;
        }
        return AccountRead;
    }

private:
    HANDLE file_;
    int reads_ = 0;
};

}  // namespace

int ReadAccountFile(DataFile& file, const char* path, ACCOUNTDATA& header, TransactionList& list) {
    list.Clear();
    // A failed open has been shown by the opening itself.
    if (!file.OpenFileForReading(path)) return AccountNotReadable;
    OpenAccountFile reader(file.m_hFile);
    const int result = reader.ReadInto(header, list);
    file.CloseFile();
    if (result == AccountRead) return result;
    list.Clear();
    if (result == AccountNotAccountFile) ShowInfo(appState.mainWindow, kNotAccountFileText, kNotAccountFileTitle);
    else ShowReadFailure(path);
    return result;
}
