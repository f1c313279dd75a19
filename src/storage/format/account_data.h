#pragma once
#include <cstddef>
#include <cstdint>

// The 128-byte header of an account file, held in memory exactly as it stands on disk.
struct ACCOUNTDATA {
    unsigned char bytes[128] = {};

    static constexpr size_t kFileTypeOffset = 0;        // 254, 0
    static constexpr size_t kAccountNameOffset = 2;     // 89 bytes: at most 88 characters and a 0
    static constexpr size_t kAccountNameSize = 89;
    static constexpr size_t kStatementBalanceOffset = 91;  // double, unaligned
    static constexpr size_t kStatementDateOffset = 99;     // "YYYYMMDD" and a 0
    static constexpr size_t kStatementDateSize = 9;
    static constexpr size_t kStatementYearOffset = 108;
    static constexpr size_t kStatementDayOfYearOffset = 110;

    // The account's name up to its first 0 byte or the end of its field.
    void AccountName(char* out, size_t size) const;
};
static_assert(sizeof(ACCOUNTDATA) == 128, "the header is 128 bytes on disk");

extern ACCOUNTDATA accountData;  // the header of the open account, or of the one being created
