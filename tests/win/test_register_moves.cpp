// The register's rows over the list: what they show in each view and date format, and
// how the cursor and the window move with the keys, the scroll bar and the mouse.
#include "register_fixture.h"

#include <functional>
#include <utility>

#include "resources/resource_ids.h"

using register_test::Entries;
using register_test::FileLabels;
using register_test::RegisterTest;

namespace {

class RegisterMoves : public RegisterTest {};

}  // namespace

TEST_F(RegisterMoves, RowsShowTheEntriesInEachViewAndDateFormat) {
    Open({{"OPENING BALANCE", "01/01/04", "", 'R', 0.0, 1000.00},
          {"CHECK", "01/05/04", "101", 0, 1234.5, 0.0},
          {"PAY", "02/15/04", "ATM", 0, 999.99, 0.0},
          {"HUGE", "03/31/05", "", 0, 0.0, 1e300}});
    struct Case {
        int view;
        int format;
        std::vector<std::vector<std::string>> rows;  // R, Date, Num, Description, Payment, Deposit, Balance
        const char* opening;
        const char* ending;
    } cases[] = {
        {ViewCurrent, 0,
         {{"", "01/05/04", "101", "CHECK", "1,234.50", "", "-234.50"},
          {"", "02/15/04", "ATM", "PAY", "999.99", "", "-1,234.49"},
          {"", "03/31/05", "", "HUGE", "", "*,***,***.**", "*,***,***.**"}},
         "1,000.00", "*,***,***.**"},
        {ViewAll, 1,
         {{"R", "01/01/04", "", "OPENING BALANCE", "", "1,000.00", "1,000.00"},
          {"", "05/01/04", "101", "CHECK", "1,234.50", "", "-234.50"},
          {"", "15/02/04", "ATM", "PAY", "999.99", "", "-1,234.49"},
          {"", "31/03/05", "", "HUGE", "", "*,***,***.**", "*,***,***.**"}},
         "1,000.00", "*,***,***.**"},
        {ViewAll, 2, {{"R", "04/01/01"}, {"", "04/01/05"}, {"", "04/02/15"}, {"", "05/03/31"}}, "1,000.00", nullptr},
        {ViewAll, 3, {{"R", "04/01/01"}, {"", "04/05/01"}, {"", "04/15/02"}, {"", "05/31/03"}}, "1,000.00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", format " << c.format);
        Command(c.view == ViewAll ? IDM_VIEW_ALL : IDM_VIEW_CURRENT);
        Command(IDM_DATE_MMDDYY + c.format);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t column = 0; column < c.rows[r].size(); ++column)
                EXPECT_EQ(Cell(static_cast<int>(r), static_cast<int>(column)), c.rows[r][column]) << r << "," << column;
        for (int column = 0; column < 7; ++column) EXPECT_EQ(Cell(static_cast<int>(c.rows.size()), column), "");
        EXPECT_EQ(Opening(), c.opening);
        if (c.ending) {
            EXPECT_EQ(Ending(), c.ending);
        }
    }
    EXPECT_TRUE(FileUnchanged()) << "showing changes nothing";
}

TEST_F(RegisterMoves, NineteenEntriesStartOneDownWithTheCursorOnTheLastFilledRow) {
    Open(Entries(19));
    EXPECT_EQ(appState.topIndex, 1);
    EXPECT_EQ(Cell(0, 3), "E01");
    EXPECT_EQ(Cell(17, 3), "E18");
    EXPECT_EQ(Cell(18, 3), "") << "the last row stays free";
    EXPECT_EQ(registerGrid.lastRow, 17);
    EXPECT_EQ(FocusedCell(), At(17, 1));
}

TEST_F(RegisterMoves, DownPastTheLastEntryOffersABlankOneThatUpTakesAway) {
    Open(Entries(3));
    ASSERT_EQ(FocusedCell(), At(2, 1));
    Press({VK_DOWN});
    EXPECT_EQ(FocusedCell(), At(3, 1));
    EXPECT_EQ(EntryCount(), 4u) << "a blank entry below the last one";
    EXPECT_TRUE(FileUnchanged());
    Press({VK_UP});
    EXPECT_EQ(FocusedCell(), At(2, 1));
    EXPECT_EQ(EntryCount(), 3u);
    EXPECT_TRUE(FileUnchanged()) << "the blank entry never reached the file";
}

