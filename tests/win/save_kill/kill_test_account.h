#pragma once
// The account of the save that is killed: the version on disk before the save, and the
// one edit the save writes. The kill test and its helper program build it the same way.
#include <cstdio>

#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"

namespace kill_test {

constexpr int kEntries = 100000;
constexpr int kEditedEntry = 61234;

// The account as its file holds it before the save.
inline bool MakeAccount(TransactionList& list, ACCOUNTDATA& header) {
    list.Clear();
    header = ACCOUNTDATA{};
    header.SetFileType();
    header.SetAccountName("KILLED WHILE SAVING");
    header.SetStatementBalance(500.0);
    header.SetStatementDate("20040101");
    header.SetStatementYear(2004);
    header.SetStatementDayOfYear(1);
    for (int index = 0; index < kEntries; ++index) {
        TransactionNode* node = list.Append();
        if (!node) return false;
        TransactionRecord& record = *node->record;
        const int year = 2004 + index / 20000;
        const int day = 1 + (index / 60) % 334;
        char date[9];
        snprintf(date, sizeof date, "%04d%02d%02d", year, 1 + (day - 1) / 28 % 12, 1 + (day - 1) % 28);
        record.SetDate(date, static_cast<uint16_t>(year), static_cast<uint16_t>(day));
        char description[40];
        snprintf(description, sizeof description, "ENTRY %d", index);
        record.SetDescription(description);
        record.SetPayment(0.25 * (index % 400 + 1));
        if (index < kEntries / 2) record.SetMark(TransactionRecord::kReconciledMark);
    }
    return true;
}

// The edit that the save writes: one entry's description and amount. Its date stays,
// so the entry keeps its place. Returns the edited entry.
inline TransactionNode* Edit(TransactionList& list) {
    TransactionNode* node = list.head;
    for (int index = 0; node && index < kEditedEntry; ++index) node = node->next;
    if (!node) return nullptr;
    node->record->SetDescription("EDITED BEFORE THE SAVE WAS KILLED");
    node->record->SetPayment(987.65);
    return node;
}

}  // namespace kill_test
