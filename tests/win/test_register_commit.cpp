// Committing a row: what is typed reaches the entry and the file, in date order; what is
// refused shows one message, keeps the cursor in the cell and leaves the file alone.
#include "register_fixture.h"

#include <cmath>
#include <functional>

#include "resources/resource_ids.h"

using register_test::DateKeys;
using register_test::Entries;
using register_test::FileLabels;
using register_test::ListLabels;
using register_test::RegisterTest;

namespace {

// An entry whose new date moves it: the account, the window, the row edited, the date
// typed and the list order that must follow.
struct MovedEntry {
    const char* name;
    std::vector<TestEntry> entries;
    int view;
    int topIndex;
    int row;
    const char* typed;
    std::vector<std::string> order;  // the labels of the list afterwards
};

class RegisterCommit : public RegisterTest {
protected:
    void LeaveTheMovedEntryEveryWay(const MovedEntry& moved);
    // The labels of the entries the view shows, in order.
    static std::vector<std::string> ViewLabels() {
        std::vector<std::string> labels;
        for (TransactionNode* node = transactionList.head; node; node = node->next) {
            if (appState.viewMode == ViewCurrent && node->record->IsReconciled()) continue;
            char label[90];
            node->record->GetDescription(label, sizeof label);
            labels.push_back(label);
        }
        return labels;
    }
    // The record of the entry labelled so, in memory.
    static const TransactionRecord* Entry(const std::string& label) {
        for (TransactionNode* node = transactionList.head; node; node = node->next) {
            char text[90];
            node->record->GetDescription(text, sizeof text);
            if (label == text) return node->record;
        }
        return nullptr;
    }
    // The record of the entry labelled so, in the file.
    TransactionRecord FileEntry(const std::string& label) const { return FileRecord(label); }
};

}  // namespace

TEST_F(RegisterCommit, ATypedRowIsStoredAndSavedWhenTheCursorLeavesIt) {
    Open(Entries(3));
    // The blank entry below the last one, typed in cell by cell.
    Press({VK_DOWN});
    ASSERT_EQ(FocusedCell(), At(3, 1));
    Type("03/15/04");
    Press({VK_TAB});
    Type("101");
    Press({VK_TAB});
    Type("GROCERIES");
    Press({VK_TAB});
    Type("1,234.556");
    Press({VK_TAB});
    EXPECT_TRUE(FileUnchanged()) << "moving within the row writes nothing";
    Press({VK_DOWN});
    const TransactionRecord* stored = Entry("GROCERIES");
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->dateText, "20040315");
    EXPECT_EQ(stored->Number(), 101);
    EXPECT_EQ(stored->Payment(), 1234.56) << "whole cents";
    EXPECT_EQ(stored->Deposit(), 0.0);
    EXPECT_EQ(FileEntry("GROCERIES").Payment(), 1234.56);
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(Cell(3, 4), "1,234.56");
    EXPECT_EQ(FileLabels(File()), (std::vector<std::string>{"E00", "E01", "E02", "GROCERIES"}));
}

