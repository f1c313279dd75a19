#pragma once
#include <windows.h>

#include <cstddef>

#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"
#include "storage/format/account_file.h"

// A save gathers the header and the records into blocks of this many bytes (2,048
// records; the header shares the first block) and writes each block in one platform
// write: 49 writes for 100,000 entries, and never more than one block held beside the list.
inline constexpr size_t kSaveBlockSize = 256 * 1024;
static_assert(kSaveBlockSize % kAccountRecordSize == 0 && kSaveBlockSize > kAccountHeaderSize);

// How the file of a new account came out.
enum AccountFileMaking : int {
    AccountFileMade = 0,
    AccountSlotTaken = 1,    // a file exists at path (it may have appeared meanwhile): it is left alone
    AccountFileNotMade = 2,  // "Unable to save account %s." ("File Write Error") has been shown
};

// The one object through which account files are opened, read, written and closed: the
// whole account is read in one pass and written in gathered blocks through a temporary
// file. A file is never kept open between two user actions: each use opens it, works
// from the start and closes it again. While it is open nobody else may read or write it.
// Its opening, reading and writing go through the program's system calls (systemCalls),
// which a test replaces to make one of them fail.
class DataFile {
public:
    static constexpr int kFileNameSize = 260;

    DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Reads the account file at path through one open handle: its size, then the header,
    // then every whole record behind it in one large read, straight into the list (bytes
    // after the last whole record are not read). On success the list holds the entries in file order, or one
    // empty entry for a file that has none. Any failure is shown where it happens ("Unable
    // to open account %s.", "File Read Error"; or "This is not a Brassleaf file or the file
    // has been damaged!", "File Type Error") and leaves the list empty, so that no
    // half-read account can ever be saved over its file. Nothing is written to the file;
    // only its read-only mark is cleared by the opening. A whole header that the file
    // supplies goes into header, also when it is refused for its type; a file too short
    // for one leaves header as it was. Returns an AccountReadResult.
    int ReadAccountFile(const char* path, ACCOUNTDATA& header, TransactionList& list);

    // Writes a whole account file: the header, then every entry of the list from head to
    // tail (through the list's walk), but for the register's untouched row at the tail (an
    // entry that holds nothing), which is no entry. The file is written under a temporary
    // name in the same folder, flushed to disk and only then put in the place of the
    // account file in one step, so that a failure at any point (the file cannot be made,
    // a block cannot be written or is written short, the disk is full, the replace fails)
    // leaves the previous file exactly as it was. On failure the temporary file is removed
    // and "Unable to save account %s." ("File Write Error") names path; the result is then
    // false. A temporary file left by a save that was cut off (the program killed, the
    // power lost) is removed by the next, whatever its marks.
    bool WriteAccountFile(const char* path, const ACCOUNTDATA& header, TransactionList& list);

    // Makes the file of a new account in one step: the header and the entries are written
    // under a temporary name beside path, flushed, and moved to path only where no file
    // is there; a file at path is never replaced or emptied. Nothing stays behind on
    // failure. Returns an AccountFileMaking.
    int CreateAccountFile(const char* path, const ACCOUNTDATA& header, TransactionList& list);

    // The steps of the operations above, also used on their own to look at a header
    // (open for reading, ReadACCOUNTDATA, close).
    //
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
    // size bytes at the file position in one platform write; true when all of them went
    // out (a failure or a short write is logged).
    bool WriteBlock(const void* bytes, DWORD size);
    // Closes the file; afterwards no file is open, also when the close failed (false).
    bool CloseFile();

    bool IsOpen() const { return m_hFile != nullptr; }
    // True for an existing file or folder.
    bool FileExists(const char* path) const;

    char m_FileName[kFileNameSize];  // the path of the last open; a path that does not fit is refused
    DWORD m_DesiredAccess;
    DWORD m_ShareMode;
    DWORD m_CreationDisposition;
    HANDLE m_hFile;  // 0 when no file is open, never INVALID_HANDLE_VALUE

private:
    bool Open(DWORD disposition);
    // The open file as the source of an account's bytes (an AccountBytesReader).
    static bool ReadFromOpenFile(void* context, void* buffer, size_t size);
    // The header and every entry into the open file, gathered into blocks, and flushed.
    bool WriteContents(const ACCOUNTDATA& header, TransactionList& list);
    // The account written whole under its temporary name beside path (named into
    // temporary, kPathRecordSize bytes), flushed and closed. On false nothing is left behind, and shown tells whether the
    // failure has been shown already.
    bool WriteTemporaryFile(const char* path, char* temporary, const ACCOUNTDATA& header, TransactionList& list,
                            bool& shown);
};

// The program's DataFile.
extern DataFile dataFile;

// The temporary file beside path: the same name with its last character made '~'
// ("CHECK1.BL~"), or '$' where it already was '~'. False when path does not fit out.
bool TemporaryAccountPath(const char* path, char* out, size_t size);

// The two messages of an account file that cannot be had: "Unable to open account %s."
// ("File Read Error") and "Unable to save account %s." ("File Write Error"), naming path,
// information icon, owned by the main window. A path that fills its whole record without
// a terminator is named up to the record's end.
void ShowAccountOpenFailure(const char* path);
void ShowAccountSaveFailure(const char* path);
