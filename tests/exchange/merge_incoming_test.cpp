// A bank file's new entries brought into an account's list: where each one goes, the
// list kept in the register's order under random lists and files, and which entries of
// a file are new at all.
#include "exchange_test_support.h"

#include <cstdlib>
#include <random>

#include "../unit/ledger_fixtures.h"
#include "exchange/merge_incoming.h"

namespace {

// Zero comes first so that any byte FillRecord does not set has a known value: the tests compare
// records over all 128 bytes.
TransactionRecord Record(const TestEntry& entry) {
    TransactionRecord record;
    record.Zero();
    FillRecord(record, entry);
    return record;
}

// Walks the list once by next from the head and once by prev from the tail, putting each node of
// the second walk in front, so both vectors should come out in the same order. A missed prev link
// or a stale tail shows up here even when a forward walk looks right.
void ExpectLinkedBothWays(const TransactionList& list) {
    std::vector<const TransactionNode*> forward, backward;
    for (const TransactionNode* node = list.head; node; node = node->next) forward.push_back(node);
    for (const TransactionNode* node = list.tail; node; node = node->prev) backward.insert(backward.begin(), node);
    EXPECT_EQ(forward, backward) << "the links both ways";
}

// Merges the entries (in register order) into the list and answers the labels in list order.
std::string Merged(TransactionList& list, const std::vector<TestEntry>& incoming) {
    std::vector<TransactionRecord> records;
    for (const TestEntry& entry : incoming) records.push_back(Record(entry));
    // One slot more than needed, so data() points at real storage even when there are no records.
    std::vector<TransactionNode*> inserted(records.size() + 1);
    EXPECT_TRUE(MergeRecords(list, records.data(), records.size(), inserted.data()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // inserted[i] must be the node made for records[i], with the record copied whole.
        EXPECT_EQ(std::memcmp(inserted[i]->record->Bytes(), records[i].Bytes(), 128), 0) << "record " << i;
    }
    ExpectLinkedBothWays(list);
    return Labels(list);
}

// One list and the entries merged into it. The expected text is the labels in list order,
// separated by spaces; new entries have small letters from the end of the alphabet, so their
// places stand out.
struct PlaceCase {
    const char* what;
    std::vector<TestEntry> existing;
    std::vector<TestEntry> incoming;
    const char* expected;
};

TEST(MergeRecords, EachNewEntryGoesToItsDatePlace) {
    const std::vector<TestEntry> month = {{"A", "01/05/26"}, {"B", "01/10/26"}, {"C", "01/20/26"}};
    // An undated entry is a barrier inside the list but not at its end. With A, U, B the new w of
    // January 1 lands after U, although A is of January 5, because it may not pass U; with only U
    // and V, x goes ahead of both. An unnumbered entry of the same day blocks in the same way:
    // with 105 and then an unnumbered B, the new 101 stays after B though it is below 105.
    const PlaceCase cases[] = {
        {"between two days, before the first, after the last", month,
         {{"x", "01/01/26"}, {"y", "01/07/26"}, {"z", "02/01/26"}}, "x A y B C z"},
        {"a day the account has: after its entries", month, {{"x", "01/10/26"}}, "A B x C"},
        {"several new entries of one day keep their order", month,
         {{"x", "01/10/26"}, {"y", "01/10/26"}, {"z", "01/10/26"}}, "A B x y z C"},
        {"a check number between two of the same day",
         {{"A", "01/10/26", "101"}, {"B", "01/10/26", "103"}, {"C", "01/11/26"}}, {{"x", "01/10/26", "102"}},
         "A x B C"},
        {"a check number below every one of its day",
         {{"A", "01/10/26", "101"}, {"B", "01/10/26", "103"}}, {{"x", "01/10/26", "100"}}, "x A B"},
        {"a number beside unnumbered entries of its day stays after them",
         {{"A", "01/10/26"}, {"B", "01/10/26", "105"}}, {{"x", "01/10/26", "101"}}, "A x B"},
        {"a number after an unnumbered entry of its day stays after it",
         {{"A", "01/10/26", "105"}, {"B", "01/10/26"}}, {{"x", "01/10/26", "101"}}, "A B x"},
        {"the blank entry at the end stays at the end", {{"A", "01/05/26"}, {"blank"}}, {{"x", "01/07/26"}},
         "A x blank"},
        {"an undated entry inside the list is never passed",
         {{"A", "01/05/26"}, {"U"}, {"B", "01/10/26"}}, {{"w", "01/01/26"}, {"y", "01/06/26"}, {"x", "01/20/26"}},
         "A U w y B x"},
        {"an empty list", {}, {{"x", "01/07/26"}, {"y", "01/08/26"}}, "x y"},
        {"only undated entries", {{"U"}, {"V"}}, {{"x", "01/07/26"}}, "x U V"},
        {"nothing new", month, {}, "A B C"},
    };
    for (const PlaceCase& c : cases) {
        TransactionList list;
        BuildList(list, c.existing);
        // A plain copy, nothing is sorted here: the incoming entries of each row have to be
        // written in register order already, as MergeRecords is given them.
        std::vector<TestEntry> sorted = c.incoming;
        EXPECT_EQ(Merged(list, sorted), c.expected) << c.what;
    }
}

// Whether next may follow previous in the register's order: by date, and on one day by
// number where both have one.
bool InOrder(const TransactionRecord& previous, const TransactionRecord& next) {
    if (previous.Year() != next.Year()) return previous.Year() < next.Year();
    if (previous.DayOfYear() != next.DayOfYear()) return previous.DayOfYear() < next.DayOfYear();
    // Number 0 stands for no number and fits beside any other. The relation therefore holds for
    // neighbours only: 105, unnumbered, 101 passes pair by pair, although 105 before 101 does not.
    return previous.Number() == 0 || next.Number() == 0 || previous.Number() <= next.Number();
}

// Copies the 128 bytes of each record in list order, so the snapshot stays as it was while the
// list is changed and can be compared with it later.
std::vector<std::string> RecordBytes(const TransactionList& list) {
    std::vector<std::string> bytes;
    for (const TransactionNode* node = list.head; node; node = node->next)
        bytes.emplace_back(reinterpret_cast<const char*>(node->record->Bytes()), 128);
    return bytes;
}

// A random entry of a few days and numbers, so that ties are common.
TransactionRecord RandomRecord(std::mt19937& random, const std::string& label) {
    TestEntry entry{label.c_str()};
    char date[16];
    // The days run from 01 to 06 only, and half of the numbers below are empty.
    std::snprintf(date, sizeof date, "01/%02u/26", 1 + static_cast<unsigned>(random() % 6));
    const char* numbers[] = {"", "", "", "101", "102", "103"};
    entry.date = date;
    entry.number = numbers[random() % 6];
    // Whole amounts of 1, 2 or 3, which the conversion to cents in the random test relies on.
    entry.payment = 1.0 + static_cast<double>(random() % 3);
    return Record(entry);
}

TEST(MergeRecords, RandomListsStayInOrderAndComeBackWhole) {
    const unsigned seed = std::getenv("BRASSLEAF_SEED") ? std::atoi(std::getenv("BRASSLEAF_SEED")) : 20261222u;
    std::mt19937 random(seed);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        // An account in register order (each entry put in place as the register puts a
        // typed one), sometimes with undated entries inside and the blank one at its end.
        TransactionList list;
        const int existingCount = static_cast<int>(random() % 30);
        for (int i = 0; i < existingCount; ++i) {
            TransactionNode* node = list.Append();
            *node->record = RandomRecord(random, "E" + std::to_string(i));
            // About one entry in twelve is replaced by an undated one and left where Append put
            // it; the others are sorted into place at once.
            if (random() % 12 == 0) {
                TransactionRecord undated;
                undated.Zero();
                undated.SetDescription(("U" + std::to_string(i)).c_str());
                *node->record = undated;
            } else {
                list.SortList(node, ViewAll, 0);
            }
        }
        const bool blankAtEnd = random() % 3 == 0;
        if (blankAtEnd) list.Append();
        // Taken after the blank entry is added, so it is part of what must come back unchanged.
        const std::vector<std::string> before = RecordBytes(list);

        // The new entries as a file gives them, put in register order.
        std::vector<IncomingEntry> incoming(random() % 30);
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            const TransactionRecord record = RandomRecord(random, "N" + std::to_string(i));
            IncomingEntry& entry = incoming[i];
            // Clears what is not set below, among it the deposit and the cleared mark.
            entry = IncomingEntry{};
            record.GetDateText(entry.date, sizeof entry.date);
            entry.year = record.Year();
            entry.dayOfYear = record.DayOfYear();
            record.GetNumberText(entry.number, sizeof entry.number);
            record.GetDescription(entry.description, sizeof entry.description);
            // The cast cuts off and does not round. That is exact for the whole amounts of
            // RandomRecord, but 0.29 * 100 in double would give 28, so amounts with cents would
            // need rounding here.
            entry.paymentCents = static_cast<std::int64_t>(record.Payment() * 100);
        }
        std::vector<const IncomingEntry*> order;
        // The sort moves these pointers and not the entries, so incoming must keep its size from
        // here on.
        for (const IncomingEntry& entry : incoming) order.push_back(&entry);
        SortIncomingForRegister(order.data(), order.size());
        std::vector<TransactionRecord> records;
        for (const IncomingEntry* entry : order) {
            TransactionRecord record;
            RecordFromIncoming(*entry, record);
            records.push_back(record);
        }
        // Checks what the merge depends on before it runs, so a fault in SortIncomingForRegister
        // is not taken for one in MergeRecords.
        for (std::size_t i = 1; i < records.size(); ++i) ASSERT_TRUE(InOrder(records[i - 1], records[i]));

        std::vector<TransactionNode*> inserted(records.size() + 1);
        ASSERT_TRUE(MergeRecords(list, records.data(), records.size(), inserted.data()));
        // Every entry once: the account's in their order, the new ones in theirs.
        std::vector<std::string> old, added;
        const TransactionRecord* previousDated = nullptr;
        std::size_t count = 0;
        // The index of the inserted node expected next. The walk moves it on only when it meets
        // that very node, so if inserted nodes stood in another order than their records, next
        // would stop short and the rest would be counted among the old entries; the checks after
        // the loop catch both.
        std::size_t next = 0;
        for (TransactionNode* node = list.head; node; node = node->next, ++count) {
            const std::string bytes(reinterpret_cast<const char*>(node->record->Bytes()), 128);
            if (next < records.size() && node == inserted[next]) {
                ASSERT_EQ(std::memcmp(node->record->Bytes(), records[next].Bytes(), 128), 0);
                ++next;
                added.push_back(bytes);
            } else {
                old.push_back(bytes);
            }
            // Dated neighbours in order, as the register checks its list.
            if (!node->record->HasDate()) {
                // An undated entry breaks the chain: the dated entries on its two sides need not
                // be in order with each other.
                previousDated = nullptr;
                continue;
            }
            if (previousDated) {
                ASSERT_TRUE(InOrder(*previousDated, *node->record)) << Labels(list);
            }
            previousDated = node->record;
        }
        EXPECT_EQ(next, records.size()) << "the inserted nodes, in list order";
        EXPECT_EQ(count, before.size() + records.size());
        EXPECT_EQ(old, before);
        if (blankAtEnd) {
            EXPECT_FALSE(list.tail->record->HasDate()) << "the blank entry ends the list";
        }
        // Exactly where the register's sort puts each entry typed at the end, one by one.
        TransactionList typed;
        // The account is rebuilt from the snapshot, because list already holds the merged entries.
        for (const std::string& bytes : before) std::memcpy(typed.Append()->record->Bytes(), bytes.data(), 128);
        for (const TransactionRecord& record : records) {
            // Finds the first entry of the undated run at the end, if there is one, so the new
            // entry is put in front of the whole run. For a list A, U, blank this is U. When the
            // last entry is dated it stays null and the new entry is appended.
            TransactionNode* undatedEnd = nullptr;
            for (TransactionNode* node = typed.tail; node && !node->record->HasDate(); node = node->prev)
                undatedEnd = node;
            TransactionNode* node = undatedEnd ? typed.InsertBefore(undatedEnd) : typed.Append();
            *node->record = record;
            typed.SortList(node, ViewAll, 0);
        }
        // The one-by-one sort is the reference: the merge must give the same records in the same
        // order, byte for byte.
        EXPECT_EQ(RecordBytes(list), RecordBytes(typed)) << Labels(list) << " | " << Labels(typed);
        // Comes last because it takes out the nodes that the checks above read through inserted.
        RemoveMerged(list, inserted.data(), records.size());
        EXPECT_EQ(RecordBytes(list), before) << "the list as it was";
        ExpectLinkedBothWays(list);
    }
}

