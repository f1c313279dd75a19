/*
 * Exercises a doubly linked list of account entries in which each node points to a 128-byte record
 * and carries a balance of its own. The tests build lists, change them one node or one bulk load
 * at a time, and then compare labels, links and raw bytes with what was expected. Two pointers
 * inside the list are shared state that many tests preset: cursor, which Locate and the sort
 * passes position, and walk, which WalkNext advances. Sorting takes two calls on the same node,
 * SortList towards the head and then SortListForward towards the tail. The last group switches on
 * the global logging flag and reads back the lines that SortList writes.
 */
#include "ledger/transaction_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/log.h"
#include "ledger_fixtures.h"

namespace {

// --- Building and taking apart -------------------------------------------------------

TEST(TransactionListTest, AppendLinksZeroedRecordsAndSetsCursorOnlyOnTheFirst) {
    TransactionList list;
    TransactionNode* first = list.Append();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.head, first);
    EXPECT_EQ(list.tail, first);
    EXPECT_EQ(list.cursor, first);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(first->record->Bytes()[i], 0) << "byte " << i;

    // Clearing the cursor by hand makes a wrong assignment visible: if the second Append set it,
    // it would no longer be null. The walk pointer is moved to the first node for the same reason,
    // since only an append to an empty list may reset it.
    list.cursor = nullptr;
    list.walk = first;
    TransactionNode* second = list.Append();
    EXPECT_EQ(list.tail, second);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(list.cursor, nullptr) << "only an append to an empty list sets the cursor";
    EXPECT_EQ(list.walk, first);
}

TEST(TransactionListTest, AppendToAnEmptyListResetsWalk) {
    TransactionList list;
    BuildList(list, {{"A"}});
    list.WalkNext();
    list.Clear();
    EXPECT_EQ(list.walk, nullptr);
    // The address is never followed; it only has to be non-null so that the reset done by Append
    // can be told from a pointer that was null already.
    list.walk = reinterpret_cast<TransactionNode*>(&list);  // a stale value from earlier use
    list.Append();
    EXPECT_EQ(list.walk, nullptr);
}

TEST(TransactionListTest, InsertBeforeLinksInFrontAndMovesHead) {
    TransactionList list;
    BuildList(list, {{"A"}, {"B"}});
    // Inserting before the tail covers the case with neighbours on both sides; head must stay on A
    // here. The insertion before head below is the one that has to move it.
    FillRecord(*list.InsertBefore(list.tail)->record, {"middle"});
    EXPECT_EQ(Labels(list), "A middle B");
    TransactionNode* front = list.InsertBefore(list.head);
    FillRecord(*front->record, {"front"});
    EXPECT_EQ(list.head, front);
    EXPECT_EQ(front->prev, nullptr);
    EXPECT_EQ(Labels(list), "front A middle B");
    EXPECT_EQ(LabelsBackward(list), "front A middle B");
    EXPECT_FALSE(front->record->HasDate()) << "a new record starts zeroed";
}

TEST(TransactionListTest, RemoveMendsNeighboursAndEnds) {
    TransactionList list;
    BuildList(list, {{"A"}, {"B"}, {"C"}, {"D"}});
    // The three removals take a middle node, the head and the tail in turn, because each mends a
    // different set of pointers. The labels go from A B C D to A C D, then C D, then C, where head
    // and tail must meet on the one node left.
    list.Remove(NodeAt(list, 1));
    EXPECT_EQ(Labels(list), "A C D");
    EXPECT_EQ(LabelsBackward(list), "A C D");
    list.Remove(list.head);
    EXPECT_EQ(Labels(list), "C D");
    EXPECT_EQ(list.head->prev, nullptr);
    list.Remove(list.tail);
    EXPECT_EQ(Labels(list), "C");
    EXPECT_EQ(list.head, list.tail);
    EXPECT_EQ(list.tail->next, nullptr);
}