// Every way of leaving an edited row puts its entry in date order, in memory, on the
// screen and in the file; every row then shows the entry of its view position, no entry
// is lost or shown twice, and the next edit goes to the entry its row shows.
void RegisterCommit::LeaveTheMovedEntryEveryWay(const MovedEntry& moved) {
    struct Path {
        const char* name;
        std::function<void()> leave;
        bool needsEmptyRow = false;  // a way that needs the window to end before its last row
    };
    const int clicked = moved.row == 3 ? 4 : 3;
    const std::vector<Path> paths = {
        {"a click on the empty row below the last entry", [this] { Click(registerGrid.lastRow + 1, ColumnNumber); },
         true},
        {"Down", [this] { Press({VK_DOWN}); }},
        {"Up", [this] { Press({VK_UP}); }},
        {"Page Up", [this] { Press({VK_PRIOR}); }},
        {"Page Down", [this] { Press({VK_NEXT}); }},
        {"a click on another row", [this, clicked] { Click(clicked, ColumnDescription); }},
        {"the thumb", [this] { DragThumb(0); }},
        {"the mouse wheel", [this] { Wheel(-WHEEL_DELTA); }},
        {"About", [this] {
             answerer_.Expect(IDOK);
             Command(IDM_ABOUT);
         }},
        {"Exit answered No", [this] {
             answerer_.Expect(IDNO);
             Command(IDM_EXIT);
         }},
        {"the View menu", [this, &moved] { Command(moved.view == ViewAll ? IDM_VIEW_ALL : IDM_VIEW_CURRENT); }},
        {"Balance answered No", [this] {
             answerer_.Expect(IDNO);
             answerer_.Expect(IDOK);  // the hint about balancing
             Command(IDM_BALANCE);
         }},
        {"Calculator", [this] {
             answerer_.Expect(IDOK);  // Wine has no calculator of its own
             Command(IDM_CALCULATOR);
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(testing::Message() << moved.name << ", left by " << path.name);
        Open(moved.entries, moved.view);
        ShowWindowAt(moved.topIndex, moved.row, ColumnDate);
        if (path.needsEmptyRow && registerGrid.lastRow == kLastRowIndex) continue;
        TypeInto(moved.row, ColumnDate, moved.typed);
        path.leave();
        std::vector<std::string> inList = ListLabels();
        // Down (or the wheel) from the last entry offers a blank one below it.
        if (!inList.empty() && inList.back().empty()) inList.pop_back();
        EXPECT_EQ(inList, moved.order);
        EXPECT_EQ(FileLabels(File()), moved.order);
        const std::vector<std::string> shown = ViewLabels();
        for (int r = 0; r <= registerGrid.lastRow; ++r)
            EXPECT_EQ(Cell(r, ColumnDescription), shown[appState.topIndex + r]) << "row " << r << " shows its entry";
        if (Cell(registerGrid.currentRow, ColumnDate).empty()) Press({VK_UP});  // not on the blank entry
        const int row = registerGrid.currentRow;
        const std::string label = Cell(row, ColumnDescription);
        registerGrid.SetCurrentCell(row, ColumnDescription);
        TypeInto(row, ColumnDescription, label + "X");
        Press({VK_DOWN});
        EXPECT_NE(Entry(label + "X"), nullptr) << "the edit reached the entry its row showed";
        ExpectEachEntryOnce();
        EXPECT_TRUE(answerer_.Pending() == 0);
    }
}

TEST_F(RegisterCommit, AnEntryMovedByItsNewDateIsInItsPlaceAfterEveryWayOfLeavingIt) {
    LeaveTheMovedEntryEveryWay({"from the top to below E03", Entries(5), ViewCurrent, 0, 0, "02/20/04",
                                {"E01", "E02", "E03", "E00", "E04"}});
    // CLEARED, reconciled, stands between E01 and E02; the Current view does not show it.
    std::vector<TestEntry> entries = Entries(5);
    entries.insert(entries.begin() + 2, TestEntry{"CLEARED", "01/20/04", "", 'R', 0.0, 40.00});
    for (int view : {ViewCurrent, ViewAll}) {
        const int below = view == ViewCurrent ? 0 : 1;  // rows the reconciled entry takes
        LeaveTheMovedEntryEveryWay({view == ViewCurrent ? "down past the hidden CLEARED" : "down past CLEARED",
                                    entries, view, 0, 0, "02/20/04",
                                    {"E01", "CLEARED", "E02", "E03", "E00", "E04"}});
        LeaveTheMovedEntryEveryWay({view == ViewCurrent ? "up past the hidden CLEARED" : "up past CLEARED", entries,
                                    view, 0, 4 + below, "01/10/04",
                                    {"E00", "E04", "E01", "CLEARED", "E02", "E03"}});
    }
}

namespace {

// The labels of Entries(count) with the entry moved standing right after the entry after.
std::vector<std::string> LabelsWithMoved(int count, int moved, int after) {
    std::vector<std::string> order;
    for (int i = 0; i < count; ++i) {
        char label[8];
        snprintf(label, sizeof label, "E%02d", i);
        if (i != moved) order.push_back(label);
        if (i == after) {
            snprintf(label, sizeof label, "E%02d", moved);
            order.push_back(label);
        }
    }
    return order;
}

}  // namespace

// E35, on row 5 of a window from E30 on, dated before E01: it leaves the window upward.
TEST_F(RegisterCommit, AnEntryMovedAboveTheWindowIsInItsPlaceAfterEveryWayOfLeavingIt) {
    LeaveTheMovedEntryEveryWay(
        {"above the window", Entries(60), ViewCurrent, 30, 5, "01/10/04", LabelsWithMoved(60, 35, 0)});
}

// E15, on row 5 of a window from E10 on, dated the last day of 2005: it leaves the window
// downward, to stand between E47 (15 December 2005) and E48.
TEST_F(RegisterCommit, AnEntryMovedBelowTheWindowIsInItsPlaceAfterEveryWayOfLeavingIt) {
    LeaveTheMovedEntryEveryWay(
        {"below the window", Entries(60), ViewAll, 10, 5, "12/31/05", LabelsWithMoved(60, 15, 47)});
}

TEST_F(RegisterCommit, EachRefusedRowShowsOneMessageAndKeepsTheFile) {
    struct Case {
        const char* name;
        int column;
        const char* typed;
        int format;
        const char* caption;
        const char* text;
        int cursorColumn;
    } cases[] = {
        {"mark X", 0, "X", 0, "Entry Error", "The Rectified field can only have the letter \"R\".", 0},
        {"13/45/04", 1, "13/45/04", 0, "Incorrect Date Format",
         "Enter a valid date in the following format MM/DD/YY (i.e. 12/31/04) or delete this transaction.", 1},
        {"31/02/04 in DD/MM/YY", 1, "31/02/04", 1, "Incorrect Date Format",
         "Enter a valid date in the following format DD/MM/YY (i.e. 31/12/04) or delete this transaction.", 1},
        {"04/13/01 in YY/MM/DD", 1, "04/13/01", 2, "Incorrect Date Format",
         "Enter a valid date in the following format YY/MM/DD (i.e. 04/12/31) or delete this transaction.", 1},
        {"04/32/01 in YY/DD/MM", 1, "04/32/01", 3, "Incorrect Date Format",
         "Enter a valid date in the following format YY/DD/MM (i.e. 04/31/12) or delete this transaction.", 1},
        {"an empty date", 1, "", 0, "Incorrect Date Format",
         "Enter a valid date in the following format MM/DD/YY (i.e. 12/31/04) or delete this transaction.", 1},
        {"-5", 4, "-5", 0, "Amount Error", "Enter an amount from 0 to 999,999.99\nin the following format 000,000.00.", 4},
        {"1,000,000", 5, "1,000,000", 0, "Amount Error",
         "Enter an amount from 0 to 999,999.99\nin the following format 000,000.00.", 5},
        {"1.2.3", 4, "1.2.3", 0, "Amount Error",
         "Enter an amount from 0 to 999,999.99\nin the following format 000,000.00.", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Entries(4));
        Command(IDM_DATE_MMDDYY + c.format);
        const storage_test::Bytes before = File();
        const TransactionRecord original = *transactionList.head->next->record;
        registerGrid.SetCurrentCell(1, c.column);
        TypeInto(1, c.column, c.typed);
        const size_t seen = answerer_.Seen().size();
        answerer_.Expect(IDOK);
        Press({VK_DOWN});
        ASSERT_EQ(answerer_.Seen().size(), seen + 1) << "exactly one message";
        EXPECT_EQ(answerer_.Seen().back().caption, c.caption);
        EXPECT_EQ(answerer_.Seen().back().text, c.text);
        EXPECT_EQ(FocusedCell(), At(1, c.cursorColumn)) << "the cursor stays in the cell refused";
        EXPECT_EQ(File(), before) << "nothing was saved";
        EXPECT_EQ(transactionList.head->next->record->Payment(), original.Payment()) << "the amounts stay";
        EXPECT_EQ(transactionList.head->next->record->Deposit(), original.Deposit());
        // Mended, the row goes through.
        TypeInto(1, c.column, c.column == 0 ? "R" : c.column == 1 ? "01/01/04" : "2.00");
        Press({VK_DOWN});
        EXPECT_EQ(answerer_.Seen().size(), seen + 1) << "no second message once mended";
        Command(IDM_DATE_MMDDYY);
        checkEntriesAtEnd_ = true;
        ExpectEachEntryOnce();
    }
}

// A change that takes the balances past 9,999,999.99 is refused and leaves the amounts
// the entry had; a balance that was already past the limit (a damaged file) locks no one in.
// A refused row changes nothing of its entry, not even the fields before the one refused:
// an R mark would otherwise hide from the Current view an entry whose row still holds
// what was typed.
TEST_F(RegisterCommit, ARefusedRowLeavesItsEntryAsItWas) {
    Open(Entries(5));
    const TransactionRecord original = *transactionList.head->next->record;
    registerGrid.SetCurrentCell(1, ColumnMark);
    TypeInto(1, ColumnMark, "R");
    registerGrid.SetCurrentCell(1, ColumnDate);
    TypeInto(1, ColumnDate, "13/45/04");
    registerGrid.SetCurrentCell(1, ColumnDescription);
    TypeInto(1, ColumnDescription, "CHANGED");
    answerer_.Expect(IDOK);
    Press({VK_DOWN});
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Incorrect Date Format");
    EXPECT_EQ(memcmp(transactionList.head->next->record->Bytes(), original.Bytes(), 128), 0) << "the entry as it was";
    EXPECT_EQ(Cell(1, ColumnMark), "R") << "what was typed stays in the row";
    EXPECT_EQ(Cell(1, ColumnDescription), "CHANGED");
    EXPECT_TRUE(FileUnchanged());
    // Mended, the row goes through and, reconciled, leaves the Current view.
    TypeInto(1, ColumnDate, "01/20/04");
    Press({VK_DOWN});
    ASSERT_NE(Entry("CHANGED"), nullptr);
    EXPECT_TRUE(Entry("CHANGED")->IsReconciled());
    EXPECT_EQ(Cell(1, ColumnDescription), "E02") << "the next entry moved up into its row";
    EXPECT_FALSE(appState.accountModified);
}

// R typed and Tab: the entry keeps its row while the row is edited; left, it is saved and
// the Current view no longer shows it, the cursor staying on its row (All view: moving on).
TEST_F(RegisterCommit, AnEntryMarkedRLeavesTheCurrentViewWhenItsRowIsLeft) {
    for (int view : {ViewCurrent, ViewAll}) {
        SCOPED_TRACE(view == ViewCurrent ? "Current view" : "All view");
        Open(Entries(6, 10.00), view);
        registerGrid.SetCurrentCell(2, ColumnMark);
        TypeInto(2, ColumnMark, "R");
        Press({VK_TAB});
        EXPECT_EQ(FocusedCell(), At(2, ColumnDate));
        EXPECT_EQ(Cell(2, ColumnDescription), "E02") << "the row keeps its entry while it is edited";
        EXPECT_EQ(Opening(), "-10.00") << "the balance line counts the mark at once";
        Press({VK_DOWN});
        EXPECT_FALSE(appState.accountModified);
        ASSERT_NE(Entry("E02"), nullptr);
        EXPECT_TRUE(Entry("E02")->IsReconciled());
        EXPECT_TRUE(FileEntry("E02").IsReconciled());
        if (view == ViewCurrent) {
            EXPECT_EQ(Cell(2, ColumnDescription), "E03") << "the next entry moved up into the row";
            EXPECT_EQ(FocusedCell(), At(2, ColumnDate));
            EXPECT_EQ(Cell(4, ColumnDescription), "E05");
            EXPECT_EQ(Cell(5, ColumnDescription), "");
        } else {
            EXPECT_EQ(Cell(2, ColumnDescription), "E02");
            EXPECT_EQ(FocusedCell(), At(3, ColumnDate));
        }
    }
}

TEST_F(RegisterCommit, OverflowIsRefusedOnlyWhenTheChangeCausesIt) {
    Open({{"BIG", "01/05/04", "", 0, 0.0, 999999.99},
          {"MORE", "01/06/04", "", 0, 0.0, 9000000.00},
          {"THIRD", "01/07/04", "", 0, 1.00, 0.0}});
    EXPECT_EQ(Ending(), "9,999,998.99");
    registerGrid.SetCurrentCell(2, 4);
    TypeInto(2, 4, "");  // 9,999,999.99 exactly is still shown
    Press({VK_DOWN});
    Press({VK_UP});
    EXPECT_TRUE(answerer_.Seen().empty());
    EXPECT_EQ(Ending(), "9,999,999.99");
    registerGrid.SetCurrentCell(2, 5);
    TypeInto(2, 5, "0.01");
    const storage_test::Bytes before = File();
    answerer_.Expect(IDOK);
    Press({VK_DOWN});
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Data Entry Error");
    EXPECT_EQ(answerer_.Seen()[0].text, "The ending balance will be too large to display correctly.");
    EXPECT_EQ(FocusedCell(), At(2, 5));
    EXPECT_EQ(transactionList.tail->record->Deposit(), 0.0) << "the refused amount never stays";
    EXPECT_EQ(File(), before);
    TypeInto(2, 5, "");
    Press({VK_UP});

    // An account whose file already holds balances past the limit.
    Open({{"HUGE", "01/05/04", "", 0, 0.0, 5e7}, {"NEXT", "01/06/04", "", 0, 5.0, 0.0}});
    EXPECT_EQ(Ending(), "*,***,***.**");
    registerGrid.SetCurrentCell(1, 3);
    TypeInto(1, 3, "RENAMED");
    Press({VK_UP});
    EXPECT_EQ(answerer_.Seen().size(), 1u) << "no overflow message for what was there";
    EXPECT_FALSE(appState.accountModified) << "saved";
    EXPECT_NE(Entry("RENAMED"), nullptr);
    Command(IDM_VIEW_ALL);
    EXPECT_EQ(appState.viewMenuId, IDM_VIEW_ALL) << "the view changes";
    answerer_.Expect(IDYES);
    Command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(appState.mainWindow)) << "Exit is never blocked by an old overflow";
    checkEntriesAtEnd_ = true;
}

TEST_F(RegisterCommit, AnUntouchedEntryIsNeverRewrittenNorChecked) {
    // Entries as a file may hold them: a year the register shows in two digits, an
    // opening amount beyond the register's own limit, an amount that is no number.
    BuildList(transactionList, Entries(4));
    transactionList.tail->record->SetDate("40040101", 4004, 1);
    NodeAt(transactionList, 1)->record->SetPayment(std::nan(""));
    NodeAt(transactionList, 2)->record->SetDeposit(5000000.00);
    OpenList(ViewAll);
    EXPECT_EQ(Cell(3, 1), "01/01/04");
    EXPECT_EQ(Cell(1, 4), "*,***,***.**");
    EXPECT_EQ(Cell(2, 5), "5,000,000.00");
    // Over every cell of those rows and away again: no message, nothing written.
    registerGrid.SetCurrentCell(1, 1);
    for (int step = 0; step < 12; ++step) Press({VK_TAB});
    Press({VK_DOWN});
    Press({VK_DOWN});
    for (int step = 0; step < 6; ++step) Press({VK_TAB});
    Press({VK_UP});
    Press({VK_UP});
    EXPECT_TRUE(answerer_.Seen().empty());
    EXPECT_TRUE(FileUnchanged());
    // An edit of another row rewrites the file; the untouched entries keep their bytes.
    const storage_test::Bytes before = File();
    registerGrid.SetCurrentCell(0, 3);
    TypeInto(0, 3, "EDITED");
    Press({VK_DOWN});
    const storage_test::Bytes after = File();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(FileLabels(after)[0], "EDITED");
    EXPECT_TRUE(std::equal(before.begin() + 256, before.end(), after.begin() + 256)) << "the other entries' bytes";
    EXPECT_EQ(transactionList.tail->record->Year(), 4004) << "never made 2004 by the two-digit display";
    answerer_.Expect(IDYES);
    Command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(appState.mainWindow)) << "nothing holds up Exit";
}

