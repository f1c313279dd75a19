/*
 * Checks a list for entries that cannot be exported and turns single entries into the texts and
 * rounded amounts an export needs. CheckExportable stops at the first obstacle and words the
 * error; MakeExportEntry makes no such check itself. The balance is taken from the node, so
 * balances must be computed before entries are made.
 */
#include "tool/export_entries.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ledger/amounts.h"
#include "tool/record_rules.h"

// The reconciled mark is not looked at, so a cleared record with nothing else in it is still
// blank.
bool IsBlankRecord(const TransactionRecord& record) {
    return record.dateText[0] == 0 && record.numberText[0] == 0 && record.description[0] == 0 &&
           record.Payment() == 0.0 && record.Deposit() == 0.0;
}

void MoneyText(double value, char* out, std::size_t size) { snprintf(out, size, "%.2f", RoundToCents(value)); }

namespace {

// Only an exact zero gives an empty text; 0.004 still gives "0.00".
void OptionalMoneyText(double value, char* out, std::size_t size) {
    if (value == 0.0) out[0] = 0;
    else MoneyText(value, out, size);
}

}  // namespace

void MakeExportEntry(const TransactionNode& node, std::uint64_t index, ExportEntry& entry) {
    const TransactionRecord& record = *node.record;
    entry.index = index;
    // The entry points at the node's own record, so it must not outlive it.
    entry.record = &record;
    record.GetDateText(entry.date, sizeof entry.date);
    entry.dated = entry.date[0] != 0;
    record.GetNumberText(entry.number, sizeof entry.number);
    entry.descriptionLength = record.GetDescription(entry.description, sizeof entry.description);
    entry.cleared = record.IsReconciled();
    OptionalMoneyText(record.Payment(), entry.payment, sizeof entry.payment);
    OptionalMoneyText(record.Deposit(), entry.deposit, sizeof entry.deposit);
    entry.signedAmount = RoundToCents(record.Amount());
    MoneyText(entry.signedAmount, entry.amount, sizeof entry.amount);
    MoneyText(node.balance, entry.balance, sizeof entry.balance);
}

bool CheckExportable(const TransactionList& list, bool needsDates, char* error, std::size_t errorSize) {
    std::uint64_t index = 0;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        const TransactionRecord& record = *node->record;
        // A blank record passes even when the format needs dates.
        if (IsBlankRecord(record)) continue;
        const std::uint32_t stops = FindRecordFaults(record) & kFaultsThatStopExport;
        if (stops != 0) {
            char fault[160];
            // Picks the lowest set bit, so one fault is described: 12 (binary 1100) gives 4
            // (0100).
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