// The released node must not stay reachable through cursor or walk.
TEST(TransactionListTest, RemoveForgetsAReleasedCursorOrWalk) {
    TransactionList list;
    BuildList(list, {{"A"}, {"B"}});
    // Both pointers are placed on the node about to go. Remove has to compare them with the node
    // it releases, otherwise a later use would follow a pointer into storage that may already hold
    // another entry.
    list.cursor = list.tail;
    list.walk = list.tail;
    list.Remove(list.tail);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(list.walk, nullptr);
}

TEST(TransactionListTest, ClearEmptiesTheListAndItCanBeFilledAgain) {
    TransactionList list;
    BuildList(list, {{"A"}, {"B"}, {"C"}});
    // Position 1 moves the cursor off the head to B, so the null check after Clear does not depend
    // on the cursor still resting where the first append left it.
    list.Locate(1, ViewAll);
    list.Clear();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    BuildList(list, {{"D"}});
    EXPECT_EQ(Labels(list), "D");
    EXPECT_EQ(list.cursor, list.head);
}

// The storage of a removed entry is used again: the new entry must still start as a
// zeroed record with fresh links, however full the old one was.
TEST(TransactionListTest, EntryMadeAfterARemovalStartsEmpty) {
    TransactionList list;
    // B's place is taken by an entry with text, date, number, mark and amount filled in, so bytes
    // left over from it would show up in the comparison with zero further down.
    BuildList(list, {{"A"}, {"full", "12/31/04", "1234", 'R', 5.0, 0.0}, {"C"}});
    TransactionNode* full = NodeAt(list, 1);
    // The balance belongs to the node and not to the 128 record bytes, so zeroing the record alone
    // would leave 99.0 behind. That is why it gets its own check after the insertion.
    full->balance = 99.0;
    list.Remove(full);
    TransactionNode* added = list.InsertBefore(list.head);
    ASSERT_NE(added, nullptr);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(added->record->Bytes()[i], 0) << "byte " << i;
    EXPECT_EQ(added->balance, 0.0);
    EXPECT_EQ(added->prev, nullptr);
    EXPECT_EQ(list.head, added);
    FillRecord(*added->record, {"new"});
    EXPECT_EQ(Labels(list), "new A C");
    EXPECT_EQ(LabelsBackward(list), "new A C");
}

// A long account: many entries, removals spread over it, new entries in the gaps, the
// list emptied and filled again. Every record stays distinct and the links agree.
TEST(TransactionListTest, LongListWithRemovalsAndReuseStaysConsistent) {
    // The vector mirrors the list by label, and each change is made to both. Removing indexes 999,
    // 996 and so on down to 0 takes out 334 entries and leaves 666, namely those whose number is
    // not a multiple of three.
    TransactionList list;
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string label = "e" + std::to_string(i);
        FillRecord(*list.Append()->record, {label.c_str()});
        expected.push_back(label);
    }
    // Remove every third entry, from the tail so the indexes stay valid.
    for (int i = 999; i >= 0; i -= 3) {
        list.Remove(NodeAt(list, i));
        expected.erase(expected.begin() + i);
    }
    for (int i = 0; i < 300; ++i) {
        const std::string label = "n" + std::to_string(i);
        // The index grows by two while the list grows by one, so new entries alternate with old
        // ones: n0 goes before e1, n1 before e2, n2 before e4. The last index is 598 in a list of
        // 965 entries, so NodeAt stays within range.
        const int at = i * 2;
        TransactionNode* added = list.InsertBefore(NodeAt(list, at));
        ASSERT_NE(added, nullptr);
        ASSERT_FALSE(added->record->HasDate());
        FillRecord(*added->record, {label.c_str()});
        expected.insert(expected.begin() + at, label);
    }
    std::string joined;
    for (const std::string& label : expected) joined += (joined.empty() ? "" : " ") + label;
    EXPECT_EQ(Labels(list), joined);
    EXPECT_EQ(LabelsBackward(list), joined);

    // Clearing after heavy reuse must also drop what the list remembers about released entries;
    // two fresh entries then have to come out with correct links in both directions.
    list.Clear();
    BuildList(list, {{"after"}, {"clear"}});
    EXPECT_EQ(Labels(list), "after clear");
    EXPECT_EQ(LabelsBackward(list), "after clear");
}

