/*
 * Tests stored transactions and the account header for contradictions and puts each fault into
 * words. The Find functions collect faults as bits, 0 meaning none found, and the Describe
 * functions word one bit at a time, so a caller goes through the set bits and passes them singly.
 * Dates of both go through IsStoredDay, which accepts a text only if the date rules write the same
 * text back. The checks share no state and leave the record or header unchanged.
 */
#include "exchange/record_rules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ledger/amounts.h"
#include "ledger/date_converter.h"

namespace {

// The array reference carries the field's size, so the search stops at its end even if there is no
// zero.
template <std::size_t N>
bool IsTerminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

// dateText arrives as a pointer without its size, so the caller works out terminated. An
// unterminated text gets two bits, FaultDateUnterminated and FaultDateNotADay, because IsStoredDay
// wants a zero after the eighth digit.
std::uint32_t DateFaults(const char* dateText, bool terminated, std::uint16_t year, std::uint16_t dayOfYear) {
    std::uint32_t faults = terminated ? 0 : FaultDateUnterminated;
    if (dateText[0] == 0) {
        // An undated entry has no year and no day either.
        return faults | (year != 0 || dayOfYear != 0 ? FaultDateFieldsDisagree : 0);
    }
    std::uint16_t dayYear = 0;
    std::uint16_t day = 0;
    if (!IsStoredDay(dateText, dayYear, day)) return faults | FaultDateNotADay;
    if (dayYear != year || day != dayOfYear) faults |= FaultDateFieldsDisagree;
    return faults;
}

std::uint32_t NumberFaults(const TransactionRecord& record) {
    std::uint32_t faults = IsTerminated(record.numberText) ? 0 : FaultNumberUnterminated;
    // The register writes the number from its text: the same writing gives the value it must hold.
    char text[sizeof record.numberText];
    record.GetNumberText(text, sizeof text);
    TransactionRecord written;
    written.Zero();
    written.SetNumberText(text);
    if (written.Number() != record.Number()) faults |= FaultNumberMismatch;
    return faults;
}

std::uint32_t AmountFaults(const TransactionRecord& record) {
    const double payment = record.Payment();
    const double deposit = record.Deposit();
    std::uint32_t faults = 0;
    if (!IsUsableAmount(payment)) faults |= FaultPaymentUnusable;
    if (!IsUsableAmount(deposit)) faults |= FaultDepositUnusable;
    // NaN is unequal to 0, so a NaN payment beside a deposit of 5.00 sets this bit too.
    if (payment != 0.0 && deposit != 0.0) faults |= FaultBothAmounts;
    return faults;
}

// Meant for amounts IsUsableAmount has refused: whatever is neither NaN nor infinite is worded as
// negative, so -12.5 ends in "(-12.50)".
void DescribeAmount(const char* which, double value, char* out, std::size_t size) {
    if (std::isnan(value)) snprintf(out, size, "the %s is not a number", which);
    else if (std::isinf(value)) snprintf(out, size, "the %s is infinite", which);
    else snprintf(out, size, "the %s is negative (%.2f)", which, value);
}

}  // namespace

// The two outputs are written on success only. Reading stops at the first byte that is no digit,
// so a short text is not read past its zero.
bool IsStoredDay(const char* dateText, std::uint16_t& yearValue, std::uint16_t& dayOfYearValue) {
    for (int i = 0; i < 8; ++i) {
        if (dateText[i] < '0' || dateText[i] > '9') return false;
    }
    if (dateText[8] != 0) return false;
    // The day as the register would have it typed in YY/MM/DD; the century comes back from
    // the date rules, so a year they would not store reads back as another text.
    const char typed[9] = {dateText[2], dateText[3], '/', dateText[4], dateText[5], '/', dateText[6], dateText[7], 0};
    DateConverter converter;
    converter.SetDateFormat(DateFormatYearMonthDay);
    // Without the century, 18240315 and 20240315 are both typed as "24/03/15"; that reads back as
    // one text, so the comparison refuses at least one of them.
    if (!converter.ParseDate(typed) || std::memcmp(converter.dateText, dateText, 8) != 0) return false;
    yearValue = static_cast<std::uint16_t>(converter.year);
    dayOfYearValue = static_cast<std::uint16_t>(converter.dayOfYear);
    return true;
}

