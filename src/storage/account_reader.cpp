// DataFile's reading of a whole account file in one pass.
#include <cstdint>

#include "common/app_state.h"
#include "common/message_box.h"
#include "common/system_calls.h"
#include "storage/data_file.h"

bool DataFile::ReadFromOpenFile(void* context, void* buffer, size_t size) {
    DataFile& file = *static_cast<DataFile*>(context);
    if (!file.IsOpen() || size > MAXDWORD) return false;
    DWORD got = 0;
    return systemCalls().ReadFile(file.m_hFile, buffer, static_cast<DWORD>(size), &got) && got == size;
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
