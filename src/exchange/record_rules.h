#pragma once
#include <cstddef>
#include <cstdint>

#include "ledger/transaction_record.h"
#include "storage/format/account_data.h"

// The ways a record can break the rules every record the program writes keeps. Each is
// one bit, so that one record can report several.
constexpr std::uint32_t FaultNone = 0;
constexpr std::uint32_t FaultMark = 1u << 0;                   // the mark is neither R nor 0
constexpr std::uint32_t FaultMarkUnterminated = 1u << 1;       // the byte after the mark is not 0
constexpr std::uint32_t FaultDateUnterminated = 1u << 2;       // no 0 byte in the date text's 9 bytes
constexpr std::uint32_t FaultDateNotADay = 1u << 3;            // the date text is not a day the register accepts
constexpr std::uint32_t FaultDateFieldsDisagree = 1u << 4;     // year or day of year do not describe the date text
constexpr std::uint32_t FaultNumberUnterminated = 1u << 5;     // no 0 byte in the number text's 5 bytes
constexpr std::uint32_t FaultNumberMismatch = 1u << 6;         // the number is not the value of its text
constexpr std::uint32_t FaultDescriptionUnterminated = 1u << 7;
constexpr std::uint32_t FaultBothAmounts = 1u << 8;            // payment and deposit both nonzero
constexpr std::uint32_t FaultPaymentUnusable = 1u << 9;        // negative or not finite
constexpr std::uint32_t FaultDepositUnusable = 1u << 10;

// Every fault of record, as a set of RecordFault bits.
std::uint32_t FindRecordFaults(const TransactionRecord& record);

// The faults that leave an entry without a trustworthy date or amount: an export would
// have to guess them.
constexpr std::uint32_t kFaultsThatStopExport =
    FaultDateUnterminated | FaultDateNotADay | FaultDateFieldsDisagree | FaultPaymentUnusable | FaultDepositUnusable;

// What one fault bit means, in a few words ("the mark is 0x41, not R or 0" takes the
// record for its details); empty for no single known bit.
void DescribeRecordFault(std::uint32_t fault, const TransactionRecord& record, char* out, std::size_t size);

// The ways a header can be unlike the one the program writes at an account's creation
// (its file type is checked before anything else is read).
constexpr std::uint32_t HeaderFaultNone = 0;
constexpr std::uint32_t HeaderFaultNameUnterminated = 1u << 0;       // no 0 byte in the account name's 89 bytes
constexpr std::uint32_t HeaderFaultStatementDate = 1u << 1;          // not a day the register accepts
constexpr std::uint32_t HeaderFaultStatementDateFields = 1u << 2;    // year or day of year do not describe it
constexpr std::uint32_t HeaderFaultStatementBalance = 1u << 3;       // not a finite number

std::uint32_t FindHeaderFaults(const ACCOUNTDATA& header);
void DescribeHeaderFault(std::uint32_t fault, char* out, std::size_t size);

// Whether the 9 bytes of a stored date text hold a day the register could have stored:
// eight digits and a 0 byte that the date rules read back as the same day (years 1980
// to 2079, real months and days). yearValue and dayOfYearValue receive that day's.
bool IsStoredDay(const char* dateText, std::uint16_t& yearValue, std::uint16_t& dayOfYearValue);