// --- Loading many records at once -----------------------------------------------------

// Records as a file holds them: 128 bytes each, labelled by description, fed in one piece.
struct RecordBytes {
    std::vector<unsigned char> bytes;
    // Counts requests, including refused ones, so a test can tell one large read from several
    // small ones.
    int calls = 0;
    // When set, the source refuses the request and leaves the output buffer unwritten.
    bool fail = false;
};

// The running number in the label makes the records of one batch differ from each other, so a
// swapped or repeated record shows in a byte comparison. Records 0, 3, 6 and so on carry the mark
// R, and the first amount is 1.5 times the index, for example 6.0 for record 4.
std::vector<unsigned char> LabelledRecords(const std::string& prefix, int count) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i) {
        TransactionRecord record;
        record.Zero();
        // The temporary string behind c_str() lives until the end of the full expression, which
        // covers the whole FillRecord call. Storing the pointer in a variable first would leave it
        // dangling.
        FillRecord(record, {(prefix + std::to_string(i)).c_str(), "01/02/04", "12", static_cast<char>(i % 3 ? 0 : 'R'), 1.5 * i, 0.0});
        bytes.insert(bytes.end(), record.Bytes(), record.Bytes() + sizeof record);
    }
    return bytes;
}

// Matches the callback that AppendRecords expects: context is the pointer handed over by the
// caller, out receives the bytes, and false reports failure. The size must equal the whole batch,
// so a request for part of it is refused.
bool GiveRecordBytes(void* context, void* out, std::size_t size) {
    RecordBytes& source = *static_cast<RecordBytes*>(context);
    ++source.calls;
    if (source.fail || size != source.bytes.size()) return false;
    std::memcpy(out, source.bytes.data(), size);
    return true;
}

// Links agree in both directions, the ends are the ends, and every record is distinct.
void ExpectSoundLinks(const TransactionList& list, std::size_t count) {
    std::size_t seen = 0;
    const TransactionNode* previous = nullptr;
    std::vector<const TransactionRecord*> records;
    for (const TransactionNode* node = list.head; node; node = node->next) {
        ASSERT_EQ(node->prev, previous);
        records.push_back(node->record);
        previous = node;
        ++seen;
    }
    // For an empty list previous is still null, so this also demands a null tail.
    ASSERT_EQ(list.tail, previous);
    ASSERT_EQ(seen, count);
    // Sorting the addresses brings equal ones side by side, so adjacent_find reports two nodes
    // that share one record.
    std::sort(records.begin(), records.end());
    ASSERT_EQ(std::adjacent_find(records.begin(), records.end()), records.end());
}

TEST(TransactionListTest, AppendRecordsTakesTheBytesUnchangedInOneRequest) {
    // The counts cover a single record, both sides of 256 and a load several times that size, so a
    // mistake at such a boundary shows up.
    for (int count : {1, 255, 256, 257, 1300}) {
        SCOPED_TRACE(count);
        TransactionList list;
        RecordBytes source{LabelledRecords("r", count)};
        ASSERT_TRUE(list.AppendRecords(count, GiveRecordBytes, &source));
        EXPECT_EQ(source.calls, 1);
        EXPECT_EQ(list.cursor, list.head);
        EXPECT_EQ(list.walk, nullptr);
        ExpectSoundLinks(list, count);
        // Joining the 128 bytes of each record in list order must give back the source batch. This
        // checks order, completeness and contents in one comparison.
        std::vector<unsigned char> held;
        for (const TransactionNode* node = list.head; node; node = node->next) {
            EXPECT_EQ(node->balance, 0.0);
            held.insert(held.end(), node->record->Bytes(), node->record->Bytes() + 128);
        }
        EXPECT_EQ(held, source.bytes);
    }
}

