#pragma once
#include <windows.h>

// The system calls whose failure the program must survive without losing anything:
// opening, reading and writing account files, reading a bank's download, and the memory
// of a dialog's template.
// The program makes them through here; it runs on the system's own, and a test puts in
// calls of its own that fail where it chooses (a bad sector, a full disk, no memory) to
// show that a failed save or opening loses nothing.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // CreateFileA without security attributes or template, with normal attributes;
    // INVALID_HANDLE_VALUE on failure.
    virtual HANDLE OpenFile(const char* path, DWORD access, DWORD share, DWORD disposition);
    virtual BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* got);
    virtual BOOL WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written);
    // GlobalAlloc: fixed, zero-filled memory; null when none can be had.
    virtual HGLOBAL AllocateFixedMemory(SIZE_T size);
};

// The calls in use: the system's own, or those a test has put in their place.
SystemCalls& systemCalls();
// Puts calls in place of the system's own until they are taken back with nullptr.
void ReplaceSystemCalls(SystemCalls* calls);
