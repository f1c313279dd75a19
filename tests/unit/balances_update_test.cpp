// The balances computed from the first changed entry on (UpdateBalances) against a full
// computation over a fresh copy of the same entries, bit for bit, after random edits of
// every kind the register makes; and Locate, which starts from positions the balances
// keep, against a plain count from the head.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ledger/balances.h"
#include "ledger/transaction_list.h"

namespace {

// Draws from a fixed seed; the arithmetic on the raw numbers is the test's own, so the
// run is the same with every standard library.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    int Below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 engine_;
};

// Amounts the balances must get exactly right: cents, large ones that take the totals
// past the display limit and back, values whose sums fall into the zero band, and the
// rare unusable one a damaged file holds (which makes every balance after it no number).
double DrawAmount(Draw& draw) {
    // One draw in a thousand is unusable: each keeps every later balance beyond the limit
    // until it is deleted, so they must stay rare for the other results to be seen.
    if (draw.Below(1000) == 0) return draw.Chance(50) ? -5.0 : std::nan("");
    const int kind = draw.Below(1000);
    if (kind < 700) return draw.Below(50000) / 100.0;
    if (kind < 720) return 2000000.0 + draw.Below(400000000) / 100.0;
    if (kind < 970) return (draw.Below(2000) + 1) / 10000.0 + draw.Below(3);
    return 0.0;
}

void DrawAmounts(Draw& draw, TransactionRecord& record) {
    const double amount = DrawAmount(draw);
    record.SetPayment(draw.Chance(50) ? amount : 0.0);
    record.SetDeposit(record.Payment() == 0.0 ? amount : 0.0);
}

void DrawDate(Draw& draw, TransactionRecord& record) {
    const int year = 2000 + draw.Below(8);
    const int day = 1 + draw.Below(28);
    char text[9];
    snprintf(text, sizeof text, "%04d01%02d", year, day);
    record.SetDate(text, static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(day));
}

void DrawEntry(Draw& draw, TransactionRecord& record, int label) {
    DrawDate(draw, record);
    DrawAmounts(draw, record);
    record.SetMark(draw.Chance(40) ? TransactionRecord::kReconciledMark : 0);
    char number[8];
    snprintf(number, sizeof number, "%d", draw.Chance(30) ? draw.Below(50) : 0);
    record.SetNumberText(number[0] == '0' ? "" : number);
    char description[24];
    snprintf(description, sizeof description, "E%d", label);
    record.SetDescription(description);
}

int Length(const TransactionList& list) {
    int length = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) ++length;
    return length;
}

TransactionNode* NodeAt(const TransactionList& list, int index) {
    TransactionNode* node = list.head;
    for (int i = 0; i < index && node; ++i) node = node->next;
    return node;
}

int IndexOf(const TransactionList& list, const TransactionNode* wanted) {
    int index = 0;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index)
        if (node == wanted) return index;
    return -1;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Where position k of the view lies, counted from the head: the list index of the entry,
// the last index when the Current view shows nothing and k is 0, -1 past the view.
int PositionByCount(const TransactionList& list, int k, int viewMode) {
    int index = 0;
    int shown = 0;
    int last = -1;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        last = index;
        if (viewMode == ViewCurrent && node->record->IsReconciled()) continue;
        if (shown++ == k) return index;
    }
    return viewMode == ViewCurrent && k == 0 && shown == 0 ? last : -1;
}

struct Outcome {
    std::vector<double> balances;
    BalanceTotals totals;
    int result = BalanceOk;
};

Outcome Collect(const TransactionList& list, const BalanceTotals& totals, int result) {
    Outcome outcome;
    for (const TransactionNode* node = list.head; node; node = node->next) outcome.balances.push_back(node->balance);
    outcome.totals = totals;
    outcome.result = result;
    return outcome;
}

// The full computation over a new list holding the same records in the same order.
Outcome Reference(const TransactionList& list, int viewMode) {
    TransactionList copy;
    for (const TransactionNode* node = list.head; node; node = node->next) *copy.Append()->record = *node->record;
    BalanceTotals totals{};
    const int result = RecalculateBalances(copy, viewMode, totals);
    return Collect(copy, totals, result);
}

