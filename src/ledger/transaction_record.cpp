#include "ledger/transaction_record.h"

#include <cstdlib>
#include <cstring>

namespace {

// Length of text, looking at no more than limit characters.
std::size_t BoundedLength(const char* text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != 0) ++length;
    return length;
}

// Writes text (cut to the field) and its terminator; the bytes behind the terminator
// keep what a longer earlier text left there, as the account file has always held them.
template <std::size_t N>
void WriteText(char (&field)[N], const char* text) {
    const std::size_t length = BoundedLength(text, N - 1);
    std::memcpy(field, text, length);
    field[length] = 0;
}

// Copies the field's text: up to its first 0 byte or the field's end, and up to size - 1.
template <std::size_t N>
std::size_t ReadText(const char (&field)[N], char* out, std::size_t size) {
    if (size == 0) return 0;
    std::size_t length = BoundedLength(field, N);
    if (length > size - 1) length = size - 1;
    std::memcpy(out, field, length);
    out[length] = 0;
    return length;
}

}  // namespace

void TransactionRecord::Zero() { std::memset(this, 0, sizeof *this); }

void TransactionRecord::SetMark(char value) {
    mark[0] = static_cast<unsigned char>(value);
    markEnd[0] = 0;
}

void TransactionRecord::SetDate(const char* text, std::uint16_t yearValue, std::uint16_t dayOfYearValue) {
    WriteText(dateText, text);
    WriteU16(year, yearValue);
    WriteU16(dayOfYear, dayOfYearValue);
}

void TransactionRecord::SetNumberText(const char* text) {
    WriteText(numberText, text);
    char digits[sizeof numberText];
    GetNumberText(digits, sizeof digits);
    // A negative number keeps its two's complement in 16 bits and sorts as a large one.
    WriteU16(number, static_cast<std::uint16_t>(std::atoi(digits)));
}

void TransactionRecord::SetDescription(const char* text) { WriteText(description, text); }

std::size_t TransactionRecord::GetDateText(char* out, std::size_t size) const {
    return ReadText(dateText, out, size);
}

std::size_t TransactionRecord::GetNumberText(char* out, std::size_t size) const {
    return ReadText(numberText, out, size);
}

std::size_t TransactionRecord::GetDescription(char* out, std::size_t size) const {
    return ReadText(description, out, size);
}
