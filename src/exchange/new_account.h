#pragma once
#include <cstddef>
#include <cstdint>

#include "exchange/bank_file.h"
#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"

// A new account made from a bank file's entries, as the program would have it after the
// account's creation and the typing of every entry: the header, the reconciled
// "OPENING BALANCE" entry, then the entries in register order.

// The opening entry's text, the one the program gives the first entry of a new account.
inline constexpr const char kOpeningBalanceText[] = "OPENING BALANCE";

struct NewAccountSummary {
    std::int64_t openingCents = 0;
    char openingDate[9] = {};         // "YYYYMMDD"
    bool openingFromFile = false;     // the file gave the balance (else 0.00)
    std::size_t entries = 0;          // entries after the opening one
};

// Fills header and list (emptied first). The name is Windows-1252 and cut to the header's
// 88 characters. An incoming entry that is itself an opening balance (its text
// "OPENING BALANCE", as the program's own exports write it, at the earliest date) becomes
// the opening entry instead of an entry of its own. False, with error written, when there
// is nothing to make an account from or the opening balance is beyond what the program
// accepts for a new account.
bool BuildNewAccount(const BankReadResult& read, const char* ansiName, ACCOUNTDATA& header, TransactionList& list,
                     NewAccountSummary& summary, char* error, std::size_t errorSize);

// The account file's bytes: the header, then every record of the list. The buffer comes
// from malloc (the caller frees it); false when memory cannot be had.
bool AccountFileBytes(const ACCOUNTDATA& header, const TransactionList& list, unsigned char*& bytes,
                      std::size_t& size);