void ExpectSame(const Outcome& updated, const Outcome& full, const std::string& step) {
    ASSERT_EQ(updated.balances.size(), full.balances.size()) << step;
    for (std::size_t i = 0; i < full.balances.size(); ++i)
        ASSERT_TRUE(SameBits(updated.balances[i], full.balances[i]))
            << step << ": entry " << i << " has " << updated.balances[i] << ", a full computation " << full.balances[i];
    EXPECT_TRUE(SameBits(updated.totals.openingBalance, full.totals.openingBalance)) << step;
    EXPECT_TRUE(SameBits(updated.totals.endingBalance, full.totals.endingBalance)) << step;
    EXPECT_EQ(updated.totals.transactionCount, full.totals.transactionCount) << step;
    EXPECT_EQ(updated.result, full.result) << step;
}

enum Edit { Insert, Delete, ChangeAmount, ChangeDate, ToggleMark, SwitchView, EditKinds };
const char* const kEditNames[] = {"insert", "delete", "change amount", "change date", "toggle mark", "switch view"};

class RandomEdits {
public:
    explicit RandomEdits(std::uint32_t seed) : draw_(seed) {}

    void Build(int entries) {
        for (int i = 0; i < entries; ++i) DrawEntry(draw_, *list_.Append()->record, labels_++);
        // The order the register keeps: every entry moved into its place.
        for (TransactionNode* node = list_.head; node; node = node->next) list_.SortList(node, view_, 0);
    }

    std::string Apply() {
        const int kind = draw_.Below(EditKinds);
        const int length = Length(list_);
        TransactionNode* node = NodeAt(list_, draw_.Below(length));
        switch (kind) {
            case Insert: {
                // In front of an entry (the register's New Transaction) or at the end.
                TransactionNode* added = draw_.Chance(70) ? list_.InsertBefore(node) : list_.Append();
                // Filled after it is linked, as an import fills the entries it adds.
                DrawEntry(draw_, *added->record, labels_++);
                Place(added);
                break;
            }
            case Delete:
                if (length > 1) list_.Remove(node);
                break;
            case ChangeAmount:
                DrawAmounts(draw_, *node->record);
                list_.NoteEntryChanged(node);
                break;
            case ChangeDate:
                DrawDate(draw_, *node->record);
                Place(node);
                break;
            case ToggleMark:
                node->record->SetMark(node->record->IsReconciled() ? 0 : TransactionRecord::kReconciledMark);
                list_.NoteEntryChanged(node);
                break;
            case SwitchView: view_ = view_ == ViewAll ? ViewCurrent : ViewAll; break;
            default: break;
        }
        return kEditNames[kind];
    }

    // Locate from whatever positions the list knows now, against a count from the head.
    void ExpectLocateFinds(int k, const std::string& step) {
        const int expected = PositionByCount(list_, k, view_);
        list_.Locate(k, view_);
        EXPECT_EQ(IndexOf(list_, list_.cursor), expected) << step << ": position " << k << " in view " << view_;
    }

    Outcome Update() {
        BalanceTotals totals{};
        const int result = UpdateBalances(list_, view_, totals);
        return Collect(list_, totals, result);
    }

    TransactionList& List() { return list_; }
    int View() const { return view_; }
    Draw& Random() { return draw_; }

private:
    // The entry into its date place, as the register's sort puts it (records move, nodes stay).
    void Place(TransactionNode* node) {
        if (!list_.SortList(node, view_, top_)) list_.SortListForward(node, view_, top_);
        top_ = draw_.Below(Length(list_));
    }

    Draw draw_;
    TransactionList list_;
    int view_ = ViewCurrent;
    int labels_ = 0;
    int top_ = 0;
};