// A failed source and an impossible size leave the list exactly as it was.
TEST(TransactionListTest, AppendRecordsThatFailsLeavesTheListAsItWas) {
    TransactionList list;
    BuildList(list, {{"A"}, {"B"}});
    // The cursor is remembered before the failing calls and compared again after them, and once
    // more after the load that succeeds.
    TransactionNode* cursor = list.cursor;
    RecordBytes source{LabelledRecords("r", 10)};
    source.fail = true;
    EXPECT_FALSE(list.AppendRecords(10, GiveRecordBytes, &source));
    // The largest size_t divided by 64 and multiplied by 128 bytes per record comes to about twice
    // what size_t can hold. The byte count cannot be represented, so AppendRecords has to report
    // failure instead of working with a wrapped size.
    EXPECT_FALSE(list.AppendRecords(static_cast<std::size_t>(-1) / 64, GiveRecordBytes, &source));
    EXPECT_EQ(Labels(list), "A B");
    EXPECT_EQ(LabelsBackward(list), "A B");
    EXPECT_EQ(list.cursor, cursor);
    // The same source now delivers, which shows that the two failures left the list usable. Two
    // old entries and ten loaded ones make the 12 checked at the end.
    source.fail = false;
    ASSERT_TRUE(list.AppendRecords(10, GiveRecordBytes, &source));
    EXPECT_EQ(list.cursor, cursor) << "a load behind entries leaves the cursor where it was";
    EXPECT_EQ(Labels(list), "A B r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
    ExpectSoundLinks(list, 12);
}

// A cleared list loads again, into the storage it kept or into new storage, smaller or
// larger than before, and a failed load after a clear leaves it empty.
TEST(TransactionListTest, LoadsAfterAClearHoldExactlyTheirOwnRecords) {
    TransactionList list;
    // The sequence shrinks, grows and returns to an earlier size on one and the same list, so what
    // a former load left behind can influence the next one. The first Clear runs on an empty list,
    // which must be harmless too.
    for (int count : {300, 100, 300, 1000, 5, 20000, 10, 9000}) {
        SCOPED_TRACE(count);
        list.Clear();
        // With the count in the prefix, records left from a load of a different size carry other
        // labels and fail the byte comparison.
        RecordBytes source{LabelledRecords("c" + std::to_string(count) + "_", count)};
        ASSERT_TRUE(list.AppendRecords(count, GiveRecordBytes, &source));
        ExpectSoundLinks(list, count);
        std::vector<unsigned char> held;
        for (const TransactionNode* node = list.head; node; node = node->next)
            held.insert(held.end(), node->record->Bytes(), node->record->Bytes() + 128);
        EXPECT_EQ(held, source.bytes);
    }
    list.Clear();
    // The list has just been cleared after 9000 records, so a refused load must not bring any of
    // them back into view.
    RecordBytes failing{LabelledRecords("f", 50)};
    failing.fail = true;
    EXPECT_FALSE(list.AppendRecords(50, GiveRecordBytes, &failing));
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}

// Random appends, insertions, removals and further loads around loaded entries, checked
// against a plain sequence of labels after every step; the seed is printed on failure.
TEST(TransactionListTest, LoadedEntriesTakeEditsLikeAnyOthers) {
    for (unsigned seed : {1u, 2u, 3u, 0x5eedu}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The output of mt19937 is fixed by the standard, and the modulo below avoids the library
        // distributions, whose results may differ. A failing seed therefore repeats the same steps
        // elsewhere.
        std::mt19937 random(seed);
        TransactionList list;
        std::vector<std::string> model;
        // Numbers the loads so that their prefixes b0_, b1_ and so on never repeat within a seed.
        int made = 0;
        // The list changes first and the model follows only on success. An ASSERT in here leaves
        // the lambda alone, not the test.
        auto load = [&](int count) {
            const std::string prefix = "b" + std::to_string(made++) + "_";
            RecordBytes source{LabelledRecords(prefix, count)};
            ASSERT_TRUE(list.AppendRecords(count, GiveRecordBytes, &source));
            for (int i = 0; i < count; ++i) model.push_back(prefix + std::to_string(i));
        };
        load(600);
        for (int step = 0; step < 2000; ++step) {
            // Out of ten values, 0 to 3 remove, 4 to 6 insert, 7 and 8 append and 9 loads 1 to 40
            // records. With an empty model the first two branches are skipped, so 0 to 8 all
            // append and no index is taken modulo zero. On average the list grows by about two
            // entries a step.
            const int action = static_cast<int>(random() % 10);
            const std::string label = "n" + std::to_string(step);
            if (action < 4 && !model.empty()) {
                const std::size_t at = random() % model.size();
                list.Remove(NodeAt(list, static_cast<int>(at)));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (action < 7 && !model.empty()) {
                const std::size_t at = random() % model.size();
                TransactionNode* added = list.InsertBefore(NodeAt(list, static_cast<int>(at)));
                ASSERT_NE(added, nullptr);
                for (int i = 0; i < 128; ++i) ASSERT_EQ(added->record->Bytes()[i], 0);
                FillRecord(*added->record, {label.c_str()});
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), label);
            } else if (action < 9) {
                TransactionNode* added = list.Append();
                ASSERT_NE(added, nullptr);
                FillRecord(*added->record, {label.c_str()});
                model.push_back(label);
            } else {
                load(static_cast<int>(random() % 40) + 1);
            }
            // The links are checked after each step, so a broken one is caught at the step that
            // caused it.
            ASSERT_NO_FATAL_FAILURE(ExpectSoundLinks(list, model.size())) << "step " << step;
            // Comparing the labels builds a string over the whole list, so it is done every 100
            // steps and once more at step 1999, the last one.
            if (step % 100 == 0 || step == 1999) {
                std::string joined;
                for (const std::string& entry : model) joined += (joined.empty() ? "" : " ") + entry;
                ASSERT_EQ(Labels(list), joined) << "step " << step;
            }
        }
        list.Clear();
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
        // The model is not cleared along with the list, so this last load is compared with labels
        // spelled out here. The lambda has already raised made, hence made - 1 for the prefix just
        // used.
        load(3);
        EXPECT_EQ(Labels(list), "b" + std::to_string(made - 1) + "_0 b" + std::to_string(made - 1) + "_1 b" +
                                    std::to_string(made - 1) + "_2");
    }
}

