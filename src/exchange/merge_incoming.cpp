#include "exchange/merge_incoming.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "exchange/match_incoming.h"

namespace {

std::int32_t DayOf(const IncomingEntry& entry) { return IncomingDayNumber(entry.year, entry.dayOfYear); }

// A check number as the record keeps it: the text's value in 16 bits, 0 for none.
std::uint16_t NumberOf(const IncomingEntry& entry) { return static_cast<std::uint16_t>(std::atoi(entry.number)); }

// Whether the list's entry stands after record in the register's order: a later day, or
// on the same day a higher check number where both have one (the register's sort moves
// an entry in front of exactly these). An entry without a date never does.
bool StandsAfter(const TransactionRecord& entry, const TransactionRecord& record) {
    if (entry.Year() != record.Year()) return entry.Year() > record.Year();
    if (entry.DayOfYear() != record.DayOfYear()) return entry.DayOfYear() > record.DayOfYear();
    return entry.Number() != 0 && record.Number() != 0 && entry.Number() > record.Number();
}

std::int32_t DayKey(const TransactionRecord& record) { return record.Year() * 400 + record.DayOfYear(); }

// The entries of one day in a list in date order, from the first of them on.
struct DayRun {
    std::int32_t day = -1;
    std::size_t length = 0;           // entries of the day
    std::size_t lastUnnumbered = 0;   // how many entries up to its last one without a number (0: none)
    std::size_t passed = 0;           // how many of them a walk has passed
};

DayRun MeasureDay(const TransactionNode* first, const TransactionNode* end) {
    DayRun run;
    run.day = DayKey(*first->record);
    for (const TransactionNode* node = first; node != end && DayKey(*node->record) == run.day; node = node->next) {
        ++run.length;
        if (node->record->Number() == 0) run.lastUnnumbered = run.length;
    }
    return run;
}

// The first of the entries without a date that end the list, or none.
TransactionNode* UndatedEnd(const TransactionList& list) {
    TransactionNode* first = nullptr;
    for (TransactionNode* node = list.tail; node && !node->record->HasDate(); node = node->prev) first = node;
    return first;
}

}  // namespace

void SortIncomingForRegister(const IncomingEntry** entries, std::size_t count) {
    std::stable_sort(entries, entries + count,
                     [](const IncomingEntry* a, const IncomingEntry* b) { return DayOf(*a) < DayOf(*b); });
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start + 1;
        while (end < count && DayOf(*entries[end]) == DayOf(*entries[start])) ++end;
        // The places of the day's numbered entries take those entries in number order.
        const IncomingEntry* numbered[64];
        std::size_t places[64];
        std::size_t n = 0;
        for (std::size_t i = start; i < end; ++i) {
            if (NumberOf(*entries[i]) != 0 && n < 64) places[n] = i, numbered[n++] = entries[i];
        }
        std::stable_sort(numbered, numbered + n,
                         [](const IncomingEntry* a, const IncomingEntry* b) { return NumberOf(*a) < NumberOf(*b); });
        for (std::size_t k = 0; k < n; ++k) entries[places[k]] = numbered[k];
        start = end;
    }
}

void RecordFromIncoming(const IncomingEntry& entry, TransactionRecord& record) {
    record.Zero();
    record.SetDate(entry.date, entry.year, entry.dayOfYear);
    if (entry.number[0]) record.SetNumberText(entry.number);
    if (entry.description[0]) record.SetDescription(entry.description);
    const std::int64_t cents = entry.depositCents - entry.paymentCents;
    if (cents > 0) record.SetDeposit(static_cast<double>(cents) / 100.0);
    if (cents < 0) record.SetPayment(static_cast<double>(-cents) / 100.0);
}

bool SelectNewEntries(const TransactionList& list, const BankReadResult& read, IncomingSelection& selection) {
    selection.records.Clear();
    selection.matchedCount = 0;
    const std::size_t count = read.entries.Size();
    std::size_t listed = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) ++listed;
    BoundedList<MatchKey> existing(listed);
    BoundedList<MatchKey> incoming(count);
    if (!MatchKeysFromList(list, existing)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        MatchKey key{};
        MatchKeyFromIncoming(read.entries[i], key);
        if (!incoming.Push(key)) return false;
    }
    MatchResult matches(count);
    if (!MatchIncoming(existing.begin(), existing.Size(), incoming.begin(), incoming.Size(), matches)) return false;
    std::unique_ptr<const IncomingEntry*[]> fresh(new (std::nothrow) const IncomingEntry*[count + 1]);
    if (!fresh) return false;
    std::size_t freshCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (matches.matchedExisting[i] == kNoMatch) fresh[freshCount++] = &read.entries[i];
    }
    SortIncomingForRegister(fresh.get(), freshCount);
    for (std::size_t i = 0; i < freshCount; ++i) {
        TransactionRecord record;
        RecordFromIncoming(*fresh[i], record);
        if (!selection.records.Push(record)) {
            selection.records.Clear();
            return false;
        }
    }
    selection.matchedCount = matches.matchedCount;
    return true;
}

bool MergeRecords(TransactionList& list, const TransactionRecord* records, std::size_t count,
                  TransactionNode** inserted) {
    // The register's sort takes an entry typed at the end back past the entries that
    // stand after it and no further, and never past one without a date. So each record
    // goes behind the last entry that does not stand after it, and behind the record
    // before it, within the part of the list after its last entry without a date. That
    // part is in date order, and the numbered entries after a day's last unnumbered one
    // rise: one walk forward finds every place.
    TransactionNode* const undatedEnd = UndatedEnd(list);
    TransactionNode* placeAfter = nullptr;   // the next record goes behind this (none: at the head)
    for (TransactionNode* node = list.head; node != undatedEnd; node = node->next)
        if (!node->record->HasDate()) placeAfter = node;
    TransactionNode* next = placeAfter ? placeAfter->next : list.head;   // the first entry not passed yet
    DayRun run;
    auto pass = [&] {
        placeAfter = next;
        next = next->next;
        ++run.passed;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const TransactionRecord& record = records[i];
        const std::int32_t day = DayKey(record);
        while (next != undatedEnd && DayKey(*next->record) < day) pass();
        if (next != undatedEnd && DayKey(*next->record) == day) {
            if (run.day != day) run = MeasureDay(next, undatedEnd);
            // An unnumbered record goes behind the whole day, a numbered one at least behind
            // its last unnumbered entry and then behind the numbers not above its own.
            const std::size_t least = record.Number() == 0 ? run.length : run.lastUnnumbered;
            while (run.passed < least) pass();
            while (run.passed < run.length && !StandsAfter(*next->record, record)) pass();
        }
        TransactionNode* following = placeAfter ? placeAfter->next : list.head;
        TransactionNode* node = following ? list.InsertBefore(following) : list.Append();
        if (!node) {
            RemoveMerged(list, inserted, i);
            return false;
        }
        *node->record = record;
        inserted[i] = node;
        placeAfter = node;
    }
    return true;
}

void RemoveMerged(TransactionList& list, TransactionNode* const* inserted, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) list.Remove(inserted[i]);
}
