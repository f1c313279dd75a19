#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ledger/byte_fields.h"

// One register entry: 128 bytes that are also, unchanged, one entry of the account file.
// Every field is a byte array, so the struct has no padding and no alignment beyond one
// byte; numbers are read and written little-endian through the accessors, which keeps
// the unaligned ones (year at 11, number at 20...) free of misaligned access.
struct TransactionRecord {
    unsigned char mark[1];        // 'R' once reconciled, 0 otherwise
    unsigned char markEnd[1];     // always 0: ends the one-character mark text
    char dateText[9];             // "YYYYMMDD" and a 0 byte; first byte 0 when undated
    unsigned char year[2];        // four-digit year, 0 when undated
    unsigned char dayOfYear[2];   // 1 on 1 January, 0 when undated
    char numberText[5];           // check number as typed: at most 4 characters
    unsigned char number[2];      // numberText as an integer, compared as unsigned
    char description[90];         // at most 89 characters
    unsigned char payment[8];     // double: money paid out, 0 when none
    unsigned char deposit[8];     // double: money paid in, 0 when none

    static constexpr char kReconciledMark = 'R';

    // A new record is all zero bytes: no mark, no date, no texts, no amounts.
    void Zero();

    char Mark() const { return static_cast<char>(mark[0]); }
    bool IsReconciled() const { return mark[0] == static_cast<unsigned char>(kReconciledMark); }
    // Writes the one-character mark text: 'R', or 0 for none. The terminator is rewritten too.
    void SetMark(char value);

    std::uint16_t Year() const { return ReadU16LE(year); }
    std::uint16_t DayOfYear() const { return ReadU16LE(dayOfYear); }
    std::uint16_t Number() const { return ReadU16LE(number); }
    double Payment() const { return ReadDoubleLE(payment); }
    double Deposit() const { return ReadDoubleLE(deposit); }
    void SetPayment(double value) { WriteDoubleLE(payment, value); }
    void SetDeposit(double value) { WriteDoubleLE(deposit, value); }
    // The amount by which this entry changes the balance.
    double Amount() const { return Deposit() - Payment(); }

    bool HasDate() const { return dateText[0] != 0; }
    // An entry that holds nothing the user could have typed: no mark (of any kind), no
    // date, check number or description, and both amounts 0 (of either sign; not a
    // not-a-number). The year, day and number fields, and the bytes behind a text's
    // terminator, are not looked at: they follow the texts or are left over from them.
    bool HoldsNothing() const { return mark[0] == 0 && HoldsNoTransaction(); }
    // No date, check number, description or amount, whatever the mark: no transaction to
    // export (the empty entry of an account without any, or the one the register offers).
    bool HoldsNoTransaction() const {
        return dateText[0] == 0 && numberText[0] == 0 && description[0] == 0 && Payment() == 0.0 && Deposit() == 0.0;
    }
    // The three date fields always describe one day, so they are only written together.
    void SetDate(const char* text, std::uint16_t yearValue, std::uint16_t dayOfYearValue);
    // Writes the first 4 characters as numberText and their integer value (standard
    // text-to-integer reading, kept in 16 bits) as number, so the two always agree.
    void SetNumberText(const char* text);
    // Writes the first 89 characters.
    void SetDescription(const char* text);

    // Texts are read up to their first 0 byte or the end of their field, whichever comes
    // first, so a damaged record never makes a reader run past the field. The copy is
    // bounded by size as well and always terminated (when size > 0). Returns the length.
    std::size_t GetDateText(char* out, std::size_t size) const;
    std::size_t GetNumberText(char* out, std::size_t size) const;
    std::size_t GetDescription(char* out, std::size_t size) const;

    // The record's bytes in file order, for reading and writing account files.
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
};

// The file layout, checked at compile time: a change here would break every account file.
static_assert(sizeof(TransactionRecord) == 128);
static_assert(alignof(TransactionRecord) == 1);
static_assert(std::is_trivially_copyable_v<TransactionRecord>);
static_assert(std::is_standard_layout_v<TransactionRecord>);
static_assert(offsetof(TransactionRecord, mark) == 0 && sizeof(TransactionRecord::mark) == 1);
static_assert(offsetof(TransactionRecord, markEnd) == 1 && sizeof(TransactionRecord::markEnd) == 1);
static_assert(offsetof(TransactionRecord, dateText) == 2 && sizeof(TransactionRecord::dateText) == 9);
static_assert(offsetof(TransactionRecord, year) == 11 && sizeof(TransactionRecord::year) == 2);
static_assert(offsetof(TransactionRecord, dayOfYear) == 13 && sizeof(TransactionRecord::dayOfYear) == 2);
static_assert(offsetof(TransactionRecord, numberText) == 15 && sizeof(TransactionRecord::numberText) == 5);
static_assert(offsetof(TransactionRecord, number) == 20 && sizeof(TransactionRecord::number) == 2);
static_assert(offsetof(TransactionRecord, description) == 22 && sizeof(TransactionRecord::description) == 90);
static_assert(offsetof(TransactionRecord, payment) == 112 && sizeof(TransactionRecord::payment) == 8);
static_assert(offsetof(TransactionRecord, deposit) == 120 && sizeof(TransactionRecord::deposit) == 8);
