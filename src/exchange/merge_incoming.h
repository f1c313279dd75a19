#pragma once
#include <cstddef>

#include "exchange/bank_file.h"
#include "exchange/bounded_list.h"
#include "exchange/incoming_entry.h"
#include "ledger/transaction_list.h"
#include "ledger/transaction_record.h"

// Bringing a bank file's entries into an open account: the ones the account does not
// hold yet become records in the register's order, and those records are put each in
// its date place in one pass over the account's list.

// Register order of incoming entries: by day, and among the numbered entries of one day
// by number, the others keeping their places in the file, as the register keeps them.
void SortIncomingForRegister(const IncomingEntry** entries, std::size_t count);

// The record an incoming entry becomes: its date, check number, description and amount,
// without a mark (an entry brought into an open account is not reconciled yet).
void RecordFromIncoming(const IncomingEntry& entry, TransactionRecord& record);

// What a bank file brings that an account lacks.
struct IncomingSelection {
    BoundedList<TransactionRecord> records{kIncomingEntryLimit};  // the new entries, in register order
    std::size_t matchedCount = 0;                                  // entries the account holds already
};

// Matches every entry read against the list's entries (match_incoming.h) and fills
// selection with the records of those that matched none. False when memory cannot be had.
bool SelectNewEntries(const TransactionList& list, const BankReadResult& read, IncomingSelection& selection);

// Puts count records (in register order) into list, each where the register's own sort
// takes an entry typed at the end of the list, one after the other: behind the entries
// of its day that the list holds, but in front of those with a higher check number at
// the day's end where both have one, and never in front of an entry without a date
// (those that end the list, such as the blank entry the register offers for typing,
// stay at its end). One walk over the list. inserted receives the node of each record,
// in the same order. False, with the list as it was, when memory cannot be had.
bool MergeRecords(TransactionList& list, const TransactionRecord* records, std::size_t count,
                  TransactionNode** inserted);

// Takes the nodes a merge inserted out of list again.
void RemoveMerged(TransactionList& list, TransactionNode* const* inserted, std::size_t count);
