// The new file on Windows: CREATE_NEW beside the target, WriteFile, FlushFileBuffers,
// then MoveFileEx without MOVEFILE_REPLACE_EXISTING, which fails rather than replace a
// file that is there.
#include <windows.h>

#include <cstdio>

#include "tool/new_file.h"

namespace {

// Either of the two codes for a taken name becomes NewFileExists, so that a caller can tell it
// from other failures.
NewFileResult Fail(char* error, std::size_t errorSize, const char* what, const char* path, DWORD code) {
    snprintf(error, errorSize, "cannot %s %s (Windows error %lu)", what, path, static_cast<unsigned long>(code));
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? NewFileExists : NewFileFailed;
}

bool WriteAll(HANDLE file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        // WriteFile counts in 32 bits, so a large size goes out in pieces of at most 0x10000000
        // bytes (256 MiB): 600 MiB takes three calls, of 256, 256 and 88 MiB.
        const DWORD piece = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        // A call that succeeds but writes nothing counts as a failure, as the loop would otherwise
        // not end.
        if (!WriteFile(file, bytes, piece, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

}  // namespace

bool PathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

NewFileResult WriteNewFile(const char* path, const unsigned char* bytes, std::size_t size, char* error,
                           std::size_t errorSize) {
    char temporary[MAX_PATH + 16];
    HANDLE file = INVALID_HANDLE_VALUE;
    // CREATE_NEW refuses a name in use, and then the next number is tried: process 4000 tries
    // path~4000, then path~4001, up to 100 names. Another error ends the loop at once.
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        if (snprintf(temporary, sizeof temporary, "%s~%lu", path, static_cast<unsigned long>(GetCurrentProcessId() + attempt)) >=
            static_cast<int>(sizeof temporary)) {
            return Fail(error, errorSize, "create", path, ERROR_FILENAME_EXCED_RANGE);
        }
        file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return Fail(error, errorSize, "create a file beside", path, GetLastError());
    const bool written = WriteAll(file, bytes, size) && FlushFileBuffers(file);
    // Read before CloseHandle, which can change the last error.
    const DWORD writeCode = GetLastError();
    // CloseHandle stands first so that the handle is closed after a failed write too; opened
    // without sharing, the file could not be deleted before that.
    if (!CloseHandle(file) || !written) {
        const DWORD code = written ? GetLastError() : writeCode;
        DeleteFileA(temporary);
        return Fail(error, errorSize, "write", path, code);
    }
    if (!MoveFileExA(temporary, path, MOVEFILE_WRITE_THROUGH)) {
        // Saved before DeleteFileA can change it.
        const DWORD code = GetLastError();
        DeleteFileA(temporary);
        return Fail(error, errorSize, "create", path, code);
    }
    return NewFileWritten;
}
