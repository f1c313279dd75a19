// How long the register's whole-list operations take on large accounts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "ledger/balances.h"
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

namespace {

// A list in register order: four numbered entries a day from 1 January 1980 on, every
// third entry reconciled, payments and deposits alternating.
void BuildSortedList(TransactionList& list, int count) {
    for (int i = 0; i < count; ++i) {
        TransactionRecord& record = *list.Append()->record;
        const int dayIndex = i / 4;
        const auto year = static_cast<std::uint16_t>(1980 + dayIndex / 365);
        const auto day = static_cast<std::uint16_t>(dayIndex % 365 + 1);
        // Sorting reads only year and day; the text just marks the entry as dated.
        record.SetDate("19800101", year, day);
        char number[8];
        std::snprintf(number, sizeof number, "%d", i % 4 + 1);
        record.SetNumberText(number);
        record.SetMark(i % 3 == 0 ? 'R' : 0);
        if (i % 2 == 0) {
            record.SetDeposit(125.25);
        } else {
            record.SetPayment(100.10);
        }
    }
}

void BM_RecalculateBalances(benchmark::State& state) {
    TransactionList list;
    BuildSortedList(list, static_cast<int>(state.range(0)));
    const int view = static_cast<int>(state.range(1));
    BalanceTotals totals;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecalculateBalances(list, view, totals));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecalculateBalances)
    ->ArgNames({"entries", "view"})
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {ViewCurrent, ViewAll}})
    ->Unit(benchmark::kMicrosecond);

// What a commit of one amount costs the balances: the entry `back` entries before the tail
// changes (19: a row of the register's last page; the whole list: the first entry), and the
// balances are computed from it on. Alternating amounts keep every iteration a change.
void BM_UpdateBalancesAfterOneChange(benchmark::State& state) {
    TransactionList list;
    const int count = static_cast<int>(state.range(0));
    BuildSortedList(list, count);
    const int view = static_cast<int>(state.range(1));
    const int back = state.range(2) == 0 ? count - 1 : 19;
    BalanceTotals totals;
    // The register's window on its last page, the changed entry in its first row: the
    // list's cursor there.
    list.Locate(count - 20, ViewAll);
    RecalculateBalances(list, view, totals);
    TransactionNode* changed = list.tail;
    for (int i = 0; i < back; ++i) changed = changed->prev;
    double amount = 1.0;
    for (auto _ : state) {
        amount = amount == 1.0 ? 2.0 : 1.0;
        changed->record->SetPayment(amount);
        list.NoteEntryChanged(changed);
        benchmark::DoNotOptimize(UpdateBalances(list, view, totals));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateBalancesAfterOneChange)
    ->ArgNames({"entries", "view", "near_end"})
    ->ArgsProduct({{100000, 1000000}, {ViewCurrent, ViewAll}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// A view position near the end located after the balances are fresh (a fill after a
// commit in the last page): the walk starts at the tail, not the head.
void BM_LocateNearTheEnd(benchmark::State& state) {
    TransactionList list;
    BuildSortedList(list, static_cast<int>(state.range(0)));
    const int view = static_cast<int>(state.range(1));
    BalanceTotals totals;
    RecalculateBalances(list, view, totals);
    for (auto _ : state) {
        list.Locate(totals.transactionCount - 19, view);
        benchmark::DoNotOptimize(list.cursor);
        list.NoteEntryChanged(list.tail);
        UpdateBalances(list, view, totals);
    }
}
BENCHMARK(BM_LocateNearTheEnd)
    ->ArgNames({"entries", "view"})
    ->ArgsProduct({{100000, 1000000}, {ViewCurrent, ViewAll}})
    ->Unit(benchmark::kMicrosecond);

// The worst case of one SortList + SortListForward pass: the edited record belongs at
// the other end of the list. Iterations alternate between carrying the tail's record to
// the head (SortList) and the head's record back to the tail (SortListForward), so each
// one is one pass of both calls over the whole list.
void BM_SortPassAcrossTheList(benchmark::State& state) {
    TransactionList list;
    BuildSortedList(list, static_cast<int>(state.range(0)));
    bool towardHead = true;
    for (auto _ : state) {
        TransactionNode* edited = towardHead ? list.tail : list.head;
        edited->record->SetDate("x", towardHead ? 1979 : 2099, 1);
        list.SortList(edited, ViewCurrent, 0);
        list.SortListForward(edited, ViewCurrent, 0);
        towardHead = !towardHead;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortPassAcrossTheList)->ArgName("entries")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The usual case: the edited record is already in its place.
void BM_SortPassInPlace(benchmark::State& state) {
    TransactionList list;
    BuildSortedList(list, static_cast<int>(state.range(0)));
    TransactionNode* edited = list.head;
    for (int i = 0; i < state.range(0) / 2; ++i) edited = edited->next;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.SortList(edited, ViewCurrent, 0));
        benchmark::DoNotOptimize(list.SortListForward(edited, ViewCurrent, 0));
    }
}
BENCHMARK(BM_SortPassInPlace)->ArgName("entries")->Arg(1000)->Arg(10000)->Arg(100000);

void BM_ParseDate(benchmark::State& state) {
    const char* texts[] = {"12/31/04", "1/5/4", "2/29/00", "1/1/2004", "4/31/04", "12-31-04"};
    DateConverter converter;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter.ParseDate(texts[i]));
        i = (i + 1) % (sizeof texts / sizeof texts[0]);
    }
}
BENCHMARK(BM_ParseDate);

}  // namespace

BENCHMARK_MAIN();
