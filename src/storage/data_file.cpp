/*
 * Opens, reads, writes and closes one file at a time through the handle in m_hFile, and words the
 * two failure messages. The two path-taking opens first close a handle still held, then copy the
 * path into m_FileName and hand over to Open; a failure there is logged and shown before they
 * return. ReadACCOUNTDATA and WriteBlock work at the handle's current position, so the order of
 * calls decides which bytes of the file they touch.
 */
#include "storage/data_file.h"

#include <cstdio>
#include <cstring>

#include "common/app_state.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/system_calls.h"
#include "storage/folders.h"

namespace {

// Room for a message that names a whole path record.
constexpr size_t kMessageSize = kPathRecordSize + 64;

void ShowPathMessage(const char* format, const char* path, const char* title) {
    char text[kMessageSize];
    // The precision of %.*s is taken from the int before the string, so format must hold exactly
    // that one conversion. The longest text is 23 characters, 772 of path and a full stop: 797
    // bytes with the terminator, within the 836 of text.
    snprintf(text, sizeof text, format, kPathRecordSize, path ? path : "");
    ShowInfo(appState.mainWindow, text, title);
}

}  // namespace

void ShowAccountOpenFailure(const char* path) {
    ShowPathMessage("Unable to open account %.*s.", path, "File Read Error");
}

void ShowAccountSaveFailure(const char* path) {
    ShowPathMessage("Unable to save account %.*s.", path, "File Write Error");
}

DataFile::DataFile()
    : m_FileName{},
      m_DesiredAccess(GENERIC_READ | GENERIC_WRITE),
      m_ShareMode(0),
      m_CreationDisposition(OPEN_EXISTING),
      m_hFile(nullptr) {}

bool DataFile::Open(DWORD disposition) {
    // Stays null unless the open succeeds: IsOpen compares with null only, so a stored
    // INVALID_HANDLE_VALUE would pass for an open file.
    m_hFile = nullptr;
    HANDLE handle = systemCalls().OpenFile(m_FileName, m_DesiredAccess, m_ShareMode, disposition);
    if (handle == INVALID_HANDLE_VALUE) return false;
    m_hFile = handle;
    return true;
}

int DataFile::OpenFileForReading(const char* path) {
    // A handle left open would lock the file (no sharing) until the program ends.
    if (IsOpen()) CloseFile();
    m_CreationDisposition = OPEN_EXISTING;
    // Reported when the path is refused before any open is tried, since GetLastError would then
    // hold some unrelated code.
    DWORD error = ERROR_FILENAME_EXCED_RANGE;
    if (CopyWholePath(m_FileName, sizeof m_FileName, path)) {
        // Clears a read-only mark, so that the read-write open below succeeds.
        if (!SetFileAttributesA(m_FileName, FILE_ATTRIBUTE_NORMAL))
            LogMessage("DataFile::OpenFileForReading: SetFileAttributes: error %i", static_cast<int>(GetLastError()));
        if (Open(m_CreationDisposition)) return 1;
        // Fetched at once, before logging or the message box can make calls that overwrite it.
        error = GetLastError();
    }
    LogMessage("DataFile::OpenFileForReading: CreateFile: m_hFile %i, error %i\n%s", -1, static_cast<int>(error),
               path ? path : "");
    ShowAccountOpenFailure(path);
    return 0;
}

void DataFile::OpenFileForWriting(const char* path, const char* shownPath) {
    if (IsOpen()) CloseFile();
    m_CreationDisposition = CREATE_ALWAYS;
    DWORD error = ERROR_FILENAME_EXCED_RANGE;
    if (CopyWholePath(m_FileName, sizeof m_FileName, path)) {
        if (Open(m_CreationDisposition)) return;
        error = GetLastError();
    }
    const char* shown = shownPath ? shownPath : path;
    LogMessage("Unable to save account %s.  error: %i", shown ? shown : "", static_cast<int>(error));
    ShowAccountSaveFailure(shown);
}

bool DataFile::ReadACCOUNTDATA(ACCOUNTDATA& header, DWORD* delivered) {
    unsigned char buffer[kAccountHeaderSize];
    DWORD bytesRead = 0;
    const bool ok = IsOpen() && systemCalls().ReadFile(m_hFile, buffer, sizeof buffer, &bytesRead);
    if (delivered) *delivered = bytesRead;
    // Part of a header is no header: a damaged file leaves the record as it was.
    if (ok && bytesRead == sizeof buffer) memcpy(header.bytes, buffer, sizeof buffer);
    // Success says nothing about completeness: a 40-byte file gives true, delivered 40 and an
    // untouched header, so a caller has to check delivered too.
    return ok;
}

bool DataFile::WriteBlock(const void* bytes, DWORD size) {
    DWORD written = 0;
    const BOOL result = IsOpen() && systemCalls().WriteFile(m_hFile, bytes, size, &written);
    if (result && written == size) return true;
    LogMessage("DataFile::WriteBlock bResult %i lpNumberOfBytesWritten %i of %i", result ? 1 : 0,
               static_cast<int>(written), static_cast<int>(size));
    return false;
}

bool DataFile::CloseFile() {
    if (!IsOpen()) return true;
    const BOOL result = CloseHandle(m_hFile);
    if (!result) LogMessage("DataFile::CloseFile: nResult %i, error %i", 0, static_cast<int>(GetLastError()));
    // Cleared after a failed close as well, so the same handle is never closed twice; a second
    // call finds nothing open and returns true.
    m_hFile = nullptr;
    return result != FALSE;
}

bool DataFile::FileExists(const char* path) const { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
