#pragma once
// Small builders shared by the ledger tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

// One entry of a test list; the label goes into the description so that tests can
// follow a record as it moves between nodes.
struct TestEntry {
    const char* label;
    const char* date = "";      // typed in MM/DD/YY, empty for an undated entry
    const char* number = "";
    char mark = 0;
    double payment = 0.0;
    double deposit = 0.0;
};

inline void FillRecord(TransactionRecord& record, const TestEntry& entry) {
    record.SetMark(entry.mark);
    if (entry.date[0] != 0) {
        DateConverter converter;
        if (!converter.ParseDate(entry.date)) {
            ADD_FAILURE() << "test entry " << entry.label << " has an invalid date " << entry.date;
            return;
        }
        record.SetDate(converter.dateText, static_cast<std::uint16_t>(converter.year),
                       static_cast<std::uint16_t>(converter.dayOfYear));
    }
    record.SetNumberText(entry.number);
    record.SetDescription(entry.label);
    record.SetPayment(entry.payment);
    record.SetDeposit(entry.deposit);
}

inline void BuildList(TransactionList& list, const std::vector<TestEntry>& entries) {
    for (const TestEntry& entry : entries) FillRecord(*list.Append()->record, entry);
}

inline TransactionNode* NodeAt(const TransactionList& list, int index) {
    TransactionNode* node = list.head;
    for (int i = 0; i < index && node; ++i) node = node->next;
    return node;
}

inline int IndexOf(const TransactionList& list, const TransactionNode* wanted) {
    int index = 0;
    for (TransactionNode* node = list.head; node; node = node->next, ++index) {
        if (node == wanted) return index;
    }
    return -1;
}

// The labels from head to tail, joined by spaces.
inline std::string Labels(const TransactionList& list) {
    std::string out;
    for (TransactionNode* node = list.head; node; node = node->next) {
        char label[90];
        node->record->GetDescription(label, sizeof label);
        if (!out.empty()) out += ' ';
        out += label;
    }
    return out;
}

// The labels from tail to head, so that tests see the prev links as well.
inline std::string LabelsBackward(const TransactionList& list) {
    std::string out;
    for (TransactionNode* node = list.tail; node; node = node->prev) {
        char label[90];
        node->record->GetDescription(label, sizeof label);
        if (!out.empty()) out.insert(0, 1, ' ');
        out.insert(0, label);
    }
    return out;
}
