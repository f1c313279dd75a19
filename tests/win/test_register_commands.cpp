// The register under the menu commands: New and Delete Transaction, the guards that
// commit or drop the row being edited, saving that fails, and the register with no
// account open.
#include "register_fixture.h"

#include "resources/resource_ids.h"

using register_test::Entries;
using register_test::FileLabels;
using register_test::ListLabels;
using register_test::RegisterTest;

namespace {

using Names = std::vector<std::string>;

class RegisterCommands : public RegisterTest {};

}  // namespace

TEST_F(RegisterCommands, NewTransactionOpensAnEmptyRowAboveTheCursorRow) {
    Open(Entries(8));
    // Row 5: the entries from row 5 on move down one row.
    registerGrid.SetCurrentCell(5, 3);
    Command(IDM_NEW_TRANSACTION);
    EXPECT_EQ(FocusedCell(), At(5, 1));
    EXPECT_EQ(Cell(5, 3), "");
    EXPECT_EQ(Cell(6, 3), "E05");
    EXPECT_TRUE(appState.accountModified);
    answerer_.Expect(IDOK);
    Press({VK_TAB});
    ASSERT_EQ(answerer_.Seen().size(), 1u) << "the new row needs a date first";
    EXPECT_EQ(answerer_.Seen()[0].caption, "Incorrect Date Format");
    TypeInto(5, 1, "01/20/04");
    Type("");
    Press({VK_DOWN});
    EXPECT_EQ(ListLabels(), (Names{"E00", "E01", "", "E02", "E03", "E04", "E05", "E06", "E07"}))
        << "dated 20 January, it moved to its place";
    EXPECT_EQ(FileLabels(File()).size(), 9u);

    // Row 0 with the window at the head: the new entry becomes the first one.
    Open(Entries(3));
    registerGrid.SetCurrentCell(0, 1);
    Command(IDM_NEW_TRANSACTION);
    EXPECT_EQ(transactionList.head->record->description[0], 0);
    EXPECT_EQ(transactionList.cursor, transactionList.head);
    EXPECT_EQ(Cell(1, 3), "E00");

    // The blank entry at the end is already the new one.
    Open(Entries(3));
    Press({VK_DOWN});
    const size_t count = EntryCount();
    Command(IDM_NEW_TRANSACTION);
    EXPECT_EQ(EntryCount(), count);
    EXPECT_EQ(FocusedCell(), At(3, 1));
    checkEntriesAtEnd_ = false;  // the undated entry above is the user's to finish
}

TEST_F(RegisterCommands, DeleteTransactionAsksAndSavesAtOnce) {
    Open(Entries(10));
    registerGrid.SetCurrentCell(3, 3);
    answerer_.Expect(IDNO);
    Command(IDM_DELETE_TRANSACTION);
    EXPECT_EQ(EntryCount(), 10u);
    EXPECT_EQ(FocusedCell(), At(3, 3)) << "No: the cursor returns to its cell";
    EXPECT_TRUE(FileUnchanged());

    answerer_.Expect(IDYES);
    Command(IDM_DELETE_TRANSACTION);
    ASSERT_EQ(answerer_.Seen().size(), 2u);
    EXPECT_EQ(answerer_.Seen()[1].caption, "Delete Transaction");
    EXPECT_EQ(answerer_.Seen()[1].text, "Are you sure?");
    EXPECT_EQ(Cell(3, 3), "E04") << "the rows below move up";
    EXPECT_EQ(FocusedCell(), At(2, 1));
    EXPECT_EQ(FileLabels(File()), (Names{"E00", "E01", "E02", "E04", "E05", "E06", "E07", "E08", "E09"}));

    // Row 0 showing the first entry.
    registerGrid.SetCurrentCell(0, 3);
    answerer_.Expect(IDYES);
    Command(IDM_DELETE_TRANSACTION);
    EXPECT_EQ(Cell(0, 3), "E01");
    EXPECT_EQ(FocusedCell(), At(0, 1));
    EXPECT_EQ(FileLabels(File()).front(), "E01");
}

