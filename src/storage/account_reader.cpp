#include "storage/account_reader.h"

#include <cstdio>
#include <cstring>

#include "common/app_state.h"
#include "common/message_box.h"
#include "storage/folders.h"

int failingAccountReadForTest = 0;

namespace {

void ShowReadFailure(const char* path) {
    char text[kPathRecordSize + 64];
    snprintf(text, sizeof text, "Unable to open account %s.", path);
    ShowInfo(appState.mainWindow, text, "File Read Error");
}

// The open file as the source of its bytes, counting the reads for the test seam.
struct OpenAccountFile {
    HANDLE file;
    int reads = 0;
};

bool ReadFromFile(void* context, void* buffer, size_t size) {
    OpenAccountFile& open = *static_cast<OpenAccountFile*>(context);
    ++open.reads;
    if (failingAccountReadForTest > 0 && open.reads == failingAccountReadForTest) return false;
    if (size > MAXDWORD) return false;
    DWORD got = 0;
    return ReadFile(open.file, buffer, static_cast<DWORD>(size), &got, nullptr) && got == size;
}

int ReadOpenFile(HANDLE file, ACCOUNTDATA& header, TransactionList& list) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return AccountNotReadable;
    OpenAccountFile open{file};
    return ReadAccountBytes(static_cast<uint64_t>(size.QuadPart), ReadFromFile, &open, header, list);
}

}  // namespace

int ReadAccountFile(DataFile& file, const char* path, ACCOUNTDATA& header, TransactionList& list) {
    list.Clear();
    // A failed open has been shown by the opening itself.
    if (!file.OpenFileForReading(path)) return AccountNotReadable;
    const int result = ReadOpenFile(file.m_hFile, header, list);
    file.CloseFile();
    if (result == AccountRead) return result;
    list.Clear();
    if (result == AccountNotAccountFile) ShowInfo(appState.mainWindow, kNotAccountFileText, kNotAccountFileTitle);
    else ShowReadFailure(path);
    return result;
}
