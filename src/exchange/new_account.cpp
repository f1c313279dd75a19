/*
 * Turns what was read from a bank file into an account in memory and then into the bytes of an
 * account file. BuildNewAccount sorts pointers to the entries, settles the opening balance and its
 * date, fills the header from them and appends the records to the list. AccountFileBytes copies
 * the header and list as they stand, so it belongs after a build that returned true. The helpers
 * convert between cents, date texts, day numbers and record fields.
 */
#include "exchange/new_account.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "exchange/bank_reading.h"
#include "exchange/merge_incoming.h"
#include "ledger/amounts.h"
#include "storage/format/account_file.h"

namespace {

// Setting bit 0x20 on both sides compares letters without case, so "Opening Balance" matches. Both
// texts have to end together: one with anything more behind it is no match.
bool IsOpeningText(const char* description) {
    const char* expected = kOpeningBalanceText;
    for (; *description && *expected; ++description, ++expected) {
        if ((*description | 0x20) != (*expected | 0x20)) return false;
    }
    return *description == 0 && *expected == 0;
}

std::int32_t DayOf(const IncomingEntry& entry) { return IncomingDayNumber(entry.year, entry.dayOfYear); }

// The sign picks the field and the record gets a positive amount: -1250 cents become a payment of
// 12.50. Zero touches neither field.
void SetAmount(TransactionRecord& record, std::int64_t cents) {
    if (cents > 0) record.SetDeposit(static_cast<double>(cents) / 100.0);
    if (cents < 0) record.SetPayment(static_cast<double>(-cents) / 100.0);
}

// date needs eight digits, which are taken apart unchecked: "20240301" gives 2024, 3 and 1.
// SetEntryDay judges the day, and the record is written only when it accepts.
bool SetRecordDate(TransactionRecord& record, const char* date) {
    IncomingEntry day{};
    const int year = (date[0] - '0') * 1000 + (date[1] - '0') * 100 + (date[2] - '0') * 10 + (date[3] - '0');
    const int month = (date[4] - '0') * 10 + (date[5] - '0');
    const int dayOfMonth = (date[6] - '0') * 10 + (date[7] - '0');
    if (SetEntryDay(year, month, dayOfMonth, day) != DateOk) return false;
    record.SetDate(day.date, day.year, day.dayOfYear);
    return true;
}

// The day before an entry's date, the earliest day the register holds at the least.
void DayBefore(const IncomingEntry& entry, char (&out)[9]) {
    const std::int32_t number = DayOf(entry);
    int year, month, day;
    // The day number carries over month and year ends: 1 March 2024 gives 29 February. Day number
    // 0 stays itself.
    DayFromNumber(number > 0 ? number - 1 : 0, year, month, day);
    IncomingEntry before{};
    SetEntryDay(year, month, day, before);
    std::memcpy(out, before.date, sizeof out);
}

}  // namespace

// Whenever this returns false the list is empty, but summary and header may be partly filled.
bool BuildNewAccount(const BankReadResult& read, const char* ansiName, ACCOUNTDATA& header, TransactionList& list,
                     NewAccountSummary& summary, char* error, std::size_t errorSize) {
    list.Clear();
    summary = NewAccountSummary{};
    const std::size_t count = read.entries.Size();
    if (count == 0 && !read.hasOpeningBalance) {
        snprintf(error, errorSize, "the file holds no entry to make an account from");
        return false;
    }
    // Only pointers are sorted, as read is const; the spare slot keeps the array non-empty for a
    // file with a balance and no entry.
    std::unique_ptr<const IncomingEntry*[]> order(new (std::nothrow) const IncomingEntry*[count + 1]);
    if (!order) {
        snprintf(error, errorSize, "not enough memory");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) order[i] = &read.entries[i];
    SortIncomingForRegister(order.get(), count);
    std::size_t first = 0;
    // The opening balance: an entry that is one (the program's own export), the balance
    // the file gives, or 0.00 on the day before the first entry.
    if (count > 0 && IsOpeningText(order[0]->description)) {
        // A payment counts negative: one of 500.00 gives -50000. Starting at 1 keeps this entry
        // from being added again below.
        summary.openingCents = order[0]->depositCents - order[0]->paymentCents;
        std::memcpy(summary.openingDate, order[0]->date, sizeof summary.openingDate);
        summary.openingFromFile = true;
        first = 1;
    } else {
        summary.openingFromFile = read.hasOpeningBalance;
        summary.openingCents = read.hasOpeningBalance ? read.openingBalanceCents : 0;
        if (read.hasOpeningBalance && read.openingBalanceDate[0]) {
            std::memcpy(summary.openingDate, read.openingBalanceDate, sizeof summary.openingDate);
        } else if (count > 0) {
            DayBefore(*order[0], summary.openingDate);
        } else {
            snprintf(error, errorSize, "the file holds no entry to make an account from");
            return false;
        }
    }
    const double opening = static_cast<double>(summary.openingCents) / 100.0;
    if (opening < kOpeningAmountLowest || opening > kOpeningAmountHighest) {
        snprintf(error, errorSize, "the opening balance %.2f is beyond what a new account takes (-9,999,999.99 to 999,999.99)",
                 opening);
        return false;
    }
    // The header as the program writes it when an account is created.
    header = ACCOUNTDATA{};
    header.SetFileType();
    header.SetAccountName(ansiName);
    header.SetStatementBalance(opening);
    header.SetStatementDate(summary.openingDate);
    TransactionNode* node = list.Append();
    if (!node || !SetRecordDate(*node->record, summary.openingDate)) {
        list.Clear();
        snprintf(error, errorSize, node ? "the opening balance has no valid date" : "not enough memory");
        return false;
    }
    // Both values are there only because SetRecordDate has just put them into the record.
    header.SetStatementYear(node->record->Year());
    header.SetStatementDayOfYear(node->record->DayOfYear());
    node->record->SetMark(TransactionRecord::kReconciledMark);
    node->record->SetDescription(kOpeningBalanceText);
    SetAmount(*node->record, summary.openingCents);
    for (std::size_t i = first; i < count; ++i) {
        const IncomingEntry& entry = *order[i];
        node = list.Append();
        if (!node) {
            list.Clear();
            snprintf(error, errorSize, "not enough memory");
            return false;
        }
        TransactionRecord& record = *node->record;
        RecordFromIncoming(entry, record);
        // RecordFromIncoming leaves the record without a mark, so this has to come after it.
        if (entry.cleared) record.SetMark(TransactionRecord::kReconciledMark);
        ++summary.entries;
    }
    return true;
}

bool AccountFileBytes(const ACCOUNTDATA& header, const TransactionList& list, unsigned char*& bytes,
                      std::size_t& size) {
    // The records are counted first, as the buffer is allocated once at its full size; an empty
    // list gives the header alone.
    std::size_t records = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) ++records;
    size = kAccountHeaderSize + records * kAccountRecordSize;
    bytes = static_cast<unsigned char*>(std::malloc(size));
    if (!bytes) return false;
    std::memcpy(bytes, header.bytes, kAccountHeaderSize);
    unsigned char* at = bytes + kAccountHeaderSize;
    for (const TransactionNode* node = list.head; node; node = node->next, at += kAccountRecordSize) {
        std::memcpy(at, node->record->Bytes(), kAccountRecordSize);
    }
    return true;
}
