#pragma once
#include <windows.h>

#include "ledger/transaction_record.h"
#include "storage/format/account_data.h"

// The one object through which account files are opened, read, written and closed. A
// file is never kept open between two user actions: each use opens it, works from the
// start and closes it again. While it is open nobody else may read or write it.
class DataFile {
public:
    static constexpr int kFileNameSize = 260;

    DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // 1 when the file is open (position 0), 0 when not; a failure has been shown
    // ("Unable to open account %s.", "File Read Error"). The file's attributes are reset
    // to normal first, so that a read-only file can be opened for reading and writing.
    int OpenFileForReading(const char* path);
    // Creates the file, or empties an existing one; the caller asks IsOpen. A failure
    // has been shown ("Unable to save account %s.", "File Write Error") naming shownPath,
    // or path when none is given (a save through a temporary file names the account).
    void OpenFileForWriting(const char* path, const char* shownPath = nullptr);

    // Reads the header at the file position. Only a whole header is taken into header:
    // a file too short for one leaves header as it was. delivered, when given, receives
    // the number of bytes the file supplied. Returns the platform read's success.
    bool ReadACCOUNTDATA(ACCOUNTDATA& header, DWORD* delivered = nullptr);
    // Writes the header at the file position; true when all 128 bytes went out.
    bool WriteACCOUNTDATA(const ACCOUNTDATA& header);
    // One transaction record at the file position. read is true when 128 bytes came;
    // write is true when all 128 bytes went out (a failure is logged).
    bool read(TransactionRecord& record);
    bool write(const TransactionRecord& record);
    // size bytes at the file position in one platform write, for a save that gathers its
    // records; true when all of them went out (a failure or a short write is logged).
    bool WriteBlock(const void* bytes, DWORD size);
    // 128, or -1 when no file is open or the move fails.
    long MoveFilePointerPastACCOUNTDATA();
    // Closes the file; afterwards no file is open, also when the close failed (false).
    bool CloseFile();

    // The number of transaction records in the file, 0 when it cannot be opened, is
    // empty ("The file was empty.") or holds no whole header.
    int FileCountAcctRecords(const char* path);
    bool IsOpen() const { return m_hFile != nullptr; }
    // True for an existing file or folder.
    bool FileExists(const char* path) const;

    char m_FileName[kFileNameSize];  // the path of the last open; a path that does not fit is refused
    DWORD m_DesiredAccess;
    DWORD m_ShareMode;
    DWORD m_CreationDisposition;
    HANDLE m_hFile;  // 0 when no file is open, never INVALID_HANDLE_VALUE

private:
    bool TakeFileName(const char* path);
    bool Open(DWORD disposition);
    // Every write of the file goes through here, so that the test seam below reaches all.
    BOOL PlatformWrite(const void* bytes, DWORD size, DWORD* written);
    int writes_ = 0;  // platform writes since the last open, for the test seam below
};

// The program's DataFile.
extern DataFile dataFile;

// Test seam: makes the n-th platform write after an open (1 for the first: the header,
// or the first block of a save) go wrong as a full disk would, either written not at all
// (ERROR_DISK_FULL) or, with shortWrite, only its first half. 0: no write goes wrong.
// Tests use it to show that a failed save loses nothing.
struct WriteFaultForTest {
    int failingWrite = 0;
    bool shortWrite = false;
};
extern WriteFaultForTest writeFaultForTest;