// The way the list is written out: reset walk, then step and write until walk has no next.
TEST(TransactionListTest, WalkVisitsEveryEntryInListOrder) {
    TransactionList list;
    BuildList(list, {{"A"}, {"B"}, {"C"}});
    std::string written;
    // With walk at null the first WalkNext steps to the head. The condition reads walk->next, so
    // it can only be tested after that step, and the loop needs at least one entry.
    list.walk = nullptr;
    do {
        list.WalkNext();
        char label[90];
        list.walk->record->GetDescription(label, sizeof label);
        written += label;
    } while (list.walk->next);
    EXPECT_EQ(written, "ABC");
}

// --- Locate ----------------------------------------------------------------------------

struct LocateCase {
    const char* marks;   // one character per entry: R reconciled, . not
    int viewMode;
    int k;
    int expected;        // index of the node, -1 for none
};

// ViewAll counts each entry, while ViewCurrent skips those marked R. In RR.R. the unreconciled
// entries are at indexes 2 and 4, so position 1 of the Current view is index 4 and position 2
// finds nothing.
TEST(TransactionListTest, LocateFindsThePositionInTheView) {
    const LocateCase cases[] = {
        {"RR.R.", ViewAll, 0, 0},     {"RR.R.", ViewAll, 3, 3},     {"RR.R.", ViewAll, 4, 4},
        {"RR.R.", ViewCurrent, 0, 2}, {"RR.R.", ViewCurrent, 1, 4}, {".....", ViewCurrent, 3, 3},
        {"R.R.R.", ViewCurrent, 2, 5},
        // Every entry reconciled: position 0 of the Current view rests on the last node.
        {"RRR", ViewCurrent, 0, 2},   {"R", ViewCurrent, 0, 0},     {"RRR", ViewAll, 0, 0},
        // Unreconciled entries only in front: position 0 is the first of them.
        {".RR", ViewCurrent, 0, 0},
        // A position past the view finds no entry.
        {"RR.R.", ViewCurrent, 2, -1}, {"...", ViewAll, 3, -1},
    };
    for (const LocateCase& c : cases) {
        TransactionList list;
        for (const char* m = c.marks; *m; ++m) list.Append()->record->SetMark(*m == 'R' ? 'R' : 0);
        // Starting from the head gives the -1 cases their meaning: Locate has to set the cursor to
        // null, not merely leave it alone.
        list.cursor = list.head;
        list.Locate(c.k, c.viewMode);
        EXPECT_EQ(IndexOf(list, list.cursor), c.expected)
            << c.marks << " view " << c.viewMode << " k " << c.k;
    }
}

