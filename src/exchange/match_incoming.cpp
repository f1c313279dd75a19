/*
 * Pairs incoming entries with existing ones of the same amount and a nearby date by sorting both
 * sides. MatchIncoming copies the usable keys into Items and runs MatchPass twice: first on groups
 * with the same amount and check number, then on amount alone for whatever is still free.
 * MatchPass walks the groups of both sides in step, and MatchGroup pairs within one group through
 * Candidates. result.matchedExisting and the taken flags carry the first pass's outcome into the
 * second.
 */
#include "exchange/match_incoming.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct Item {
    std::int64_t cents;
    std::int32_t day;
    std::uint32_t index;   // in the caller's array
    char number[5];
};

// The index as last key makes the order total, so entries alike in amount and day keep the
// caller's order although std::sort is not stable.
bool ByAmountThenDay(const Item& a, const Item& b) {
    if (a.cents != b.cents) return a.cents < b.cents;
    if (a.day != b.day) return a.day < b.day;
    return a.index < b.index;
}

int CompareNumbers(const Item& a, const Item& b) { return std::strcmp(a.number, b.number); }

// Number comes before day so that a group with one amount and number is contiguous and in day
// order inside, as Candidates needs.
bool ByAmountNumberDay(const Item& a, const Item& b) {
    if (a.cents != b.cents) return a.cents < b.cents;
    const int numbers = CompareNumbers(a, b);
    if (numbers != 0) return numbers < 0;
    if (a.day != b.day) return a.day < b.day;
    return a.index < b.index;
}

bool NumbersAgree(const Item& a, const Item& b) { return !a.number[0] || !b.number[0] || CompareNumbers(a, b) == 0; }

// The existing entries of one group, in day order, with the unmatched ones found fast:
// next[k] leads to the first unmatched entry at or after k (links shortened as they are
// followed), so that no matched entry is looked at twice.
class Candidates {
public:
    // next must have count + 1 slots: the last one points to itself and ends the search when
    // nothing is left.
    Candidates(const Item* items, std::uint32_t* next, std::size_t count) : items_(items), next_(next), count_(count) {
        for (std::size_t k = 0; k <= count; ++k) next_[k] = static_cast<std::uint32_t>(k);
    }
    // The first unmatched entry on day whose number agrees with incoming, or count.
    std::size_t Find(std::int32_t day, const Item& incoming) {
        const Item* at = std::lower_bound(items_, items_ + count_, day,
                                          [](const Item& item, std::int32_t d) { return item.day < d; });
        // Unmatched can return count, so that is tested before items_[k] is read. An entry passed
        // over for its number stays available.
        for (std::size_t k = Unmatched(static_cast<std::size_t>(at - items_)); k < count_ && items_[k].day == day;
             k = Unmatched(k + 1)) {
            if (NumbersAgree(items_[k], incoming)) return k;
        }
        return count_;
    }
    void Take(std::size_t k) { next_[k] = static_cast<std::uint32_t>(k + 1); }
    std::size_t Count() const { return count_; }

private:
    // Follows links to the first free slot, then points the whole path straight at it. With three
    // entries, taking 0 and then 1 leaves links 1, 2, 2, 3; Unmatched(0) returns 2 and sets the
    // first link to 2.
    std::size_t Unmatched(std::size_t k) {
        std::size_t root = k;
        while (next_[root] != root) root = next_[root];
        while (next_[k] != root) {
            const std::size_t following = next_[k];
            next_[k] = static_cast<std::uint32_t>(root);
            k = following;
        }
        return root;
    }

    const Item* items_;
    std::uint32_t* next_;
    std::size_t count_;
};

// Matches one group of incoming entries (in day order) against its existing entries,
// the nearest dates first: every pair a day apart before any pair two days apart.
void MatchGroup(const Item* incoming, std::size_t incomingCount, const Item* existing, std::size_t existingCount,
                std::uint32_t* next, MatchResult& result, bool* existingTaken) {
    Candidates candidates(existing, next, existingCount);
    // Distance is the outer loop so that a near pair is not lost to an earlier incoming entry:
    // with incoming days 10 and 12 and one existing entry on day 12, day 12 wins at distance 0.
    for (std::int32_t distance = 0; distance <= kMatchDayWindow; ++distance) {
        for (std::size_t i = 0; i < incomingCount; ++i) {
            std::uint32_t& match = result.matchedExisting[incoming[i].index];
            if (match != kNoMatch) continue;
            std::size_t k = candidates.Find(incoming[i].day - distance, incoming[i]);
            // At equal distance the earlier day wins: for day 100, an entry on 98 is taken before
            // one on 102. At distance 0 both searches would be the same.
            if (k == existingCount && distance > 0) k = candidates.Find(incoming[i].day + distance, incoming[i]);
            if (k == existingCount) continue;
            candidates.Take(k);
            match = existing[k].index;
            existingTaken[existing[k].index] = true;
        }
    }
}

using GroupOrder = bool (*)(const Item&, const Item&);

bool SameGroup(const Item& a, const Item& b, bool byNumber) {
    return a.cents == b.cents && (!byNumber || CompareNumbers(a, b) == 0);
}