TEST_F(RegisterCommands, DeletingTheLastEntryShownInRowZeroShowsTheOneBefore) {
    Open(Entries(30));
    ShowWindowAt(29, 0, 1);
    answerer_.Expect(IDYES);
    Command(IDM_DELETE_TRANSACTION);
    EXPECT_EQ(appState.topIndex, 28) << "the window starts one entry earlier";
    EXPECT_EQ(Cell(0, 3), "E28");
    EXPECT_EQ(FileLabels(File()).size(), 29u);
}

TEST_F(RegisterCommands, TheOnlyEntryCannotBeDeleted) {
    Open(Entries(1));
    registerGrid.SetCurrentCell(0, 1);
    answerer_.Expect(IDYES);
    answerer_.Expect(IDOK);
    Command(IDM_DELETE_TRANSACTION);
    ASSERT_EQ(answerer_.Seen().size(), 2u);
    EXPECT_EQ(answerer_.Seen()[1].caption, "Delete Transaction");
    EXPECT_EQ(answerer_.Seen()[1].text,
              "An account needs at least one transaction.\nThe transaction you are trying to delete is the last "
              "remaining transaction.\nEnter another transaction if you want to delete this transaction.");
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_TRUE(FileUnchanged());
}

// The blank entry at the end is left by every way the cursor can leave it, and never
// reaches the file.
TEST_F(RegisterCommands, TheBlankEntryAtTheEndIsNeverSaved) {
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Up", [this] { Press({VK_UP}); }},
        {"the thumb", [this] { DragThumb(0); }},
        {"a click above", [this] { Click(0, 3); }},
        {"the View menu", [this] { Command(IDM_VIEW_ALL); }},
        {"a date format", [this] { Command(IDM_DATE_DDMMYY); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Open(Entries(4));
        Command(IDM_DATE_MMDDYY);
        Command(IDM_VIEW_CURRENT);
        registerGrid.SetCurrentCell(3, 3);
        TypeInto(3, 3, "CHANGED");
        Press({VK_DOWN});  // saved, and the blank entry offered below
        ASSERT_EQ(EntryCount(), 5u);
        const storage_test::Bytes saved = File();
        way.leave();
        EXPECT_EQ(EntryCount(), 4u) << "the blank entry went";
        EXPECT_EQ(File(), saved);
        EXPECT_EQ(FileLabels(File()).size(), 4u);
        ExpectEachEntryOnce();
    }
    EXPECT_TRUE(answerer_.Seen().empty()) << "no way of leaving it asks for a date";
}

TEST_F(RegisterCommands, TheThumbCommitsAndSavesTheRowItLeaves) {
    Open(Entries(40));
    registerGrid.SetCurrentCell(17, 3);
    TypeInto(17, 3, "THUMBED");
    DragThumb(5);
    EXPECT_FALSE(appState.accountModified);
    const Names inFile = FileLabels(File());
    EXPECT_NE(std::find(inFile.begin(), inFile.end(), "THUMBED"), inFile.end());
    EXPECT_EQ(Cell(0, 3), "E05");
    EXPECT_EQ(FocusedCell(), At(0, 1));
}

TEST_F(RegisterCommands, AGuardThatRefusesShowsOneMessageAndStops) {
    Open(Entries(4));
    registerGrid.SetCurrentCell(1, 1);
    TypeInto(1, 1, "13/45/04");
    registerGrid.SetCurrentCell(1, 3);  // as if clicked there without leaving the row
    for (int id : {IDM_ABOUT, IDM_VIEW_ALL, IDM_DATE_DDMMYY, IDM_NEW_TRANSACTION}) {
        SCOPED_TRACE(id);
        const size_t seen = answerer_.Seen().size();
        answerer_.Expect(IDOK);
        Command(id);
        ASSERT_EQ(answerer_.Seen().size(), seen + 1) << "one message";
        EXPECT_EQ(answerer_.Seen().back().caption, "Incorrect Date Format");
        EXPECT_EQ(appState.viewMenuId, IDM_VIEW_CURRENT) << "the command did not run";
        EXPECT_EQ(Cell(1, 1), "13/45/04") << "what was typed stays";
    }
    EXPECT_TRUE(FileUnchanged());
    checkEntriesAtEnd_ = false;
}

TEST_F(RegisterCommands, AFailedSaveKeepsTheAccountModifiedAndTriesAgain) {
    Open(Entries(3));
    registerGrid.SetCurrentCell(0, 3);
    TypeInto(0, 3, "KEPT");
    calls_.failingWrite = 1;
    answerer_.Expect(IDOK);
    Press({VK_DOWN});
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "File Write Error");
    EXPECT_TRUE(appState.accountModified) << "the next chance saves again";
    EXPECT_TRUE(FileUnchanged());
    // A command that needs the account saved does not go on while the save fails.
    answerer_.Expect(IDOK);
    Command(IDM_VIEW_ALL);
    EXPECT_EQ(appState.viewMenuId, IDM_VIEW_CURRENT);
    calls_.Heal();
    Command(IDM_VIEW_ALL);
    EXPECT_EQ(appState.viewMenuId, IDM_VIEW_ALL);
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(FileLabels(File()).front(), "KEPT");
}