std::uint32_t FindRecordFaults(const TransactionRecord& record) {
    std::uint32_t faults = 0;
    // A mark byte of 0 is an entry without a mark and no fault.
    if (record.mark[0] != 0 && !record.IsReconciled()) faults |= FaultMark;
    if (record.markEnd[0] != 0) faults |= FaultMarkUnterminated;
    faults |= DateFaults(record.dateText, IsTerminated(record.dateText), record.Year(), record.DayOfYear());
    faults |= NumberFaults(record);
    if (!IsTerminated(record.description)) faults |= FaultDescriptionUnterminated;
    return faults | AmountFaults(record);
}

void DescribeRecordFault(std::uint32_t fault, const TransactionRecord& record, char* out, std::size_t size) {
    char text[sizeof record.numberText];
    switch (fault) {
    case FaultMark: snprintf(out, size, "the mark is byte 0x%02X, not R or 0", record.mark[0]); break;
    case FaultMarkUnterminated: snprintf(out, size, "the mark text has no terminator (byte 1 is 0x%02X)", record.markEnd[0]); break;
    case FaultDateUnterminated: snprintf(out, size, "the date text has no terminator"); break;
    // %.8s stops after eight bytes, as the text may have no terminator.
    case FaultDateNotADay: snprintf(out, size, "the date text \"%.8s\" is not a valid day", record.dateText); break;
    case FaultDateFieldsDisagree:
        snprintf(out, size, "the date text \"%.8s\" does not match its year %u and day of year %u", record.dateText,
                 record.Year(), record.DayOfYear());
        break;
    case FaultNumberUnterminated: snprintf(out, size, "the number text has no terminator"); break;
    case FaultNumberMismatch:
        // Copied out first, since numberText itself may lack its zero and %s would run on.
        record.GetNumberText(text, sizeof text);
        snprintf(out, size, "the number %u does not match its text \"%s\"", record.Number(), text);
        break;
    case FaultDescriptionUnterminated: snprintf(out, size, "the description has no terminator"); break;
    case FaultBothAmounts:
        snprintf(out, size, "both amounts are nonzero (payment %.2f, deposit %.2f)", record.Payment(), record.Deposit());
        break;
    case FaultPaymentUnusable: DescribeAmount("payment", record.Payment(), out, size); break;
    case FaultDepositUnusable: DescribeAmount("deposit", record.Deposit(), out, size); break;
    // Zero, or several bits at once, matches no case and gives an empty text.
    default:
        if (size > 0) out[0] = 0;
        break;
    }
}

std::uint32_t FindHeaderFaults(const ACCOUNTDATA& header) {
    std::uint32_t faults = 0;
    const unsigned char* name = header.bytes + ACCOUNTDATA::kAccountNameOffset;
    if (!std::memchr(name, 0, ACCOUNTDATA::kAccountNameSize)) faults |= HeaderFaultNameUnterminated;
    char date[ACCOUNTDATA::kStatementDateSize];
    std::memcpy(date, header.bytes + ACCOUNTDATA::kStatementDateOffset, sizeof date);
    std::uint16_t year = 0;
    std::uint16_t day = 0;
    // Year and day are compared only for a valid date, as they are still 0 otherwise. An empty
    // statement date is a fault here, while an undated transaction passes.
    if (!IsStoredDay(date, year, day)) faults |= HeaderFaultStatementDate;
    else if (year != header.StatementYear() || day != header.StatementDayOfYear()) faults |= HeaderFaultStatementDateFields;
    // A negative balance passes; only NaN and the infinities are refused.
    if (!std::isfinite(header.StatementBalance())) faults |= HeaderFaultStatementBalance;
    return faults;
}

void DescribeHeaderFault(std::uint32_t fault, char* out, std::size_t size) {
    switch (fault) {
    case HeaderFaultNameUnterminated: snprintf(out, size, "the account name has no terminator"); break;
    case HeaderFaultStatementDate: snprintf(out, size, "the statement date is not a valid day"); break;
    case HeaderFaultStatementDateFields:
        snprintf(out, size, "the statement date does not match its year and day of year");
        break;
    case HeaderFaultStatementBalance: snprintf(out, size, "the statement balance is not a finite number"); break;
    default:
        if (size > 0) out[0] = 0;
        break;
    }
}