// One pass over the groups both sides share (same amount, and with byNumber the same
// check number as well).
void MatchPass(Item* incoming, std::size_t incomingCount, Item* existing, std::size_t existingCount, bool byNumber,
               std::uint32_t* next, MatchResult& result, bool* existingTaken) {
    const GroupOrder order = byNumber ? ByAmountNumberDay : ByAmountThenDay;
    std::sort(incoming, incoming + incomingCount, order);
    std::sort(existing, existing + existingCount, order);
    std::size_t e = 0;
    for (std::size_t i = 0; i < incomingCount;) {
        std::size_t iEnd = i + 1;
        while (iEnd < incomingCount && SameGroup(incoming[i], incoming[iEnd], byNumber)) ++iEnd;
        // The existing group of the same key, if any.
        while (e < existingCount && order(existing[e], incoming[i]) && !SameGroup(existing[e], incoming[i], byNumber)) {
            // order also compares days, so an existing entry of this group dated before
            // incoming[i] sorts ahead of it; without the SameGroup test it would be skipped here.
            ++e;
        }
        std::size_t eEnd = e;
        while (eEnd < existingCount && SameGroup(existing[eEnd], incoming[i], byNumber)) ++eEnd;
        if (eEnd > e) MatchGroup(incoming + i, iEnd - i, existing + e, eEnd - e, next, result, existingTaken);
        e = eEnd > e ? eEnd : e;
        i = iEnd;
    }
}

Item MakeItem(const MatchKey& key, std::size_t index) {
    Item item;
    item.cents = key.cents;
    item.day = key.day;
    item.index = static_cast<std::uint32_t>(index);
    std::memcpy(item.number, key.number, sizeof item.number);
    item.number[sizeof item.number - 1] = 0;
    return item;
}

}  // namespace

// The sign keeps payments and deposits apart: 25.00 paid gives -2500 and 25.00 received gives
// 2500.
void MatchKeyFromIncoming(const IncomingEntry& entry, MatchKey& key) {
    key.dated = true;
    key.day = IncomingDayNumber(entry.year, entry.dayOfYear);
    key.cents = entry.depositCents - entry.paymentCents;
    std::memcpy(key.number, entry.number, sizeof key.number);
}

bool MatchKeysFromList(const TransactionList& list, BoundedList<MatchKey>& keys) {
    keys.Clear();
    for (const TransactionNode* node = list.head; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        MatchKey key{};
        key.dated = record.HasDate() && record.Year() >= 1980 && record.Year() <= 2079;
        key.day = key.dated ? IncomingDayNumber(record.Year(), record.DayOfYear()) : 0;
        const double amount = record.Amount();
        key.cents = std::isfinite(amount) && std::fabs(amount) < 1e15 ? std::llround(amount * 100.0) : 0;
        // An amount that cannot be turned into cents takes the entry out of matching through
        // dated. The key is still pushed, so that key indexes stay equal to list positions.
        if (!std::isfinite(amount) || std::fabs(amount) >= 1e15) key.dated = false;
        record.GetNumberText(key.number, sizeof key.number);
        if (!keys.Push(key)) return false;
    }
    return true;
}

bool MatchIncoming(const MatchKey* existing, std::size_t existingCount, const MatchKey* incoming,
                   std::size_t incomingCount, MatchResult& result) {
    result.matchedExisting.Clear();
    result.newCount = result.matchedCount = 0;
    // Each incoming entry gets its slot up front, as matches are written by index; an undated one
    // keeps kNoMatch and counts as new.
    for (std::size_t i = 0; i < incomingCount; ++i) {
        if (!result.matchedExisting.Push(kNoMatch)) return false;
    }
    std::unique_ptr<Item[]> in(new (std::nothrow) Item[incomingCount + 1]);
    std::unique_ptr<Item[]> ex(new (std::nothrow) Item[existingCount + 1]);
    std::unique_ptr<std::uint32_t[]> next(new (std::nothrow) std::uint32_t[existingCount + 1]);
    std::unique_ptr<bool[]> taken(new (std::nothrow) bool[existingCount + 1]());
    if (!in || !ex || !next || !taken) {
        result.matchedExisting.Clear();
        return false;
    }
    // First the entries whose check numbers are the same on both sides, then every
    // other pair whose numbers do not disagree.
    std::size_t inCount = 0, exCount = 0;
    for (std::size_t i = 0; i < incomingCount; ++i) {
        if (incoming[i].dated && incoming[i].number[0]) in[inCount++] = MakeItem(incoming[i], i);
    }
    for (std::size_t e = 0; e < existingCount; ++e) {
        if (existing[e].dated && existing[e].number[0]) ex[exCount++] = MakeItem(existing[e], e);
    }
    // An equal number outranks a closer date: incoming 104 on day 10 takes existing 104 on day 13,
    // though an unnumbered entry of that amount stands on day 10.
    MatchPass(in.get(), inCount, ex.get(), exCount, true, next.get(), result, taken.get());
    inCount = exCount = 0;
    for (std::size_t i = 0; i < incomingCount; ++i) {
        if (incoming[i].dated && result.matchedExisting[i] == kNoMatch) in[inCount++] = MakeItem(incoming[i], i);
    }
    for (std::size_t e = 0; e < existingCount; ++e) {
        if (existing[e].dated && !taken[e]) ex[exCount++] = MakeItem(existing[e], e);
    }
    MatchPass(in.get(), inCount, ex.get(), exCount, false, next.get(), result, taken.get());
    for (std::size_t i = 0; i < incomingCount; ++i) {
        if (result.matchedExisting[i] == kNoMatch) ++result.newCount;
        else ++result.matchedCount;
    }
    return true;
}
