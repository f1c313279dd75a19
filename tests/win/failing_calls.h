#pragma once
// System calls that go wrong where a test says, in place of the system's own while the
// object lives: a write or a read of an account file, counted from its opening, or the
// memory of a dialog template. The tests use them to show that a failed save or opening
// loses nothing, and how a dialog that cannot be made is reported.
#include <windows.h>

#include "common/system_calls.h"

namespace test_calls {

class FailingCalls : public SystemCalls {
public:
    FailingCalls() { ReplaceSystemCalls(this); }
    ~FailingCalls() override { ReplaceSystemCalls(nullptr); }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    // The n-th write after an opening (1 for the first: the header, or the first block of
    // a save) goes wrong as on a full disk: written not at all (ERROR_DISK_FULL) or, with
    // shortWrite, only its first half. 0: no write goes wrong.
    int failingWrite = 0;
    bool shortWrite = false;
    // The n-th read after an opening fails as a bad sector would (an account's header is
    // read 1st, its first block of records 2nd). 0: no read fails.
    int failingRead = 0;
    // No memory can be had for a dialog template.
    bool noTemplateMemory = false;

    // Every call goes right again.
    void Heal() {
        failingWrite = 0;
        shortWrite = false;
        failingRead = 0;
        noTemplateMemory = false;
    }

    HANDLE OpenFile(const char* path, DWORD access, DWORD share, DWORD disposition) override {
        writes_ = 0;
        reads_ = 0;
        return SystemCalls::OpenFile(path, access, share, disposition);
    }
    BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* got) override {
        if (++reads_ == failingRead) {
            *got = 0;
            SetLastError(ERROR_CRC);
            return FALSE;
        }
        return SystemCalls::ReadFile(file, buffer, size, got);
    }
    BOOL WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written) override {
        if (++writes_ == failingWrite) {
            if (!shortWrite) {
                *written = 0;
                SetLastError(ERROR_DISK_FULL);
                return FALSE;
            }
            // The disk took the first half: the system reports success with fewer bytes.
            size /= 2;
        }
        return SystemCalls::WriteFile(file, bytes, size, written);
    }
    HGLOBAL AllocateFixedMemory(SIZE_T size) override {
        return noTemplateMemory ? nullptr : SystemCalls::AllocateFixedMemory(size);
    }

private:
    int writes_ = 0;
    int reads_ = 0;
};

}  // namespace test_calls