TEST(BalancesUpdateTest, RandomEditsGiveTheBalancesOfAFullComputation) {
    RandomEdits edits(20261221);
    edits.Build(300);
    int resultsSeen[3] = {};
    int viewsSeen[2] = {};
    for (int step = 0; step < 4000; ++step) {
        // One to three edits before the balances are asked for, as a commit of several
        // rows and its sort make them.
        std::string made;
        const int count = 1 + edits.Random().Below(3);
        for (int i = 0; i < count; ++i) made += edits.Apply() + " ";
        const std::string name = "step " + std::to_string(step) + " (" + made + ")";
        const int length = Length(edits.List());
        const int shownGuess = edits.Random().Below(length + 3);
        edits.ExpectLocateFinds(shownGuess, name + " before the update");
        const Outcome updated = edits.Update();
        ExpectSame(updated, Reference(edits.List(), edits.View()), name);
        // Asked again with nothing changed, the same comes back.
        ExpectSame(edits.Update(), updated, name + " asked again");
        edits.ExpectLocateFinds(edits.Random().Below(length + 3), name + " after the update");
        const int nearEnd = updated.totals.transactionCount - 1 - edits.Random().Below(5);
        edits.ExpectLocateFinds(nearEnd > 0 ? nearEnd : 0, name + " near the end");
        edits.ExpectLocateFinds(0, name + " at the top");
        if (HasFailure()) return;
        ++resultsSeen[updated.result];
        ++viewsSeen[edits.View()];
    }
    // The edits reached every result and both views, or the comparison proved little.
    EXPECT_GT(resultsSeen[BalanceOk], 0);
    EXPECT_GT(resultsSeen[OpeningTooLarge], 0);
    EXPECT_GT(resultsSeen[EndingTooLarge], 0);
    EXPECT_GT(viewsSeen[ViewAll], 0);
    EXPECT_GT(viewsSeen[ViewCurrent], 0);
}

// The cases at the edges of a computation that starts behind an entry: the tail removed
// (only the totals change), the head changed, the reconciled total changed so that every
// unreconciled balance changes, and a Current view that shows nothing.
TEST(BalancesUpdateTest, ChangesAtTheEdgesOfTheList) {
    struct Case {
        const char* name;
        int view;
        void (*change)(TransactionList& list);
    };
    const Case cases[] = {
        {"tail removed, Current", ViewCurrent, [](TransactionList& list) { list.Remove(list.tail); }},
        {"tail removed, All", ViewAll, [](TransactionList& list) { list.Remove(list.tail); }},
        {"head removed, Current", ViewCurrent, [](TransactionList& list) { list.Remove(list.head); }},
        {"head's amount, All", ViewAll,
         [](TransactionList& list) {
             list.head->record->SetDeposit(0.1);
             list.NoteEntryChanged(list.head);
         }},
        {"last reconciled entry unmarked, Current", ViewCurrent,
         [](TransactionList& list) {
             list.tail->prev->record->SetMark(0);
             list.NoteEntryChanged(list.tail->prev);
         }},
        {"every entry reconciled, Current", ViewCurrent,
         [](TransactionList& list) {
             for (TransactionNode* node = list.head; node; node = node->next) {
                 node->record->SetMark(TransactionRecord::kReconciledMark);
                 list.NoteEntryChanged(node);
             }
         }},
        {"all but one removed, Current", ViewCurrent,
         [](TransactionList& list) {
             while (list.head != list.tail) list.Remove(list.tail);
         }},
    };
    for (const Case& c : cases) {
        TransactionList list;
        const double amounts[] = {0.1, 0.2, 0.3, 99.9995, 100.0, 4000000.0, 0.7};
        for (int i = 0; i < 7; ++i) {
            TransactionRecord& record = *list.Append()->record;
            record.SetDeposit(i % 2 ? amounts[i] : 0.0);
            record.SetPayment(i % 2 ? 0.0 : amounts[i]);
            record.SetMark(i == 1 || i == 5 ? TransactionRecord::kReconciledMark : 0);
        }
        BalanceTotals totals{};
        RecalculateBalances(list, c.view, totals);
        c.change(list);
        const int result = UpdateBalances(list, c.view, totals);
        ExpectSame(Collect(list, totals, result), Reference(list, c.view), c.name);
        for (int k = 0; k < 8; ++k) {
            const int expected = PositionByCount(list, k, c.view);
            list.Locate(k, c.view);
            EXPECT_EQ(IndexOf(list, list.cursor), expected) << c.name << ": position " << k;
        }
    }
}

// A record a sort has moved is found from its old node, both ways.
TEST(BalancesUpdateTest, FindNearFindsARecordOnEitherSide) {
    TransactionList list;
    for (int i = 0; i < 10; ++i) list.Append();
    TransactionNode* hint = NodeAt(list, 5);
    for (int index : {0, 4, 5, 6, 9}) {
        const TransactionNode* node = NodeAt(list, index);
        EXPECT_EQ(list.FindNear(hint, node->record), node) << index;
        EXPECT_EQ(list.FindNear(nullptr, node->record), node) << index;
    }
    const TransactionRecord stranger{};
    EXPECT_EQ(list.FindNear(hint, &stranger), nullptr);
}

}  // namespace
