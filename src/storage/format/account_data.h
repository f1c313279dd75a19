#pragma once
#include <cstddef>
#include <cstdint>

// The 128-byte header of an account file, held in memory exactly as it stands on disk.
// The bytes are the truth; the accessors read and write the fields little-endian through
// memcpy, so statementBalance at byte 91 is never touched through a misaligned pointer.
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
    static constexpr size_t kReservedOffset = 112;         // 16 bytes the program never sets

    // The first byte of every account file; the second is 0, so that the two read as a
    // one-character text.
    static constexpr unsigned char kFileTypeMark = 254;

    // Bytes 0 and 1 are 254 and 0. Nothing else in the header is looked at.
    bool HasAccountFileType() const;
    void SetFileType();

    // Texts are read up to their first 0 byte or the end of their field, whichever comes
    // first, and bounded by size (always terminated when size > 0).
    void AccountName(char* out, size_t size) const;
    void StatementDate(char* out, size_t size) const;
    // Write the text (cut to the field: 88 and 8 characters) and its terminator only;
    // the bytes behind the terminator keep what was there.
    void SetAccountName(const char* text);
    void SetStatementDate(const char* text);

    double StatementBalance() const;
    void SetStatementBalance(double value);
    uint16_t StatementYear() const;
    void SetStatementYear(uint16_t value);
    uint16_t StatementDayOfYear() const;
    void SetStatementDayOfYear(uint16_t value);
};
static_assert(sizeof(ACCOUNTDATA) == 128, "the header is 128 bytes on disk");
static_assert(sizeof(double) == 8, "the statement balance is an 8-byte IEEE 754 double");

extern ACCOUNTDATA accountData;  // the header of the open account, or of the one being created

// The account file: the header, then one 128-byte transaction record per entry.
constexpr size_t kAccountHeaderSize = 128;
constexpr size_t kAccountRecordSize = 128;

// A file that holds at least one byte but not a whole header is damaged: nothing may be
// read from it, not even the part of a header that it has.
bool IsDamagedAccountFileSize(uint64_t fileSize);

// The number of whole transaction records behind the header; bytes after the last whole
// record do not count. 0 for a file without a whole header.
uint64_t AccountRecordCount(uint64_t fileSize);

// Whether a header read from a file makes it an account file: the read delivered the
// whole header and its file type is 254, 0.
bool IsAcceptedAccountHeader(const ACCOUNTDATA& header, size_t bytesDelivered);
