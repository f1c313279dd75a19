#pragma once
#include <windows.h>

#include "storage/format/options_record.h"

// The options file's reader and writer share this part. Each opens its file when it is
// made and closes it when it is destroyed, and lives only within one operation of the
// options holder. Nobody else may use the file while it is open.
class DATAFILEBASE {
public:
    static constexpr int kPathSize = 772;
    enum Mode : int { kModeWrite = 0, kModeRead = 1 };

    DATAFILEBASE(const char* path, int mode);
    virtual ~DATAFILEBASE();
    DATAFILEBASE(const DATAFILEBASE&) = delete;
    DATAFILEBASE& operator=(const DATAFILEBASE&) = delete;

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    void Close();

    char m_Path[kPathSize];        // zero-filled copy; empty when the path did not fit (nothing is opened)
    int m_Mode;                    // 0 write, 1 read
    DWORD m_DesiredAccess;         // write only; read and write
    DWORD m_ShareMode;             // 0: no sharing
    DWORD m_CreationDisposition;   // create always (emptied); open existing
    HANDLE m_hFile;                // INVALID_HANDLE_VALUE when the open failed
};

class DATAFILEINPUT : public virtual DATAFILEBASE {
public:
    explicit DATAFILEINPUT(const char* path);
    // The whole file into destination. Fails (file closed) when it is not open, empty
    // ("The file was empty." is shown), not exactly one record, or not read whole.
    bool Read(OptionsRecord* destination);

    DWORD m_nNumberOfBytesToRead = 0;  // the file's size as last measured
};

class DATAFILEOUTPUT : public virtual DATAFILEBASE {
public:
    DATAFILEOUTPUT(const char* path, int mode);
    // count bytes at the current position; a failed write is shown. False, silently,
    // when the file is not open.
    bool Write(const void* data, DWORD count);

    DWORD m_NumberOfBytesWritten = 0;  // byte count of the last write
};

// The options holder: the options record kept in memory while the program runs, read
// from the options file at start and written back when the main window is destroyed.
class OPTIONS_INIT {
public:
    OPTIONS_INIT() = default;
    ~OPTIONS_INIT();
    OPTIONS_INIT(const OPTIONS_INIT&) = delete;
    OPTIONS_INIT& operator=(const OPTIONS_INIT&) = delete;

    // Reads the file at path, or writes the defaults to it when it cannot be read, and
    // gives the date format to the program's date converter.
    void LoadOptions(const char* path);
    // Writes the record, with the date format in use, to the path LoadOptions kept.
    void SaveOptions();
    // Size type of a size change (0 restored, 2 maximized) into the running show state.
    void SetShowState(int value);

    OptionsRecord options;  // all zero until LoadOptions
    char* path = nullptr;   // the holder's own 772-byte copy of the options path; none before LoadOptions
};

extern OPTIONS_INIT optionsInit;
