/*
 * Prepares ledger entries for export as fixed-size texts, and tests whether a list can be exported
 * at all. MakeExportEntry fills a caller's ExportEntry from one node, passing money values through
 * ExportMoneyText so that they share one format. CheckExportable walks the list separately and
 * stops at the first entry that fails. A filled entry points at the node's record, so it must not
 * outlive that record.
 */
#include "exchange/export_entries.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ledger/amounts.h"
#include "exchange/record_rules.h"

void ExportMoneyText(double value, char* out, std::size_t size) {
    const double rounded = RoundToCents(value);
    // Below a trillion the cents are exact in a 64-bit integer and "%.2f" of the rounded
    // value is those digits: written by hand, as a long export is mostly these numbers.
    if (!(rounded > -1e12 && rounded < 1e12) || size < 18) {
        // The negated range test also brings a NaN here, as its comparisons come out false.
        snprintf(out, size, "%.2f", rounded);
        return;
    }
    long long cents = std::llround(rounded * 100.0);
    char digits[20];
    std::size_t count = 0;
    const bool negative = cents < 0;
    if (negative) cents = -cents;
    // Digits are collected lowest first, and count < 3 forces a digit before the point: -0.05 is 5
    // cents, stored as 5, 0, 0 and written as -0.05.
    do {
        digits[count++] = static_cast<char>('0' + cents % 10);
        cents /= 10;
    } while (cents > 0 || count < 3);
    std::size_t at = 0;
    if (negative) out[at++] = '-';
    while (count > 2) out[at++] = digits[--count];
    out[at++] = '.';
    out[at++] = digits[1];
    out[at++] = digits[0];
    out[at] = 0;
}

namespace {

void OptionalMoneyText(double value, char* out, std::size_t size) {
    // The unrounded value is tested, so an amount that merely rounds to zero still gets a text.
    if (value == 0.0) out[0] = 0;
    else ExportMoneyText(value, out, size);
}

}  // namespace

void MakeExportEntry(const TransactionNode& node, std::uint64_t index, ExportEntry& entry) {
    const TransactionRecord& record = *node.record;
    entry.index = index;
    entry.record = &record;
    record.GetDateText(entry.date, sizeof entry.date);
    entry.dated = entry.date[0] != 0;
    record.GetNumberText(entry.number, sizeof entry.number);
    entry.descriptionLength = record.GetDescription(entry.description, sizeof entry.description);
    entry.cleared = record.IsReconciled();
    OptionalMoneyText(record.Payment(), entry.payment, sizeof entry.payment);
    OptionalMoneyText(record.Deposit(), entry.deposit, sizeof entry.deposit);
    entry.signedAmount = RoundToCents(record.Amount());
    ExportMoneyText(entry.signedAmount, entry.amount, sizeof entry.amount);
    ExportMoneyText(node.balance, entry.balance, sizeof entry.balance);
}

bool CheckExportable(const TransactionList& list, bool needsDates, char* error, std::size_t errorSize) {
    std::uint64_t index = 0;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        const TransactionRecord& record = *node->record;
        // Skipped records still advance index, so the reported number is the entry's place in the
        // list.
        if (record.HoldsNoTransaction()) continue;
        const std::uint32_t stops = FindRecordFaults(record) & kFaultsThatStopExport;
        if (stops != 0) {
            char fault[160];
            // stops & (~stops + 1) keeps the lowest set bit, so one fault is described even when
            // several are present: 12 gives 4.
            DescribeRecordFault(stops & (~stops + 1), record, fault, sizeof fault);
            snprintf(error, errorSize, "entry %" PRIu64 ": %s", index + 1, fault);
            return false;
        }
        if (needsDates && record.dateText[0] == 0) {
            snprintf(error, errorSize, "entry %" PRIu64 " has no date, and this format needs one for every entry",
                     index + 1);
            return false;
        }
    }
    return true;
}