TEST_F(RegisterCommit, EveryChangeACellTakesMarksTheAccountModified) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a blank", [this] {
             SendMessageA(CellWindow(0, 3), EM_SETSEL, 3, 3);
             Type(" ");
         }},
        {"a character above 0x7E", [this] {
             SendMessageA(CellWindow(0, 3), EM_SETSEL, 3, 3);
             Type("\xE9");
         }},
        {"a paste", [this] {
             if (OpenClipboard(appState.mainWindow)) {
                 EmptyClipboard();
                 HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 8);
                 memcpy(GlobalLock(memory), "PASTED", 7);
                 GlobalUnlock(memory);
                 SetClipboardData(CF_TEXT, memory);
                 CloseClipboard();
             }
             SendMessageA(CellWindow(0, 3), EM_SETSEL, 0, -1);
             SendMessageA(CellWindow(0, 3), WM_PASTE, 0, 0);
         }},
        {"the context menu's Delete", [this] {
             SendMessageA(CellWindow(0, 3), EM_SETSEL, 0, -1);
             SendMessageA(CellWindow(0, 3), WM_CLEAR, 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Entries(2));
        registerGrid.SetCurrentCell(0, 3);
        const std::string before = Cell(0, 3);
        c.change();
        ASSERT_NE(Cell(0, 3), before) << "the cell took the change";
        EXPECT_TRUE(appState.accountModified);
        const std::string typed = Cell(0, 3);
        Press({VK_DOWN});
        EXPECT_FALSE(appState.accountModified) << "saved";
        EXPECT_EQ(FileEntry(typed).Payment(), 1.00) << "the file holds the changed description";
    }
}

