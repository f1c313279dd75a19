// DataFile's crash-safe writing of a whole account file: gathered blocks into a temporary
// file beside the account's, flushed, then put in its place in one step.
#include <cstring>
#include <memory>
#include <new>

#include "storage/data_file.h"
#include "storage/folders.h"

namespace {

// The account file may be replaced: it is missing or a plain writable file. Windows
// refuses to replace a read-only file (Wine would do it), so both refuse it here.
bool MayReplace(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// The entry the register offers below the last one, not yet typed into: it is no entry
// of the account and never goes into its file.
bool IsUntouchedLastEntry(const TransactionNode* node) { return !node->next && node->record->HoldsNothing(); }

// A temporary file that a save cut off (the program killed, the power lost) left behind
// goes first: emptying it in place would keep a read-only mark, which the account file
// would then take over and refuse every later save with, and a hidden or system mark,
// which makes the creation fail on Windows and under Wine.
void RemoveLeftover(const char* temporary) {
    if (GetFileAttributesA(temporary) == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesA(temporary, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(temporary);
}

}  // namespace

bool TemporaryAccountPath(const char* path, char* out, size_t size) {
    const size_t length = strnlen(path, size);
    if (length == 0 || length >= size) return false;
    memcpy(out, path, length + 1);
    // The account's own name with its last character replaced: as long as the account
    // path, so it fits wherever that fits, and in the same folder.
    char& last = out[length - 1];
    if (last == '\\' || last == '/' || last == ':') return false;
    last = last == '~' ? '$' : '~';
    return true;
}

// Gathered into blocks so that each block goes out in one platform write (a call per
// 128-byte record costs more than the copy). Stops at the first failure, since a file
// with an entry missing would lose it at the next opening.
bool DataFile::WriteContents(const ACCOUNTDATA& header, TransactionList& list) {
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kSaveBlockSize]);
    if (!block) return false;
    memcpy(block.get(), header.bytes, kAccountHeaderSize);
    size_t used = kAccountHeaderSize;
    list.walk = nullptr;
    for (list.WalkNext(); list.walk; list.WalkNext()) {
        if (IsUntouchedLastEntry(list.walk)) continue;
        if (used == kSaveBlockSize) {
            if (!WriteBlock(block.get(), static_cast<DWORD>(used))) return false;
            used = 0;
        }
        memcpy(block.get() + used, list.walk->record->Bytes(), kAccountRecordSize);
        used += kAccountRecordSize;
    }
    // The header is in the first block, so the last one is never empty.
    if (!WriteBlock(block.get(), static_cast<DWORD>(used))) return false;
    return FlushFileBuffers(m_hFile) != FALSE;
}

bool DataFile::WriteTemporaryFile(const char* path, char* temporary, const ACCOUNTDATA& header,
                                  TransactionList& list, bool& shown) {
    shown = false;
    if (!TemporaryAccountPath(path, temporary, kPathRecordSize)) return false;
    RemoveLeftover(temporary);
    // A failure to create the temporary file is shown by the open, naming the account.
    OpenFileForWriting(temporary, path);
    if (!IsOpen()) {
        shown = true;
        return false;
    }
    bool written = WriteContents(header, list);
    written = CloseFile() && written;
    if (!written) DeleteFileA(temporary);
    return written;
}

bool DataFile::WriteAccountFile(const char* path, const ACCOUNTDATA& header, TransactionList& list) {
    char temporary[kPathRecordSize];
    bool shown = false;
    if (MayReplace(path) && WriteTemporaryFile(path, temporary, header, list, shown)) {
        if (MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        DeleteFileA(temporary);
    }
    if (!shown) ShowAccountSaveFailure(path);
    return false;
}

int DataFile::CreateAccountFile(const char* path, const ACCOUNTDATA& header, TransactionList& list) {
    if (FileExists(path)) return AccountSlotTaken;
    char temporary[kPathRecordSize];
    bool shown = false;
    if (!WriteTemporaryFile(path, temporary, header, list, shown)) {
        if (!shown) ShowAccountSaveFailure(path);
        return AccountFileNotMade;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a file that has appeared at the
    // path since it was found free, so that file is never emptied.
    if (MoveFileExA(temporary, path, MOVEFILE_WRITE_THROUGH)) return AccountFileMade;
    DeleteFileA(temporary);
    if (FileExists(path)) return AccountSlotTaken;
    ShowAccountSaveFailure(path);
    return AccountFileNotMade;
}