// Wraps the transactions in a whole OFX file with a single checking account. It is the SGML form,
// in which simple elements such as CURDEF have no end tag.
std::string Ofx(const std::string& transactions) {
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD"
           "<BANKACCTFROM><BANKID>1<ACCTID>55<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>" +
           transactions + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// An empty number leaves out the CHECKNUM element altogether instead of writing an empty one. No
// FITID is written either, so the text gives these transactions no id from the bank.
std::string Transaction(const char* date, const char* amount, const char* name, const char* number = "") {
    std::string text = "<STMTTRN><TRNTYPE>OTHER<DTPOSTED>" + std::string(date) + "<TRNAMT>" + amount + "<NAME>" + name;
    if (number[0]) text += std::string("<CHECKNUM>") + number;
    return text + "</STMTTRN>";
}

// Takes a file through reading, selection and merging, then selects from the same file again. The
// second selection must find everything in the account, those entries included that the first one
// brought.
TEST(SelectNewEntries, WhatAFileBringsThatTheAccountLacks) {
    TransactionList list;
    BuildList(list, {{"OPENING BALANCE", "01/01/26", "", 'R', 0.0, 500.0},
                     {"RENT", "01/03/26", "101", 0, 650.0},
                     {"COFFEE", "01/04/26", "", 'R', 3.5}});
    // Two of the six are in the account already. RENT has the same day, amount and number 101, and
    // its different description does not matter. COFFEE is of January 5 against January 4, inside
    // the seven days, and being reconciled does not keep the existing entry from matching. The
    // other four are given out of order on purpose.
    const std::string file = Ofx(Transaction("20260103", "-650.00", "RENT TO LANDLORD", "101") +
                                 Transaction("20260105", "-3.50", "COFFEE") +   // two days off, and reconciled
                                 Transaction("20260109", "-20.00", "LUNCH") +
                                 Transaction("20260108", "1200.00", "PAY", "") +
                                 Transaction("20260108", "-45.00", "CHECK", "104") +
                                 Transaction("20260108", "-40.00", "CHECK", "103"));
    const auto read = ReadText(file);
    ASSERT_EQ(read->status, BankReadOk) << read->message;
    IncomingSelection selection;
    ASSERT_TRUE(SelectNewEntries(list, *read, selection));
    EXPECT_EQ(selection.matchedCount, 2u);
    TransactionList added;
    // A list of their own, made only so that Labels can show the order of the records.
    for (const TransactionRecord& record : selection.records) *added.Append()->record = record;
    // In register order: by day, and the numbered ones of a day by number in their places.
    EXPECT_EQ(Labels(added), "PAY CHECK CHECK LUNCH");
    // Index 1 and not 0, because PAY has no number and comes ahead of the checks of January 8.
    // Check 103 is first of the two although the file has 104 before it.
    const TransactionRecord& first = selection.records[1];
    EXPECT_EQ(first.Number(), 103);
    EXPECT_DOUBLE_EQ(first.Payment(), 40.0);
    EXPECT_FALSE(first.IsReconciled());
    EXPECT_DOUBLE_EQ(selection.records[0].Deposit(), 1200.0);
    char date[9];
    selection.records[3].GetDateText(date, sizeof date);
    EXPECT_STREQ(date, "20260109");

    // Brought in, the same file again brings nothing.
    std::vector<TransactionNode*> inserted(selection.records.Size());
    ASSERT_TRUE(MergeRecords(list, selection.records.begin(), selection.records.Size(), inserted.data()));
    EXPECT_EQ(Labels(list), "OPENING BALANCE RENT COFFEE PAY CHECK CHECK LUNCH");
    IncomingSelection again;
    ASSERT_TRUE(SelectNewEntries(list, *read, again));
    EXPECT_EQ(again.records.Size(), 0u);
    // All six now: RENT and COFFEE as before, and the four that were just merged.
    EXPECT_EQ(again.matchedCount, 6u);
}

// The CX line is the QIF mark for a cleared entry. The reader passes it on, but the record made
// from the entry must not be reconciled.
TEST(SelectNewEntries, ACheckedEntryOfTheFileComesInUnreconciled) {
    TransactionList list;
    BuildList(list, {{"OPENING BALANCE", "01/01/26", "", 'R', 0.0, 500.0}});
    const auto read = ReadText(Crlf("!Type:Bank\nD01/05/2026\nT-12.00\nPSHOP\nCX\n^\n"));
    ASSERT_EQ(read->status, BankReadOk) << read->message;
    // Asserted first, since the last check would also pass if the reader had simply missed the
    // mark.
    ASSERT_TRUE(read->entries[0].cleared);
    IncomingSelection selection;
    ASSERT_TRUE(SelectNewEntries(list, *read, selection));
    ASSERT_EQ(selection.records.Size(), 1u);
    EXPECT_FALSE(selection.records[0].IsReconciled());
}

struct OrderCase {
    const char* what;
    std::string file;
    bool assumed;
};

TEST(BankReadResult, SaysWhenTheDatesCouldBeReadEitherWay) {
    // A single date can settle the whole file: 13/04 can only have the day first, and 01/20 only
    // the month first, which also decides the 01/02 before it. Dates like 02/02 mean the same day
    // in either order, so nothing has to be assumed. With 13/01 and 01/13 together no order fits
    // both, and the flag is set.
    const OrderCase cases[] = {
        {"CSV of dates up to the 12th", "Date,Amount\n01/02/2026,-1.00\n03/04/2026,-2.00\n", true},
        {"CSV with a day above 12", "Date,Amount\n01/02/2026,-1.00\n13/04/2026,-2.00\n", false},
        {"CSV whose dates read alike both ways", "Date,Amount\n01/01/2026,-1.00\n02/02/2026,-2.00\n", false},
        {"CSV of ISO dates", "Date,Amount\n2026-01-02,-1.00\n", false},
        {"CSV whose dates disagree", "Date,Amount\n13/01/2026,-1.00\n01/13/2026,-2.00\n", true},
        {"QIF of dates up to the 12th", "!Type:Bank\nD01/02/2026\nT-1.00\n^\n", true},
        {"QIF with a month above 12 in second place", "!Type:Bank\nD01/02/2026\nT-1.00\n^\nD01/20/2026\nT-1.00\n^\n",
         false},
        {"OFX", Ofx(Transaction("20260102", "-1.00", "A")), false},
    };
    for (const OrderCase& c : cases) {
        const auto read = ReadText(c.file);
        // The assumed order is a flag beside the result and not a failure: every row expects
        // BankReadOk, even the one whose dates disagree.
        EXPECT_EQ(read->status, BankReadOk) << c.what << ": " << read->message;
        EXPECT_EQ(read->dateOrderAssumed, c.assumed) << c.what;
    }
}

TEST(BankReadResult, NamesTheHeadersOfAFileWhoseColumnsCannotBeTold) {
    const auto read = ReadText("Wann,Wieviel,Wer\n01.02.2026,\"-1,00\",Laden\n");
    EXPECT_EQ(read->status, BankReadColumnsUnknown);
    // The headers come in file order, each in quotes, joined by a comma and a space. A file whose
    // columns are recognized leaves this text empty, as the second read shows.
    EXPECT_STREQ(read->foundHeaders, "\"Wann\", \"Wieviel\", \"Wer\"");
    const auto good = ReadText("Date,Amount\n01/02/2026,-1.00\n");
    EXPECT_STREQ(good->foundHeaders, "");
}

// The first statement has an empty account id, so an id could not single it out. Its place in the
// file, counted from 0, can.
TEST(BankReadResult, AStatementIsTakenByItsPlaceAsWellAsByItsId) {
    // A format for snprintf: the first %s takes the account id and the second the transactions.
    const std::string statement = "<STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>%s<ACCTTYPE>CHECKING"
                                  "</BANKACCTFROM><BANKTRANLIST>%s</BANKTRANLIST></STMTRS></STMTTRNRS>";
    auto make = [&](const char* id, const std::string& transactions) {
        // snprintf cuts longer text without failing the test, and the closing tags would be lost,
        // so a statement has to stay below 1024 characters.
        char text[1024];
        std::snprintf(text, sizeof text, statement.c_str(), id, transactions.c_str());
        return std::string(text);
    };
    const std::string file = "OFXHEADER:100\n\n<OFX><BANKMSGSRSV1>" + make("", Transaction("20260102", "-1.00", "A")) +
                             make("22", Transaction("20260103", "-2.00", "B") + Transaction("20260104", "-3.00", "C")) +
                             "</BANKMSGSRSV1></OFX>\n";
    // Without a chosen statement the reader does not pick one of the two; it reports that there
    // are several and lists them.
    const auto several = ReadText(file);
    EXPECT_EQ(several->status, BankReadSeveralAccounts);
    ASSERT_EQ(several->statementCount, 2u);
    EXPECT_STREQ(several->statements[0].accountId, "");
    for (int place : {0, 1}) {
        BankReadOptions options;
        options.statement = place;
        const auto read = ReadText(file, options);
        ASSERT_EQ(read->status, BankReadOk) << read->message;
        // The statements have one and two transactions, so the count shows which of them was read.
        EXPECT_EQ(read->entries.Size(), place == 0 ? 1u : 2u);
        EXPECT_EQ(read->chosenStatement, static_cast<std::size_t>(place));
    }
    BankReadOptions beyond;
    // Places 0 and 1 exist, so 2 is the first one past the end.
    beyond.statement = 2;
    EXPECT_EQ(ReadText(file, beyond)->status, BankReadAccountNotFound);
}

}  // namespace
