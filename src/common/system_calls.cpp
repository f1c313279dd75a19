/*
 * Forwards file and memory calls to Windows through a replaceable object, which callers reach by
 * systemCalls().
 */
#include "common/system_calls.h"

namespace {

SystemCalls systemOwn;
SystemCalls* inUse = &systemOwn;

}  // namespace

HANDLE SystemCalls::OpenFile(const char* path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The `::` picks the Windows function; without it the method would name itself.
BOOL SystemCalls::ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* got) {
    return ::ReadFile(file, buffer, size, got, nullptr);
}

BOOL SystemCalls::WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written) {
    return ::WriteFile(file, bytes, size, written, nullptr);
}

HGLOBAL SystemCalls::AllocateFixedMemory(SIZE_T size) { return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size); }

SystemCalls& systemCalls() { return *inUse; }

// Only the pointer is kept, so the caller's object must outlive its use here.
void ReplaceSystemCalls(SystemCalls* calls) { inUse = calls ? calls : &systemOwn; }
