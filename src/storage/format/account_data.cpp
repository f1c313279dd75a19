/*
 * Gives typed access to the fields at fixed offsets in the raw header bytes, and judges from a
 * file's size and header whether it can be an account file. No decoded copy is kept, so what a
 * setter stores is at once part of the bytes a save writes.
 */
#include "storage/format/account_data.h"

#include "ledger/byte_fields.h"

bool ACCOUNTDATA::HasAccountFileType() const {
    return bytes[kFileTypeOffset] == kFileTypeMark && bytes[kFileTypeOffset + 1] == 0;
}

void ACCOUNTDATA::SetFileType() {
    bytes[kFileTypeOffset] = kFileTypeMark;
    bytes[kFileTypeOffset + 1] = 0;
}

void ACCOUNTDATA::AccountName(char* out, size_t size) const {
    ReadFieldText(bytes + kAccountNameOffset, kAccountNameSize, out, size);
}

void ACCOUNTDATA::StatementDate(char* out, size_t size) const {
    ReadFieldText(bytes + kStatementDateOffset, kStatementDateSize, out, size);
}

void ACCOUNTDATA::SetAccountName(const char* text) {
    WriteFieldText(bytes + kAccountNameOffset, kAccountNameSize, text);
}

void ACCOUNTDATA::SetStatementDate(const char* text) {
    WriteFieldText(bytes + kStatementDateOffset, kStatementDateSize, text);
}

double ACCOUNTDATA::StatementBalance() const { return ReadDoubleLE(bytes + kStatementBalanceOffset); }
void ACCOUNTDATA::SetStatementBalance(double value) { WriteDoubleLE(bytes + kStatementBalanceOffset, value); }
uint16_t ACCOUNTDATA::StatementYear() const { return ReadU16LE(bytes + kStatementYearOffset); }
void ACCOUNTDATA::SetStatementYear(uint16_t value) { WriteU16LE(bytes + kStatementYearOffset, value); }
uint16_t ACCOUNTDATA::StatementDayOfYear() const { return ReadU16LE(bytes + kStatementDayOfYearOffset); }
void ACCOUNTDATA::SetStatementDayOfYear(uint16_t value) { WriteU16LE(bytes + kStatementDayOfYearOffset, value); }

// An empty file is not damaged: 0 gives false, 1 to 127 give true, 128 and above give false.
bool IsDamagedAccountFileSize(uint64_t fileSize) { return fileSize > 0 && fileSize < kAccountHeaderSize; }

uint64_t AccountRecordCount(uint64_t fileSize) {
    // The subtraction below is unsigned and would wrap to a huge count for a shorter file.
    if (fileSize < kAccountHeaderSize) return 0;
    // A 500-byte file has 372 bytes behind the header: 2 records, with the last 116 bytes ignored.
    return (fileSize - kAccountHeaderSize) / kAccountRecordSize;
}

bool IsAcceptedAccountHeader(const ACCOUNTDATA& header, size_t bytesDelivered) {
    // After a short read the header may still hold an earlier account's valid mark, so the mark
    // alone proves nothing.
    return bytesDelivered == kAccountHeaderSize && header.HasAccountFileType();
}