TEST(TransactionListTest, LocateOnAnEmptyListFindsNothing) {
    TransactionList list;
    list.Locate(0, ViewCurrent);
    EXPECT_EQ(list.cursor, nullptr);
    list.Locate(0, ViewAll);
    EXPECT_EQ(list.cursor, nullptr);
}

// --- Sorting ---------------------------------------------------------------------------

struct SortCase {
    const char* name;
    std::vector<TestEntry> entries;
    // This is an index into the list before sorting, resolved to a node once for both passes.
    int edited;                // the node of the edited row: SortList, then SortListForward
    const char* expected;      // labels from head to tail afterwards
};

// The table fixes the order: year, then day of the year, then number for entries of the same day.
// A two-digit year of 80 counts as 1980 and 79 as 2079. Entries with equal numbers keep their
// order, and a same-day entry without a number is not passed in either direction.
TEST(TransactionListTest, SortPassesPutTheEditedRecordInPlace) {
    const SortCase cases[] = {
        {"earlier date moves in front", {{"A", "01/06/04"}, {"B", "01/05/04"}}, 1, "B A"},
        {"later date moves behind", {{"A", "01/07/04"}, {"B", "01/05/04"}, {"C", "01/06/04"}}, 0, "B C A"},
        {"same day, smaller number moves in front", {{"A", "01/05/04", "105"}, {"B", "01/05/04", "101"}}, 1, "B A"},
        {"same day, larger number moves behind", {{"A", "01/05/04", "105"}, {"B", "01/05/04", "101"}}, 0, "B A"},
        {"same day, number then none", {{"A", "01/05/04", "105"}, {"B", "01/05/04", ""}}, 1, "A B"},
        {"same day, none then number", {{"A", "01/05/04", ""}, {"B", "01/05/04", "105"}}, 1, "A B"},
        {"same day, none then number, forward", {{"A", "01/05/04", "105"}, {"B", "01/05/04", ""}}, 0, "A B"},
        {"same day, equal numbers", {{"A", "01/05/04", "101"}, {"B", "01/05/04", "101"}}, 1, "A B"},
        {"same day, equal numbers, forward", {{"A", "01/05/04", "101"}, {"B", "01/05/04", "101"}}, 0, "A B"},
        {"year decides before day", {{"A", "01/01/05"}, {"B", "12/31/04"}}, 1, "B A"},
        {"1980 sorts before 2079", {{"A", "01/01/79"}, {"B", "12/31/80"}}, 1, "B A"},
        {"moves several places", {{"A", "01/01/04"}, {"B", "01/03/04"}, {"C", "01/04/04"}, {"D", "01/02/04"}}, 3,
         "A D B C"},
        {"moves forward several places", {{"X", "01/09/04"}, {"A", "01/01/04"}, {"B", "01/02/04"}}, 0, "A B X"},
        {"numbers compare unsigned: -1 is large", {{"A", "01/05/04", "-1"}, {"B", "01/05/04", "105"}}, 1, "B A"},
        {"stops at a same-day entry without number",
         {{"A", "01/05/04", "101"}, {"B", "01/05/04", ""}, {"C", "01/05/04", "100"}}, 2, "A B C"},
        {"dated entry moves behind an undated one", {{"A", "01/05/04"}, {"B", ""}}, 0, "B A"},
        {"dated entry never moves in front of an undated one", {{"A", ""}, {"B", "01/05/04"}}, 1, "A B"},
        {"undated entry never moves", {{"A", "02/01/04"}, {"B", ""}, {"C", "01/01/04"}}, 1, "A B C"},
        {"undated entry never moves forward", {{"B", "", "105"}, {"A", "", "101"}}, 0, "B A"},
        {"in place stays", {{"A", "01/01/04"}, {"B", "01/02/04"}, {"C", "01/03/04"}}, 1, "A B C"},
    };
    for (const SortCase& c : cases) {
        TransactionList list;
        BuildList(list, c.entries);
        TransactionNode* edited = NodeAt(list, c.edited);
        // The passes exchange records between nodes, so edited may hold another record by the
        // second call. In the case with D on 01/02/04, SortList carries D to index 1, the last
        // node then holds C, and the forward pass finds nothing behind it to exchange with.
        list.SortList(edited, ViewAll, 0);
        list.SortListForward(edited, ViewAll, 0);
        EXPECT_EQ(Labels(list), c.expected) << c.name;
        EXPECT_EQ(LabelsBackward(list), c.expected) << c.name;
    }
}

