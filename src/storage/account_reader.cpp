// DataFile's reading of a whole account file in one pass.
#include <cstdint>

#include "common/app_state.h"
#include "common/message_box.h"
#include "common/system_calls.h"
#include "storage/data_file.h"

namespace {

// One platform read takes at most this much: an account's records come in one read up to
// some eight million entries.
constexpr size_t kLargestRead = size_t{1} << 30;

}  // namespace

bool DataFile::ReadFromOpenFile(void* context, void* buffer, size_t size) {
    DataFile& file = *static_cast<DataFile*>(context);
    if (!file.IsOpen()) return false;
    unsigned char* at = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size < kLargestRead ? size : kLargestRead);
        DWORD got = 0;
        if (!systemCalls().ReadFile(file.m_hFile, at, piece, &got) || got != piece) return false;
        at += piece;
        size -= piece;
    }
    return true;
}

int DataFile::ReadAccountFile(const char* path, ACCOUNTDATA& header, TransactionList& list) {
    list.Clear();
    // A failed open has been shown by the opening itself.
    if (!OpenFileForReading(path)) return AccountNotReadable;
    int result = AccountNotReadable;
    LARGE_INTEGER size;
    if (GetFileSizeEx(m_hFile, &size) && size.QuadPart >= 0)
        result = ReadAccountBytes(static_cast<uint64_t>(size.QuadPart), ReadFromOpenFile, this, header, list);
    CloseFile();
    if (result == AccountRead) return result;
    list.Clear();
    if (result == AccountNotAccountFile) ShowInfo(appState.mainWindow, kNotAccountFileText, kNotAccountFileTitle);
    else ShowAccountOpenFailure(path);
    return result;
}