TEST_F(RegisterMoves, PageUpFromThirtyGoesToTwelveThenToTheTop) {
    Open(Entries(60));
    ShowWindowAt(30, 5, 1);
    Press({VK_PRIOR});
    EXPECT_EQ(appState.topIndex, 12);
    EXPECT_EQ(Cell(0, 3), "E12");
    EXPECT_EQ(FocusedCell(), At(5, 1)) << "the row stays";
    Press({VK_PRIOR});
    EXPECT_EQ(appState.topIndex, 0);
    EXPECT_EQ(FocusedCell(), At(0, 1));
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(RegisterMoves, PageDownMovesByEighteenAndNeverAppends) {
    Open(Entries(40));
    ShowWindowAt(0, 3, 1);
    Press({VK_NEXT});
    EXPECT_EQ(appState.topIndex, 18);
    EXPECT_EQ(Cell(0, 3), "E18") << "the old row 18 is the new row 0";
    int low = -1, high = -1;
    GetScrollRange(scrollBar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 39) << "one position an entry shown";
    EXPECT_EQ(GetScrollPos(scrollBar, SB_CTL), 18 + 3) << "the thumb at the cursor row's entry";
    Press({VK_NEXT});
    EXPECT_EQ(appState.topIndex, 36);
    EXPECT_EQ(registerGrid.lastRow, 3);
    EXPECT_EQ(FocusedCell(), At(3, 1));
    Press({VK_NEXT});
    EXPECT_EQ(FocusedCell(), At(3, 1)) << "a window that is not full moves the cursor to its last row";
    EXPECT_EQ(EntryCount(), 40u) << "Page Down never appends";
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(RegisterMoves, TheThumbScrollsAFortyThousandEntryAccountToItsEnd) {
    Open(Entries(40000));
    registerGrid.SetCurrentCell(0, 1);
    DragThumb(0);
    EXPECT_EQ(appState.topIndex, 0);
    EXPECT_EQ(Cell(0, 3), "E00");
    DragThumb(39999);
    EXPECT_EQ(appState.topIndex, 39999);
    EXPECT_EQ(Cell(0, 3), "E39999");
    EXPECT_EQ(FocusedCell(), At(0, 1));
    DragThumb(33000);
    EXPECT_EQ(Cell(0, 3), "E33000") << "positions above 32,767 are read whole";
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(RegisterMoves, TabWalksTheRowAndShiftTabActsAsTab) {
    Open(Entries(2));
    registerGrid.SetCurrentCell(1, 1);
    for (int column : {2, 3, 4, 5, 0, 1}) {
        Press({VK_TAB});
        EXPECT_EQ(FocusedCell(), At(1, column)) << "Tab into column " << column;
    }
    registerGrid.SetCurrentCell(1, 1);
    PressWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(FocusedCell(), At(1, 2)) << "Shift is not looked at";
    EXPECT_TRUE(FileUnchanged()) << "moving within an unchanged row writes nothing";
}

TEST_F(RegisterMoves, AClickOnAnotherRowMovesTheCursorThereWithTheTextSelected) {
    Open(Entries(6));
    Click(2, 3);
    EXPECT_EQ(FocusedCell(), At(2, 3));
    DWORD start = 1, end = 0;
    SendMessageA(CellWindow(2, 3), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    Click(2, 6);
    EXPECT_EQ(FocusedCell(), At(2, 3)) << "a Balance cell never takes the cursor";
    Click(6, 3);
    EXPECT_EQ(FocusedCell(), At(6, 1)) << "the empty row below the last entry acts as Down";
    EXPECT_EQ(EntryCount(), 7u);
    Click(12, 3);
    EXPECT_EQ(FocusedCell(), At(6, 1)) << "a click further down goes to the last entry's Date cell";
    Click(1, 2);
    EXPECT_EQ(FocusedCell(), At(1, 2));
    EXPECT_EQ(EntryCount(), 6u) << "the blank entry left by a click goes again";
    Click(12, 3);
    EXPECT_EQ(FocusedCell(), At(5, 1));
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(RegisterMoves, EnteringAnAmountCellTakesItsCommasAway) {
    Open({{"BIG", "01/05/04", "", 0, 1234.5, 0.0}});
    registerGrid.SetCurrentCell(0, 3);
    Press({VK_TAB});
    EXPECT_EQ(FocusedCell(), At(0, 4));
    EXPECT_EQ(Cell(0, 4), "1234.50");
    EXPECT_TRUE(FileUnchanged());
}

// The blank entry below the last one may be left upward; the keys that would go on past
// it ask for its date first, so that no second blank entry is ever made.
TEST_F(RegisterMoves, TheBlankLastEntryIsLeftOnlyUpward) {
    const struct {
        WORD key;
        bool refused;
    } cases[] = {{VK_TAB, true}, {VK_RETURN, true}, {VK_DOWN, true}, {VK_NEXT, true}, {VK_UP, false}, {VK_PRIOR, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Open(Entries(3));
        Press({VK_DOWN});
        ASSERT_EQ(EntryCount(), 4u);
        const size_t seen = answerer_.Seen().size();
        if (c.refused) answerer_.Expect(IDOK);
        Press({c.key});
        EXPECT_EQ(answerer_.Seen().size(), seen + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(answerer_.Seen().back().caption, "Incorrect Date Format");
            EXPECT_EQ(FocusedCell(), At(3, 1));
            EXPECT_EQ(EntryCount(), 4u);
        } else {
            EXPECT_EQ(EntryCount(), 3u) << "left upward, the blank entry goes";
            EXPECT_NE(FocusedCell(), At(3, 1));
        }
        EXPECT_TRUE(FileUnchanged());
    }
}

// An account of no entries (a file of just its header) shows one blank entry, which stays.
TEST_F(RegisterMoves, TheOnlyBlankEntryStaysWhenLeftUpward) {
    Open({});
    ASSERT_EQ(EntryCount(), 1u);
    EXPECT_EQ(FocusedCell(), At(0, 1));
    Press({VK_UP});
    Press({VK_PRIOR});
    EXPECT_TRUE(answerer_.Seen().empty()) << "a beep, no message";
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(FocusedCell(), At(0, 1));
    Command(IDM_VIEW_ALL);
    EXPECT_EQ(EntryCount(), 1u) << "the guards keep the only entry too";
    EXPECT_TRUE(FileUnchanged());
}

// Enter after a payment goes on to the next row's date; in an empty Payment cell it goes
// to the Deposit cell; in the Deposit cell always to the next row's date.
TEST_F(RegisterMoves, EnterMovesByWhatTheAmountCellsHold) {
    Open({{"PAID", "01/05/04", "", 0, 12.00, 0.0}, {"EMPTY", "01/06/04"}, {"LAST", "01/07/04", "", 0, 0.0, 3.00}});
    registerGrid.SetCurrentCell(0, 4);
    Press({VK_RETURN});
    EXPECT_EQ(FocusedCell(), At(1, 1));
    registerGrid.SetCurrentCell(1, 4);
    Press({VK_RETURN});
    EXPECT_EQ(FocusedCell(), At(1, 5));
    Press({VK_RETURN});
    EXPECT_EQ(FocusedCell(), At(2, 1));
    EXPECT_TRUE(FileUnchanged());
}

// The wheel moves the cursor as the scroll bar's arrows do, three rows a notch, each row
// left committed and saved, whether a cell or the main window gets the wheel.
TEST_F(RegisterMoves, TheMouseWheelMovesThreeRowsANotch) {
    Open(Entries(40));
    ShowWindowAt(10, 5, ColumnDescription);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(FocusedCell(), At(8, ColumnDescription));
    Wheel(2 * WHEEL_DELTA);
    EXPECT_EQ(FocusedCell(), At(2, ColumnDescription)) << "two notches up";
    Wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(FocusedCell(), At(2, ColumnDescription)) << "half a notch moves nothing yet";
    Wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(FocusedCell(), At(5, ColumnDescription)) << "two halves are a notch";
    Wheel(WHEEL_DELTA, appState.mainWindow);
    EXPECT_EQ(FocusedCell(), At(2, ColumnDescription)) << "the main window passes it on";
    // At the window's top edge the window scrolls, as Up in row 0 does.
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(appState.topIndex, 9);
    EXPECT_EQ(FocusedCell(), At(0, ColumnDescription));
    EXPECT_EQ(Cell(0, ColumnDescription), "E09");
    EXPECT_TRUE(FileUnchanged());

    // The row left is committed and saved.
    TypeInto(0, ColumnDescription, "WHEELED");
    Wheel(-WHEEL_DELTA);
    EXPECT_FALSE(appState.accountModified);
    const std::vector<std::string> inFile = FileLabels(File());
    EXPECT_NE(std::find(inFile.begin(), inFile.end(), "WHEELED"), inFile.end());

    // At the top of the list one beep and no more; at the end the wheel stops on the
    // blank entry offered below the last one, without asking for its date.
    ShowWindowAt(0, 1, ColumnDate);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(FocusedCell(), At(0, ColumnDate));
    ShowWindowAt(22, 16, ColumnDate);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(FocusedCell(), At(18, ColumnDate));
    EXPECT_EQ(EntryCount(), 41u);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(FocusedCell(), At(18, ColumnDate));
    EXPECT_EQ(EntryCount(), 41u);
    EXPECT_TRUE(answerer_.Seen().empty());
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(FocusedCell(), At(15, ColumnDate)) << "upward the blank entry goes again";
    EXPECT_EQ(EntryCount(), 40u);
}

// The wheel as the input system delivers it, through the real input queue.
TEST_F(RegisterMoves, AWheelTurnedOverTheRegisterReachesIt) {
    Open(Entries(10));
    ShowWindowAt(0, 1, ColumnDate);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
    Pump(100);
    EXPECT_EQ(FocusedCell(), At(4, ColumnDate));
}

namespace {

class RegisterPlainMoves : public RegisterTest {
protected:
    // Every cell of the rows and the balance line, as shown.
    static std::vector<std::string> Screen() {
        std::vector<std::string> texts;
        for (HWND cell : cellWindows) texts.push_back(harness::WindowText(cell));
        return texts;
    }

    // The register shows exactly what filling its rows afresh at the same place shows:
    // every cell, the balance line and the cursor cell.
    void ExpectAsAFreshFill() {
        const std::vector<std::string> shown = Screen();
        const int focused = FocusedCell();
        registerGrid.ForgetEntries();
        registerGrid.RefillAt(appState.topIndex, registerGrid.currentRow, registerGrid.currentColumn);
        Pump();
        EXPECT_EQ(Screen(), shown);
        EXPECT_EQ(FocusedCell(), focused);
    }
};

}  // namespace

// Row moves that store nothing come right after each change that moves what the rows show
// (a sort, a view change, a new amount or mark, the window scrolled, a new entry): after
// them every row still shows its entry, the balances and the balance line are the new ones.
TEST_F(RegisterPlainMoves, ShowWhatAFreshFillShowsAfterEachChange) {
    std::vector<TestEntry> marked = Entries(30);
    marked[14].mark = 'R';
    marked[16].mark = 'R';
    marked[16].deposit = 500.00;
    const struct Case {
        const char* name;
        std::vector<TestEntry> entries;
        std::function<void()> change;
        std::vector<WORD> moves;
        int row;                  // where the cursor ends
        const char* description;  // and the entry it shows there
    } cases[] = {
        {"a new date moves E15 below E20", Entries(30),
         [this] {
             registerGrid.SetCurrentCell(3, ColumnDate);
             TypeInto(3, ColumnDate, "11/10/04");
             Press({VK_DOWN});
         },
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}, 8, "E15"},
        {"View All, then Current", marked,
         [this] {
             Command(IDM_VIEW_ALL);
             Press({VK_UP, VK_UP, VK_DOWN});
             Command(IDM_VIEW_CURRENT);
         },
         {VK_UP, VK_UP, VK_UP}, 14, "E26"},
        {"the window scrolled at its bottom and top rows", Entries(60),
         [this] {
             ShowWindowAt(20, kLastRowIndex, ColumnDescription);
             Press({VK_DOWN});
             registerGrid.SetCurrentCell(0, -1);
             Press({VK_UP, VK_UP});
         },
         {VK_DOWN, VK_DOWN, VK_UP}, 1, "E20"},
        {"a new amount changes the balances below it", Entries(30),
         [this] {
             registerGrid.SetCurrentCell(3, ColumnPayment);
             TypeInto(3, ColumnPayment, "1234.56");
             Press({VK_DOWN});
         },
         {VK_DOWN, VK_UP, VK_UP, VK_UP}, 2, "E14"},
        {"R typed and Tab in the Current view", Entries(30),
         [this] {
             registerGrid.SetCurrentCell(3, ColumnMark);
             TypeInto(3, ColumnMark, "R");
             Press({VK_TAB, VK_DOWN});
         },
         {VK_DOWN, VK_UP, VK_UP}, 2, "E14"},
        {"a new entry typed at the end", Entries(5),
         [this] {
             Press({VK_DOWN});
             TypeInto(5, ColumnDate, "12/31/05");
             Press({VK_DOWN, VK_UP});
         },
         {VK_UP, VK_UP, VK_DOWN}, 4, "E04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.entries);
        c.change();
        for (WORD key : c.moves) Press({key});
        EXPECT_EQ(registerGrid.currentRow, c.row);
        EXPECT_EQ(Cell(c.row, ColumnDescription), c.description);
        EXPECT_FALSE(appState.accountModified) << "every change was saved when its row was left";
        ExpectAsAFreshFill();
    }
}

// An amount cell shows its commas again once the cursor has left it, also when the move
// rewrote nothing else.
TEST_F(RegisterPlainMoves, AnAmountCellLeftShowsItsCommasAgain) {
    Open(Entries(30, 1234.50));
    ShowWindowAt(5, 4, ColumnPayment);
    EXPECT_EQ(Cell(4, ColumnPayment), "1234.50");
    Press({VK_DOWN});
    EXPECT_EQ(Cell(4, ColumnPayment), "1,234.50");
    EXPECT_EQ(Cell(5, ColumnPayment), "1234.50");
    Press({VK_UP, VK_UP});
    EXPECT_EQ(Cell(3, ColumnPayment), "1234.50");
    for (int row : {4, 5}) EXPECT_EQ(Cell(row, ColumnPayment), "1,234.50") << row;
    EXPECT_TRUE(FileUnchanged());
    ExpectAsAFreshFill();
}

// The scroll bar's thumb follows the cursor on every move, and the bar is drawn again when
// its thumb moves on the screen and only then: in a long account a step of one entry
// mostly moves it by less than a pixel.
TEST_F(RegisterMoves, TheScrollBarIsDrawnAgainWhenItsThumbMoves) {
    const auto thumb = [] {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        EXPECT_TRUE(GetScrollBarInfo(scrollBar, OBJID_CLIENT, &bar));
        return std::make_pair(bar.xyThumbTop, bar.xyThumbBottom);
    };
    for (int count : {40, 40000}) {
        SCOPED_TRACE(count);
        Open(Entries(count));
        int drawn = 0;
        for (int step = 0; step < 8; ++step) {
            Pump();
            const auto before = thumb();
            const int position = GetScrollPos(scrollBar, SB_CTL);
            SendMessageA(GetFocus(), WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(GetScrollPos(scrollBar, SB_CTL), position - 1) << step;
            const bool moved = thumb() != before;
            EXPECT_EQ(GetUpdateRect(scrollBar, nullptr, FALSE) != FALSE, moved) << step;
            drawn += moved ? 1 : 0;
        }
        if (count == 40) EXPECT_EQ(drawn, 8) << "each entry moves the thumb";
        else EXPECT_LT(drawn, 8) << "an entry moves the thumb by less than a pixel";
    }
}