// Records change nodes; nodes, their links and their balances stay where they are.
TEST(TransactionListTest, SortingExchangesRecordsAndLeavesBalancesWithTheNodes) {
    TransactionList list;
    BuildList(list, {{"A", "01/02/04"}, {"B", "01/03/04"}, {"C", "01/01/04"}});
    std::vector<TransactionNode*> nodes;
    std::vector<TransactionRecord*> records;
    double balance = 10.0;
    // Notes which record each node holds and gives the nodes balances of 10, 20 and 30, so that
    // both can be compared by position after the sort.
    for (TransactionNode* n = list.head; n; n = n->next) {
        nodes.push_back(n);
        records.push_back(n->record);
        n->balance = balance;
        balance += 10.0;
    }
    EXPECT_TRUE(list.SortList(nodes[2], ViewAll, 0));
    EXPECT_EQ(Labels(list), "C A B");
    std::vector<TransactionNode*> after;
    for (TransactionNode* n = list.head; n; n = n->next) after.push_back(n);
    EXPECT_EQ(after, nodes);
    // C moved two places to the front and pushed A and B back by one. Comparing addresses shows
    // that the record pointers were exchanged, not the bytes, so a record pointer kept elsewhere
    // still leads to the same entry.
    EXPECT_EQ(nodes[0]->record, records[2]);
    EXPECT_EQ(nodes[1]->record, records[0]);
    EXPECT_EQ(nodes[2]->record, records[1]);
    EXPECT_EQ(nodes[0]->balance, 10.0);
    EXPECT_EQ(nodes[1]->balance, 20.0);
    EXPECT_EQ(nodes[2]->balance, 30.0);
}

// After an exchange the cursor is found again for the first grid row; with no exchange
// it is left alone.
TEST(TransactionListTest, SortingRelocatesTheCursorOnlyAfterAnExchange) {
    TransactionList list;
    BuildList(list, {{"R1", "01/01/04", "", 'R'}, {"A", "01/03/04"}, {"B", "01/04/04"}, {"C", "01/02/04"}});
    // A null cursor serves as a marker: A already stands between an earlier and a later date, so
    // both passes return false and must not call for a new cursor position.
    list.cursor = nullptr;
    EXPECT_FALSE(list.SortList(NodeAt(list, 1), ViewCurrent, 1));
    EXPECT_FALSE(list.SortListForward(NodeAt(list, 1), ViewCurrent, 1));
    EXPECT_EQ(list.cursor, nullptr);

    // C, dated 01/02/04, passes B and A but stops behind R1. The Current view then holds indexes
    // 1, 2 and 3, so its position 1 is index 2.
    EXPECT_TRUE(list.SortList(NodeAt(list, 3), ViewCurrent, 1));
    EXPECT_EQ(Labels(list), "R1 C A B");
    EXPECT_EQ(IndexOf(list, list.cursor), 2) << "position 1 of the Current view";

    list.cursor = nullptr;
    // A later date makes C move the other way, past A and B to the end. ViewAll counts R1 as well,
    // so position 3 is index 3.
    FillRecord(*list.head->next->record, {"C", "01/09/04"});
    EXPECT_TRUE(list.SortListForward(list.head->next, ViewAll, 3));
    EXPECT_EQ(Labels(list), "R1 A B C");
    EXPECT_EQ(IndexOf(list, list.cursor), 3);
}