TEST_F(RegisterCommit, BothAmountsTypedKeepTheOneOfTheKeysColumn) {
    Open(Entries(2));
    registerGrid.SetCurrentCell(0, 4);
    TypeInto(0, 4, "10.00");
    registerGrid.SetCurrentCell(0, 5);
    TypeInto(0, 5, "5.00");
    Press({VK_RETURN});
    EXPECT_EQ(transactionList.head->record->Deposit(), 5.00);
    EXPECT_EQ(transactionList.head->record->Payment(), 0.0);
    EXPECT_EQ(Cell(0, 4), "");
    EXPECT_EQ(FocusedCell(), At(1, 1)) << "Enter in the Deposit cell goes to the next row's date";
}

TEST_F(RegisterCommit, RefocusingKeepsATypedAmount) {
    Open({{"BIG", "01/05/04", "", 0, 1234.5, 0.0}});
    registerGrid.SetCurrentCell(0, 4);
    TypeInto(0, 4, "1,077.50");
    // A message box or Alt+Tab gives the focus back to the main window, which refocuses.
    SetFocus(appState.mainWindow);
    Pump();
    EXPECT_EQ(FocusedCell(), At(0, 4));
    EXPECT_EQ(Cell(0, 4), "1,077.50") << "the typed amount stays as typed";
}

TEST_F(RegisterCommit, AltDPutsTodayInTheDateCellOnly) {
    Open(Entries(2));
    registerGrid.SetCurrentCell(1, 3);
    answerer_.Expect(IDOK);
    PressWith(VK_MENU, 'D');
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Incorrect Location");
    EXPECT_EQ(answerer_.Seen()[0].text, "You must have the cursor in the date field.");
    registerGrid.SetCurrentCell(1, 1);
    PressWith(VK_MENU, 'D');
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
    EXPECT_EQ(Cell(1, 1), today);
    EXPECT_TRUE(appState.accountModified);
    EXPECT_TRUE(FileUnchanged()) << "nothing is committed yet";
    Press({VK_UP});
    EXPECT_FALSE(appState.accountModified);
}
