/*
 * Puts one input through ReadBankFile and traps at the first broken rule, so that a fuzzer sees a
 * wrong result just as it sees a crash. The status, the unreadable items and the entries are
 * checked first, for a refused reading too. An accepted reading goes on to be matched against
 * itself, then built into an account, turned into file bytes and read back from memory.
 */
#pragma once
// What every reading of a bank file must give, whatever its bytes: entries the register
// can hold, problems with a line inside the file and a reason, and a new account made of
// the entries that the program's own reading takes back with every record sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "account_memory.h"
#include "exchange/bank_file.h"
#include "exchange/match_incoming.h"
#include "exchange/new_account.h"
#include "exchange/record_rules.h"
#include "storage/format/account_file.h"

// A trap, unlike assert, stays in force when NDEBUG is defined.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

inline bool Terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

inline void CheckReading(const uint8_t* data, size_t size, BankFormat format, const char* account) {
    std::unique_ptr<BankReadResult> result(new BankReadResult);
    BankReadOptions options;
    options.format = format;
    options.account = account;
    const bool ok = ReadBankFile(data, size, options, *result);
    Require(ok == (result->status == BankReadOk));
    Require(ok || result->entries.Size() == 0);
    // The count may exceed the list, so the list need not hold every unreadable item.
    Require(result->unreadableCount >= result->unreadable.Size());
    Require(result->statementCount <= kStatementLimit);
    // An upper bound for line numbers, not an exact count: CR and LF each add one, so "a\r\nb"
    // gives 3.
    std::size_t lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
    for (const UnreadableItem& item : result->unreadable) {
        Require(item.line <= lines && Terminated(item.reason, sizeof item.reason) && item.reason[0] != 0);
    }
    for (const IncomingEntry& entry : result->entries) {
        Require(Terminated(entry.date, sizeof entry.date) && std::strlen(entry.date) == 8);
        Require(entry.year >= 1980 && entry.year <= 2079 && entry.dayOfYear >= 1 && entry.dayOfYear <= 366);
        Require(Terminated(entry.number, sizeof entry.number));
        for (const char* c = entry.number; *c; ++c) Require(*c >= '0' && *c <= '9');
        Require(Terminated(entry.description, sizeof entry.description));
        for (const char* c = entry.description; *c; ++c) Require(static_cast<unsigned char>(*c) >= 0x20);
        Require(entry.paymentCents >= 0 && entry.depositCents >= 0);
        // Both amounts may be zero; only a payment and a deposit together are refused.
        Require(entry.paymentCents == 0 || entry.depositCents == 0);
        Require(entry.paymentCents <= kIncomingAmountLimitCents && entry.depositCents <= kIncomingAmountLimitCents);
        Require(entry.line >= 1 && entry.line <= lines);
    }
    if (!ok) return;
    // The entries match themselves, every one.
    const std::size_t count = result->entries.Size();
    // The extra place keeps the capacity above zero when an accepted file has no entries.
    BoundedList<MatchKey> keys(count + 1);
    for (const IncomingEntry& entry : result->entries) {
        MatchKey key;
        MatchKeyFromIncoming(entry, key);
        Require(keys.Push(key));
    }
    MatchResult matched(count + 1);
    Require(MatchIncoming(keys.begin(), count, keys.begin(), count, matched));
    // Equal entries must pair off one to one: two identical keys on each side have to give two
    // matches, with none left over as new.
    Require(matched.newCount == 0 && matched.matchedCount == count);
    // And they make an account the program reads back, every record sound.
    std::unique_ptr<ACCOUNTDATA> header(new ACCOUNTDATA);
    std::unique_ptr<TransactionList> list(new TransactionList);
    NewAccountSummary summary;
    char error[256];
    // A refusal to build the account is an allowed outcome, so it ends the check without a trap.
    if (!BuildNewAccount(*result, "Fuzz", *header, *list, summary, error, sizeof error)) return;
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    Require(AccountFileBytes(*header, *list, bytes, length));
    std::unique_ptr<ACCOUNTDATA> back(new ACCOUNTDATA);
    std::unique_ptr<TransactionList> backList(new TransactionList);
    Require(ReadAccountMemory(bytes, length, *back, *backList) == AccountRead);
    // The buffer from AccountFileBytes belongs to the caller and is released with free, not
    // delete.
    std::free(bytes);
    Require(FindHeaderFaults(*back) == HeaderFaultNone);
    std::size_t records = 0;
    for (const TransactionNode* node = backList->head; node; node = node->next, ++records) {
        Require(FindRecordFaults(*node->record) == FaultNone);
    }
    // The account holds one record beyond those the summary counts: 3 entries must read back as 4
    // records.
    Require(records == summary.entries + 1);
}
