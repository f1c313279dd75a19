/*
 * Fills and reads the text, date and mark fields of a register entry in place, as fixed-size byte
 * arrays. Texts pass through two templates that supply each field's size, and integers are stored
 * little-endian.
 */
#include "ledger/transaction_record.h"

#include <cstdlib>
#include <cstring>

namespace {

// N is deduced from the array itself, so the bound follows the field's declared size; a plain
// pointer would not compile.
template <std::size_t N>
void WriteText(char (&field)[N], const char* text) {
    WriteFieldText(field, N, text);
}

template <std::size_t N>
std::size_t ReadText(const char (&field)[N], char* out, std::size_t size) {
    return ReadFieldText(field, N, out, size);
}

}  // namespace

void TransactionRecord::Zero() { std::memset(this, 0, sizeof *this); }

void TransactionRecord::SetMark(char value) {
    mark[0] = static_cast<unsigned char>(value);
    markEnd[0] = 0;
}

void TransactionRecord::SetDate(const char* text, std::uint16_t yearValue, std::uint16_t dayOfYearValue) {
    WriteText(dateText, text);
    WriteU16LE(year, yearValue);
    WriteU16LE(dayOfYear, dayOfYearValue);
}

void TransactionRecord::SetNumberText(const char* text) {
    WriteText(numberText, text);
    char digits[sizeof numberText];
    // Parsing the stored text, not the argument, keeps both fields in agreement: "12345" is cut to
    // "1234" and gives 1234.
    GetNumberText(digits, sizeof digits);
    // A negative number keeps its two's complement in 16 bits and sorts as a large one.
    WriteU16LE(number, static_cast<std::uint16_t>(std::atoi(digits)));
}

void TransactionRecord::SetDescription(const char* text) { WriteText(description, text); }

std::size_t TransactionRecord::GetDateText(char* out, std::size_t size) const {
    return ReadText(dateText, out, size);
}

std::size_t TransactionRecord::GetNumberText(char* out, std::size_t size) const {
    return ReadText(numberText, out, size);
}

// A 90-byte buffer takes the longest description SetDescription stores, terminator included.
std::size_t TransactionRecord::GetDescription(char* out, std::size_t size) const {
    return ReadText(description, out, size);
}