TEST_F(RegisterCommands, TheContextMenuOpensOnlyOnTheCursorCell) {
    Open(Entries(3));
    registerGrid.SetCurrentCell(0, 3);
    // Another cell's context menu would paste into a row no key commits.
    LRESULT shown = SendMessageA(CellWindow(2, 3), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(CellWindow(2, 3)),
                                 MAKELPARAM(10, 10));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(FocusedCell(), At(0, 3));
    EXPECT_TRUE(FileUnchanged());
}

// With no account open (a failed open), nothing the user does in the register reaches
// an entry or marks an account modified.
TEST_F(RegisterCommands, WithNoAccountOpenTheRegisterIgnoresEverything) {
    appState.accountOpen = 0;
    transactionList.Clear();
    registerGrid.EmptyRegister();
    registerGrid.SetCurrentCell(0, 1);
    Type("12/01/04");
    Press({VK_TAB, VK_DOWN, VK_NEXT, VK_PRIOR, VK_UP, VK_RETURN});
    PressWith(VK_MENU, 'D');
    Click(3, 3);
    Click(0, 4, true);
    DragThumb(10);
    SendMessageA(cellWindows[0], WM_PASTE, 0, 0);
    Command(IDM_NEW_TRANSACTION);
    answerer_.Expect(IDYES);
    Command(IDM_DELETE_TRANSACTION);
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(transactionList.head, nullptr) << "no entry was made or changed";
    EXPECT_TRUE(IsWindow(appState.mainWindow));
    checkEntriesAtEnd_ = false;
}

