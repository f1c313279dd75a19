#pragma once
#include <cstddef>
#include <cstdint>

// One transaction as a bank's file gives it, already in the register's terms: a day the
// register accepts (1980 to 2079), a check number that fits the Num cell, a description
// of at most 89 characters in the account's Windows-1252, and a payment or a deposit in
// whole cents (at most 999,999.99).
struct IncomingEntry {
    char date[9];                  // "YYYYMMDD"
    std::uint16_t year;
    std::uint16_t dayOfYear;       // 1 on 1 January
    char number[5];                // at most 4 digits, or empty
    char description[90];          // at most 89 characters
    std::int64_t paymentCents;     // money out; 0 when none
    std::int64_t depositCents;     // money in; 0 when none (both 0: an entry of 0.00)
    char sourceId[48];             // the bank's own id of the transaction (OFX FITID), or empty
    bool cleared;                  // the file marks it reconciled (QIF C X or R, a CSV Cleared R)
    std::uint32_t line;            // where it begins in the file, from 1
    std::uint32_t statement;       // which statement or account of the file it belongs to
};

// The largest payment or deposit an entry holds, in cents (999,999.99).
constexpr std::int64_t kIncomingAmountLimitCents = 99999999;

// The day as a count from 1 January 1980 (day 0), for comparing and sorting dates.
std::int32_t IncomingDayNumber(std::uint16_t year, std::uint16_t dayOfYear);
