// Entries that move to their date-order place when a row is left: every row then shows
// the entry it is bound to, what the person types next reaches the entry they see, and
// the file holds each entry once with what was typed, at once.
#include "register_fixture.h"

#include <functional>

#include "resources/resource_ids.h"

using register_test::FileRecords;
using register_test::ListLabels;
using register_test::RegisterTest;

namespace {

using Names = std::vector<std::string>;

std::string Label(const TransactionRecord& record) {
    char text[90];
    record.GetDescription(text, sizeof text);
    return text;
}

class RegisterMovedEntries : public RegisterTest {
protected:
    // The file's entry labelled so (an empty record when it is not there, a failure then).
    TransactionRecord FileEntry(const std::string& label) const {
        for (const TransactionRecord& record : FileRecords(File()))
            if (Label(record) == label) return record;
        ADD_FAILURE() << label << " is not in the file";
        return TransactionRecord{};
    }
    // The view position of the entry labelled so, or -1.
    static int ViewPosition(const std::string& label) {
        int position = 0;
        for (TransactionNode* node = transactionList.head; node; node = node->next) {
            if (appState.viewMode == ViewCurrent && node->record->IsReconciled()) continue;
            if (Label(*node->record) == label) return position;
            ++position;
        }
        return -1;
    }
};

// An outstanding check written before the statement: its new date takes it in front of
// the reconciled opening entry, which the Current view does not show.
std::vector<TestEntry> BakeryAndCinema() {
    return {{"OPENING BALANCE", "01/10/26", "", 'R', 0.0, 500.00},
            {"Bakery", "01/12/26", "", 0, 12.00, 0.0},
            {"Cinema", "01/14/26", "", 0, 20.00, 0.0}};
}

}  // namespace

TEST_F(RegisterMovedEntries, AClickAfterADateMovedAnEntryPastAHiddenOneEditsTheEntryClicked) {
    for (int view : {ViewCurrent, ViewAll}) {
        for (int column = ColumnMark; column <= ColumnDeposit; ++column) {
            SCOPED_TRACE(testing::Message() << (view == ViewCurrent ? "Current" : "All") << " view, click on column "
                                            << column);
            Open(BakeryAndCinema(), view);
            const int bakeryRow = view == ViewCurrent ? 0 : 1;
            registerGrid.SetCurrentCell(bakeryRow + 1, ColumnDate);
            TypeInto(bakeryRow + 1, ColumnDate, "01/05/26");
            Click(bakeryRow, column);
            const int row = registerGrid.currentRow;
            EXPECT_EQ(Cell(row, ColumnDescription), "Bakery") << "the cursor is on the entry clicked";
            EXPECT_EQ(FocusedCell(), At(row, column));
            EXPECT_EQ(FileEntry("Cinema").Year(), 2026);
            EXPECT_STREQ(FileEntry("Cinema").dateText, "20260105") << "the row left was saved";
            if (column != ColumnDescription) Click(row, ColumnDescription);
            TypeInto(row, ColumnDescription, "Bakery bread");
            Press({VK_DOWN});

            const std::vector<TransactionRecord> file = FileRecords(File());
            Names labels;
            for (const TransactionRecord& record : file) labels.push_back(Label(record));
            EXPECT_EQ(labels, (Names{"Cinema", "OPENING BALANCE", "Bakery bread"}));
            const TransactionRecord cinema = FileEntry("Cinema");
            EXPECT_STREQ(cinema.dateText, "20260105");
            EXPECT_EQ(cinema.Payment(), 20.00);
            const TransactionRecord bakery = FileEntry("Bakery bread");
            EXPECT_STREQ(bakery.dateText, "20260112");
            EXPECT_EQ(bakery.Payment(), 12.00);
            const TransactionRecord opening = FileEntry("OPENING BALANCE");
            EXPECT_TRUE(opening.IsReconciled());
            EXPECT_EQ(opening.Deposit(), 500.00);
            EXPECT_EQ(ListLabels(), (Names{"Cinema", "OPENING BALANCE", "Bakery bread", ""}))
                << "and a blank entry offered below the last one";
        }
    }
}