// A scroll-bar step while no cell has the focus (another window has it) moves nothing.
TEST_F(RegisterCommands, AScrollStepWithNoCellFocusedMovesNothing) {
    Open(Entries(3));
    HWND other = CreateWindowExA(0, "edit", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetFocus(other);
    ASSERT_EQ(FocusedCell(), -1);
    SendMessageA(appState.mainWindow, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(scrollBar));
    EXPECT_EQ(EntryCount(), 3u) << "no blank entry appended";
    EXPECT_EQ(registerGrid.currentRow, 2);
    DestroyWindow(other);
    EXPECT_TRUE(FileUnchanged());
}

// The window shows the view's last entry alone in row 0, and the list's last entry is
// reconciled (hidden in the Current view): deleting the entry shows the ones before it.
TEST_F(RegisterCommands, DeletingTheWindowsOnlyEntryShowsTheEntriesBeforeIt) {
    std::vector<TestEntry> entries = Entries(19);
    entries.push_back({"CLEARED", "12/15/04", "", 'R', 0.0, 50.00});
    const struct {
        int view;
        const char* deleted;
        const char* shownAfter;
    } cases[] = {{ViewCurrent, "E18", "E17"}, {ViewAll, "CLEARED", "E18"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view == ViewCurrent ? "Current view" : "All view");
        Open(entries, c.view);
        // To the end of the view: Up at row 0, then Page Down.
        registerGrid.SetCurrentCell(0, ColumnDate);
        Press({VK_UP});
        Press({VK_NEXT});
        ASSERT_EQ(Cell(0, ColumnDescription), c.deleted);
        ASSERT_EQ(registerGrid.lastRow, 0) << "the last entry alone";
        answerer_.Expect(IDYES);
        Command(IDM_DELETE_TRANSACTION);
        const int shown = appState.transactionCount;
        EXPECT_EQ(appState.topIndex, shown - 1) << "the window starts at the view's last entry";
        EXPECT_EQ(Cell(0, ColumnDescription), c.shownAfter);
        EXPECT_EQ(FocusedCell(), At(0, ColumnDate));
        const Names inFile = FileLabels(File());
        EXPECT_EQ(inFile.size(), 19u);
        EXPECT_EQ(std::find(inFile.begin(), inFile.end(), c.deleted), inFile.end());
        EXPECT_EQ(EntryCount(), 19u) << "no blank entry was made";
        // Up walks back over the entries before it.
        Press({VK_UP});
        EXPECT_EQ(Cell(0, ColumnDescription), c.view == ViewCurrent ? "E16" : "E17");
    }
}

// A save that fails keeps the cursor in the row it was leaving, whichever way it left.
TEST_F(RegisterCommands, AFailedSaveStopsTheMove) {
    struct Way {
        const char* name;
        int column;  // where the cursor is when the row is left
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Down", ColumnDescription, [this] { Press({VK_DOWN}); }},
        {"Up", ColumnDescription, [this] { Press({VK_UP}); }},
        {"Page Down", ColumnDescription, [this] { Press({VK_NEXT}); }},
        {"Page Up", ColumnDescription, [this] { Press({VK_PRIOR}); }},
        {"Enter in the Deposit cell", ColumnDeposit, [this] { Press({VK_RETURN}); }},
        {"a click on another row", ColumnDescription, [this] { Click(9, ColumnNumber); }},
        {"the scroll bar's arrow", ColumnDescription, [this] {
             SendMessageA(appState.mainWindow, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(scrollBar));
             Pump();
         }},
        {"the thumb", ColumnDescription, [this] { DragThumb(0); }},
        {"the mouse wheel", ColumnDescription, [this] { Wheel(-WHEEL_DELTA); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Open(Entries(40));
        ShowWindowAt(10, 5, ColumnDescription);
        TypeInto(5, ColumnDescription, "KEPT");
        registerGrid.SetCurrentCell(5, way.column);
        calls_.failingWrite = 1;
        const size_t seen = answerer_.Seen().size();
        answerer_.Expect(IDOK);
        way.leave();
        ASSERT_EQ(answerer_.Seen().size(), seen + 1) << "one message";
        EXPECT_EQ(answerer_.Seen().back().caption, "File Write Error");
        EXPECT_EQ(FocusedCell(), At(5, way.column)) << "the cursor stays where it was";
        EXPECT_EQ(appState.topIndex, 10) << "the window stays";
        EXPECT_EQ(Cell(5, ColumnDescription), "KEPT");
        EXPECT_TRUE(appState.accountModified);
        EXPECT_TRUE(FileUnchanged());
        calls_.Heal();
        Press({VK_DOWN});
        EXPECT_FALSE(appState.accountModified);
        const Names inFile = FileLabels(File());
        EXPECT_NE(std::find(inFile.begin(), inFile.end(), "KEPT"), inFile.end()) << "saved at the next chance";
    }
}
