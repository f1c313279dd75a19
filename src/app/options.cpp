/*
 * Keeps the program's options in one fixed-size file, read at start and written back at the end.
 * LoadOptions reads the record through DATAFILEINPUT and, when that fails, builds the defaults and
 * writes them through DATAFILEOUTPUT. Both open the file in the DATAFILEBASE constructor without
 * sharing, so one must be closed before the other can open the same path. The date format in use
 * lives in the date converter: loading hands it over and saving fetches it back.
 */
#include "app/options.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/date_format.h"
#include "storage/folders.h"
#include "common/log.h"
#include "common/message_box.h"

namespace {

// The options classes speak before the main window exists: no owner, no icon.
void ShowOptionsMessage(const char* text, const char* title) { ShowMessage(nullptr, text, title, MB_OK); }

// The file is emptied when the writer opens it and closed when the writer goes out of scope.
bool WriteRecord(const char* path, const OptionsRecord& record) {
    unsigned char bytes[kOptionsFileSize];
    EncodeOptions(record, bytes);
    DATAFILEOUTPUT writer(path, DATAFILEBASE::kModeWrite);
    return writer.Write(bytes, sizeof bytes);
}

}  // namespace

// Reading also asks for write access, so a file that may not be written is not read either and
// counts as unreadable. A path that does not fit leaves the handle invalid, which IsOpen reports.
DATAFILEBASE::DATAFILEBASE(const char* path, int mode)
    : m_Path{},
      m_Mode(mode),
      m_DesiredAccess(mode == kModeRead ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE),
      m_ShareMode(0),
      m_CreationDisposition(mode == kModeRead ? OPEN_EXISTING : CREATE_ALWAYS),
      m_hFile(INVALID_HANDLE_VALUE) {
    if (!CopyWholePath(m_Path, sizeof m_Path, path)) return;
    m_hFile = CreateFileA(m_Path, m_DesiredAccess, m_ShareMode, nullptr, m_CreationDisposition, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
}

DATAFILEBASE::~DATAFILEBASE() { Close(); }

// Resets the handle, so the destructor does not close it a second time after an explicit Close.
void DATAFILEBASE::Close() {
    if (IsOpen()) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

DATAFILEINPUT::DATAFILEINPUT(const char* path) : DATAFILEBASE(path, kModeRead) {}

// Each failure after a successful open closes the file at once. LoadOptions writes the defaults
// while this reader still exists, and an open handle without sharing would make that write fail.
bool DATAFILEINPUT::Read(OptionsRecord* destination) {
    LogMessage("DATAFILEINPUT::Read %i", static_cast<int>(reinterpret_cast<intptr_t>(destination)));
    if (!IsOpen()) {
        LogMessage("DATAFILEINPUT::INVALID_HANDLE_VALUE %i", -1);
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) {
        Close();
        return false;
    }
    // Capped before the cast, because a size of 4,294,967,296 would otherwise turn into 0.
    m_nNumberOfBytesToRead = size.QuadPart > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size.QuadPart);
    if (size.QuadPart == 0) {
        Close();
        ShowOptionsMessage("The file was empty.", "Error: DATAFILEINPUT::Read");
        return false;
    }
    // Another size is no options file of this program; the defaults replace it.
    if (!IsWholeOptionsFile(static_cast<uint64_t>(size.QuadPart))) {
        Close();
        return false;
    }
    unsigned char bytes[kOptionsFileSize];
    DWORD bytesRead = 0;
    const BOOL result = ReadFile(m_hFile, bytes, sizeof bytes, &bytesRead, nullptr);
    LogMessage("DATAFILEINPUT::m_nNumberOfBytesToRead %i nBytesRead %i", static_cast<int>(m_nNumberOfBytesToRead),
               static_cast<int>(bytesRead));
    // A short read would leave the end of bytes unset, so the record is decoded only when the full
    // count has arrived.
    if (!result || bytesRead == 0 || bytesRead != m_nNumberOfBytesToRead) {
        Close();
        return false;
    }
    *destination = DecodeOptions(bytes);
    return true;
}

DATAFILEOUTPUT::DATAFILEOUTPUT(const char* path, int mode) : DATAFILEBASE(path, mode) {}

bool DATAFILEOUTPUT::Write(const void* data, DWORD count) {
    if (!IsOpen()) return false;
    DWORD written = 0;
    const BOOL result = WriteFile(m_hFile, data, count, &written, nullptr);
    m_NumberOfBytesWritten = written;
    LogMessage("DATAFILEOUTPUT::Write: m_NumberOfBytesWritten %i", static_cast<int>(written));
    // WriteFile can succeed with fewer bytes than asked for, so the count is compared too.
    const bool wrote = result && written == count;
    if (!wrote) ShowOptionsMessage("An error occured trying to write to the file.", "Error: DATAFILEOUTPUT::Write");
    return wrote;
}

OPTIONS_INIT::~OPTIONS_INIT() { free(path); }

void OPTIONS_INIT::LoadOptions(const char* optionsPath) {
    LogMessage("OPTIONS_INIT::LoadOptions");
    if (!path) path = static_cast<char*>(calloc(DATAFILEBASE::kPathSize, 1));
    // Without a whole copy of the path there is no options file to read or to write.
    if (path && !CopyWholePath(path, DATAFILEBASE::kPathSize, optionsPath)) {
        free(path);
        path = nullptr;
    }
    DATAFILEINPUT reader(path);
    if (reader.Read(&options)) {
        KeepWindowShown(options);
    } else {
        // Reset first, because the default record takes its date format from the converter.
        SetProgramDateFormat(0);
        options = DefaultOptions(ProgramDateFormat());
        WriteRecord(path, options);
        LogMessage("DATAFILEOUTPUT: %i sizeof %i", options.DateFormat, static_cast<int>(kOptionsFileSize));
    }
    LogMessage("OPTIONS_INIT::LoadOptions: CmdShow %i date %i", options.CmdShow, options.DateFormat);
    // A format outside 0 to 3 gives 0 in use; the record keeps what was read until it is saved.
    SetProgramDateFormat(options.DateFormat);
}

void OPTIONS_INIT::SaveOptions() {
    // The date menu changes only the converter, so the record is brought up to date here, just
    // before it is written.
    options.DateFormat = ProgramDateFormat();
    if (path) WriteRecord(path, options);
}

// Turns size types into ShowWindow values: 2 becomes 3 (maximized) and 0 becomes 1 (normal). Other
// values, such as 1 for a minimized window, leave CmdShow alone, so minimizing does not change the
// state kept for the next start.
void OPTIONS_INIT::SetShowState(int value) {
    if (value == 2) options.CmdShow = 3;
    else if (value == 0) options.CmdShow = 1;
}