// Outstanding entries fill the window with reconciled ones among them, one right in front
// of the window's first row. The entry on the last row gets a date that takes it past a
// reconciled entry (or a new row there does), and the key that leaves the row writes it
// to the file before the next key.
TEST_F(RegisterMovedEntries, ARowLeftFromTheLastRowIsSavedAtOnceWhenItsDateMovesItPastAHiddenEntry) {
    // O00..O29 from 1 March 2026, twenty a month; R1 in front of O11, R2 in front of O21.
    static std::deque<std::string> texts;
    std::vector<TestEntry> entries;
    for (int i = 0; i < 30; ++i) {
        char label[8], date[12];
        snprintf(label, sizeof label, "O%02d", i);
        snprintf(date, sizeof date, "%02d/%02d/26", 3 + i / 20, 1 + i % 20);
        texts.push_back(label);
        texts.push_back(date);
        if (i == 11) entries.push_back({"R1", texts.back().c_str(), "", 'R', 0.0, 5.00});
        if (i == 21) entries.push_back({"R2", texts.back().c_str(), "", 'R', 0.0, 5.00});
        TestEntry entry{texts[texts.size() - 2].c_str()};
        entry.date = texts.back().c_str();
        entry.payment = 1.00;
        entries.push_back(entry);
    }
    struct Way {
        const char* name;
        bool newRow;
        WORD key;
    } ways[] = {{"a changed date, Down", false, VK_DOWN},
                {"a changed date, Enter", false, VK_RETURN},
                {"a new row, Down", true, VK_DOWN},
                {"a new row, Enter", true, VK_RETURN}};
    // Past R1, above the window; past R2, inside it.
    const struct {
        const char* typed;
        const char* stored;
    } dates[] = {{"03/05/26", "20260305"}, {"04/01/26", "20260401"}};
    for (int view : {ViewCurrent, ViewAll}) {
        for (const auto& date : dates) {
            for (const Way& way : ways) {
                SCOPED_TRACE(testing::Message() << (view == ViewCurrent ? "Current" : "All") << " view, " << way.name
                                                << ", " << date.typed);
                Open(entries, view);
                // The window ends with the view's last entry, on the last row.
                ShowWindowAt(appState.transactionCount - kRowCount, kLastRowIndex, ColumnDate);
                std::string label = Cell(kLastRowIndex, ColumnDescription);
                ASSERT_EQ(label, "O29");
                if (way.newRow) {
                    Press({VK_DOWN});  // a new entry offered on the last row
                    ASSERT_EQ(FocusedCell(), At(kLastRowIndex, ColumnDate));
                    ASSERT_EQ(Cell(kLastRowIndex, ColumnDescription), "");
                    label = "NEW";
                }
                TypeInto(kLastRowIndex, ColumnDate, date.typed);
                Press({VK_TAB, VK_TAB});  // past Num into the Description cell
                if (way.newRow) Type("NEW");
                Press({VK_TAB});
                if (way.newRow) Type("3.00");
                if (way.key == VK_RETURN) Press({VK_TAB});  // Enter in the Deposit cell goes to the next row
                Press({way.key});
                EXPECT_FALSE(appState.accountModified);
                EXPECT_STREQ(FileEntry(label).dateText, date.stored) << "the file holds the row as left";
                EXPECT_EQ(FileEntry(label).Payment(), way.newRow ? 3.00 : 1.00);
                const int position = ViewPosition(label);
                ASSERT_GE(position, 0);
                const int row = position - appState.topIndex;
                if (row >= 0 && row <= registerGrid.lastRow) {
                    EXPECT_EQ(Cell(row, ColumnDate), date.typed) << "the row that shows it";
                }
            }
        }
    }
}
