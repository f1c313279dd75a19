#include "storage/format/account_data.h"

#include <bit>
#include <cstring>

// The double is stored in the machine's own byte order, which must be the file's.
static_assert(std::endian::native == std::endian::little, "account files are little-endian");

namespace {

// Copies a text field up to its first 0 byte or its end, and at most size - 1 bytes.
void ReadText(const unsigned char* field, size_t fieldSize, char* out, size_t size) {
    if (size == 0) return;
    size_t length = 0;
    while (length < fieldSize && length + 1 < size && field[length] != 0) {
        out[length] = static_cast<char>(field[length]);
        ++length;
    }
    out[length] = '\0';
}

// Writes at most fieldSize - 1 characters and a terminator; the rest of the field stays.
void WriteText(unsigned char* field, size_t fieldSize, const char* text) {
    size_t length = 0;
    while (length + 1 < fieldSize && text[length] != 0) ++length;
    memcpy(field, text, length);
    field[length] = 0;
}

uint16_t ReadU16(const unsigned char* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void WriteU16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>(value >> 8);
}

}  // namespace

bool ACCOUNTDATA::HasAccountFileType() const {
    return bytes[kFileTypeOffset] == kFileTypeMark && bytes[kFileTypeOffset + 1] == 0;
}

void ACCOUNTDATA::SetFileType() {
    bytes[kFileTypeOffset] = kFileTypeMark;
    bytes[kFileTypeOffset + 1] = 0;
}

void ACCOUNTDATA::AccountName(char* out, size_t size) const {
    ReadText(bytes + kAccountNameOffset, kAccountNameSize, out, size);
}

void ACCOUNTDATA::StatementDate(char* out, size_t size) const {
    ReadText(bytes + kStatementDateOffset, kStatementDateSize, out, size);
}

void ACCOUNTDATA::SetAccountName(const char* text) { WriteText(bytes + kAccountNameOffset, kAccountNameSize, text); }

void ACCOUNTDATA::SetStatementDate(const char* text) {
    WriteText(bytes + kStatementDateOffset, kStatementDateSize, text);
}

// memcpy keeps the unaligned offset safe.
double ACCOUNTDATA::StatementBalance() const {
    double value;
    memcpy(&value, bytes + kStatementBalanceOffset, sizeof value);
    return value;
}

void ACCOUNTDATA::SetStatementBalance(double value) { memcpy(bytes + kStatementBalanceOffset, &value, sizeof value); }

uint16_t ACCOUNTDATA::StatementYear() const { return ReadU16(bytes + kStatementYearOffset); }
void ACCOUNTDATA::SetStatementYear(uint16_t value) { WriteU16(bytes + kStatementYearOffset, value); }
uint16_t ACCOUNTDATA::StatementDayOfYear() const { return ReadU16(bytes + kStatementDayOfYearOffset); }
void ACCOUNTDATA::SetStatementDayOfYear(uint16_t value) { WriteU16(bytes + kStatementDayOfYearOffset, value); }

bool IsDamagedAccountFileSize(uint64_t fileSize) { return fileSize > 0 && fileSize < kAccountHeaderSize; }

uint64_t AccountRecordCount(uint64_t fileSize) {
    if (fileSize < kAccountHeaderSize) return 0;
    return (fileSize - kAccountHeaderSize) / kAccountRecordSize;
}

bool IsAcceptedAccountHeader(const ACCOUNTDATA& header, size_t bytesDelivered) {
    return bytesDelivered == kAccountHeaderSize && header.HasAccountFileType();
}