TEST(TransactionListTest, SortingNoNodeChangesNothing) {
    TransactionList list;
    BuildList(list, {{"A", "01/02/04"}});
    // Null is a permitted argument and counts as no exchange, so the cursor must stay as it is set
    // here.
    list.cursor = nullptr;
    EXPECT_FALSE(list.SortList(nullptr, ViewAll, 0));
    EXPECT_FALSE(list.SortListForward(nullptr, ViewAll, 0));
    EXPECT_EQ(list.cursor, nullptr);
}

// --- The diagnostic lines of the backward pass ----------------------------------------------

class SortLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        // One folder per test, so that test processes run side by side never share a log.
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::temp_directory_path() / (std::string("brassleaf_sortlog_") + test);
        // Removes what an interrupted earlier run may have left, since an old log.txt would add
        // lines to the comparison.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        // Logging starts only after the folder change, so that no line ends up in the folder the
        // test was started from.
        loggingEnabled = true;
    }
    void TearDown() override {
        // Undoes SetUp in reverse: logging stops first, and the process leaves the folder before
        // it is deleted, because some platforms refuse to remove a working folder that is in use.
        loggingEnabled = false;
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(folder_);
    }
    // The messages of log.txt without their time prefix ("tttt:\t").
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        std::ifstream file(folder_ / "log.txt");
        for (std::string line; std::getline(file, line);) {
            // Cuts at the first colon followed by a tab and skips both characters. A line without
            // that pair is kept whole, so unexpected output still appears in the comparison.
            const std::size_t tab = line.find(":\t");
            messages.push_back(tab == std::string::npos ? line : line.substr(tab + 2));
        }
        return messages;
    }

private:
    std::filesystem::path previousFolder_;
    std::filesystem::path folder_;
};

TEST_F(SortLogTest, BackwardPassLogsDayAndNumberComparisons) {
    TransactionList list;
    BuildList(list, {{"X", "01/01/03"}, {"A", "01/05/04", "105"}, {"B", "01/05/04", "101"}, {"C", "01/09/04", "7"}});
    // B with number 101 meets A with 105 on the same day: the day line ends in 0, so the numbers
    // are compared as well, and again 0 leads to the exchange. In these lines iNext stands for the
    // neighbour towards the head. The forward pass then starts from node 2, which holds A by now,
    // and adds no line.
    list.SortList(NodeAt(list, 2), ViewAll, 0);
    list.SortListForward(NodeAt(list, 2), ViewAll, 0);
    EXPECT_EQ(Labels(list), "X B A C");
    const std::vector<std::string> expected = {
        "SortList: iCurrentD 5 > iNextD 5  iCurrentD > iNextD 0",
        "iNextN 105  iCurrentN 101  (iCurrentN >= iNextN) 0",
        // After the exchange the record meets X of an earlier year: no line for that.
    };
    EXPECT_EQ(Messages(), expected);
}

TEST_F(SortLogTest, DayLineTellsWhenTheCurrentDayIsLater) {
    TransactionList list;
    BuildList(list, {{"A", "01/05/04"}, {"B", "01/09/04"}});
    // Day 9 is later than day 5, so the entry stays where it is and the pass ends without a line
    // about numbers.
    list.SortList(list.tail, ViewAll, 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"SortList: iCurrentD 9 > iNextD 5  iCurrentD > iNextD 1"}));
}

TEST_F(SortLogTest, NoLinesWhileLoggingIsOff) {
    // Overrides the flag that SetUp switched on. The labels show that the exchange still happens
    // without logging.
    loggingEnabled = false;
    TransactionList list;
    BuildList(list, {{"A", "01/05/04", "105"}, {"B", "01/05/04", "101"}});
    list.SortList(list.tail, ViewAll, 0);
    EXPECT_EQ(Labels(list), "B A");
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
