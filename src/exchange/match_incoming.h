#pragma once
#include <cstddef>
#include <cstdint>

#include "exchange/bounded_list.h"
#include "exchange/incoming_entry.h"
#include "ledger/transaction_list.h"

// Telling which incoming entries an account already holds. An incoming entry is the
// same as an existing one when both are payments or both deposits of the same amount to
// the cent, their dates are at most kMatchDayWindow days apart, and their check numbers
// agree where both have one. Each existing entry stands for at most one incoming entry,
// the nearest in date first, so that importing a file twice adds nothing, an overlapping
// download adds only what is new, and two identical incoming entries are both added when
// the account holds neither. It sorts; it never compares every pair.

constexpr std::int32_t kMatchDayWindow = 7;
constexpr std::uint32_t kNoMatch = 0xFFFFFFFFu;

// An account's entry reduced to what matching looks at.
struct MatchKey {
    bool dated;              // an entry without a date matches nothing
    std::int32_t day;        // IncomingDayNumber of its date
    std::int64_t cents;      // deposit minus payment
    char number[5];          // check number text, empty when none
};

struct MatchResult {
    // For each incoming entry, the index of the existing entry it matched, or kNoMatch.
    BoundedList<std::uint32_t> matchedExisting{0};
    std::size_t newCount = 0;       // incoming entries that matched nothing
    std::size_t matchedCount = 0;
    explicit MatchResult(std::size_t incomingLimit) : matchedExisting(incomingLimit) {}
};

// Fills keys from every entry of the list, in list order, so that an index in a
// MatchResult counts the list's entries from its head.
// False when memory cannot be had.
bool MatchKeysFromList(const TransactionList& list, BoundedList<MatchKey>& keys);
void MatchKeyFromIncoming(const IncomingEntry& entry, MatchKey& key);

// Matches every incoming key against the existing ones. False when memory cannot be had
// (the result is then empty).
bool MatchIncoming(const MatchKey* existing, std::size_t existingCount, const MatchKey* incoming,
                   std::size_t incomingCount, MatchResult& result);
