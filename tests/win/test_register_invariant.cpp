// The register's invariant: it holds over an account as the register shows it, and each
// way the rows can come to disagree with the list is found, and reported after the very
// message that found it so.
#include "register_fixture.h"

#include <functional>

#include "resources/resource_ids.h"

using register_test::Entries;
using register_test::RegisterTest;

namespace {

// Gathers what the register's invariant check reports, so the tests can compare it with the damage
// they do. A test hands Catch to WatchRegisterInvariant, sends a key message to a cell and then
// reads the list that CaughtSoFar returns, where each report holds the message, its wParam and the
// reason. Why runs the same check directly, without a message. The list outlives each test, so it
// is cleared before every watch, and the watch is taken off again with a null callback.
struct Caught {
    unsigned message;
    uintptr_t wParam;
    std::string why;
};

std::vector<Caught>& CaughtSoFar() {
    static std::vector<Caught> caught;
    return caught;
}

// The reason is copied into a std::string, so a report does not depend on the caller's buffer
// after this returns.
void Catch(unsigned message, uintptr_t wParam, const char* why) { CaughtSoFar().push_back({message, wParam, why}); }

class RegisterInvariant : public RegisterTest {
protected:
    // An empty string means the invariant holds, so a failed EXPECT_EQ against "" prints the
    // reason itself.
    static std::string Why() {
        char why[256];
        return RegisterInvariantHolds(why, sizeof why) ? std::string() : std::string(why);
    }
    // Writes into a cell as the register itself does, which no one counts as typing.
    static void ShowInCell(int cellIndex, const char* text) {
        // The flag has to be up before the text is set, because any notification the cell sends
        // arrives inside SetWindowTextA.
        registerGrid.showing = true;
        SetWindowTextA(cellWindows[cellIndex], text);
        registerGrid.showing = false;
    }
};

// With 30 entries the window opens near the end of the list, so entry 3 lies above it and entry 20
// falls within its range, hidden between two rows in the Current view.
std::vector<TestEntry> WithReconciled() {
    std::vector<TestEntry> entries = Entries(30);
    entries[3].mark = 'R';
    entries[20].mark = 'R';
    entries[20].deposit = 100.00;
    return entries;
}

}  // namespace

TEST_F(RegisterInvariant, HoldsOverAnAccountInEachViewDateFormatAndPlace) {
    for (int view : {ViewCurrent, ViewAll}) {
        for (int format = 0; format < 4; ++format) {
            SCOPED_TRACE(testing::Message() << "view " << view << ", format " << format);
            Open(WithReconciled(), view);
            // Relies on the four date format command ids being consecutive, in the order of the
            // format numbers.
            Command(IDM_DATE_MMDDYY + format);
            EXPECT_EQ(Why(), "");
            ShowWindowAt(2, 7, ColumnPayment);
            EXPECT_EQ(Why(), "") << "the cursor's amount without its commas";
            ShowWindowAt(appState.transactionCount - 1, 0, ColumnDate);
            EXPECT_EQ(Why(), "") << "the last entry alone";
        }
    }
    // The loop ends on format 3, so this puts format 0 back.
    Command(IDM_DATE_MMDDYY);
}

TEST_F(RegisterInvariant, FindsEachDisagreementAfterTheMessageThatFoundIt) {
    // The list is spoilt on purpose here, so the fixture's own check at the end is turned off.
    checkEntriesAtEnd_ = false;
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* found;  // the start of what RegisterInvariantHolds says
        int entries = 30;
    };
    const std::vector<Case> cases = {
        {"a cell showing another text", [] { ShowInCell(kColumnCount * 2 + ColumnDescription, "OTHER"); },
         "row 2, column 3 shows \"OTHER\""},
        {"two records exchanged under the rows", [] {
             // Only the record pointers change places. Row 1 is still bound to the right node, so
             // the disagreement can show only in the cells' text.
             TransactionNode* first = registerGrid.rowEntries[1];
             std::swap(first->record, first->next->record);
         },
         "row 1, column "},
        {"a row bound to the entry of the next row", [] { registerGrid.rowEntries[3] = registerGrid.rowEntries[4]; },
         "row 3 is not bound to"},
        {"a bound entry taken out of the list", [] { transactionList.Remove(registerGrid.rowEntries[5]); },
         "row 5 is not bound to"},
        {"an entry above the window out of date order", [] {
             transactionList.head->next->record->SetDate("20800101", 2080, 1);
         },
         "the list is out of date order"},
        {"a payment above the window the balances do not count", [] {
             // The entry has no row of its own, so the change first shows in the running balance
             // of row 0, column 6.
             transactionList.head->next->record->SetPayment(5.00);
         },
         "row 0, column 6 shows"},
        {"the ending balance", [] { ShowInCell(kEndingBalanceCell, "1.00"); }, "the ending balance shows \"1.00\""},
        {"a window that stops short of the view's end", [] {
             // Both fields change together, so the rows agree among themselves and only the view's
             // further entry gives the cut away.
             registerGrid.lastRow = 16;
             registerGrid.rowEntries[17] = nullptr;
         },
         "the window ends at row 16 while the view goes on"},
        {"text below the last filled row", [] { ShowInCell(kColumnCount * 14 + ColumnNumber, "STRAY"); },
         "row 14, column 2 below the last filled row shows \"STRAY\"", 12},
        {"a window past the view's end", [] { appState.topIndex = 100; }, "topIndex 100 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TestEntry> entries = WithReconciled();
        entries.resize(c.entries);
        Open(entries);
        registerGrid.SetCurrentCell(8, ColumnDescription);
        WatchRegisterInvariant(Catch);
        CaughtSoFar().clear();
        HWND cursorCell = CellWindow(8, ColumnDescription);
        // A Left key on the unspoilt register must report nothing, which ties the later report to
        // the spoiling alone.
        SendMessageA(cursorCell, WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_TRUE(CaughtSoFar().empty()) << CaughtSoFar().front().why;
        c.spoil();
        EXPECT_TRUE(CaughtSoFar().empty()) << "nothing is checked between messages";
        SendMessageA(cursorCell, WM_KEYDOWN, VK_LEFT, 0);
        ASSERT_EQ(CaughtSoFar().size(), 1u) << "found after the first message";
        EXPECT_EQ(CaughtSoFar()[0].message, static_cast<unsigned>(WM_KEYDOWN));
        // rfind from position 0 matches only at the start, so found need give just the opening
        // words of the reason.
        EXPECT_EQ(CaughtSoFar()[0].why.rfind(c.found, 0), 0u) << CaughtSoFar()[0].why;
        EXPECT_EQ(Why(), CaughtSoFar()[0].why);
        WatchRegisterInvariant(nullptr);
        // Out of the way of the next case: nothing of the spoilt list is shown or saved.
        registerGrid.ForgetEntries();
        transactionList.Clear();
        appState.accountOpen = 0;
    }
}

// A message handled while another one is (a message box open inside a key's command) is
// not checked; the key's own message is, once it is done.
TEST_F(RegisterInvariant, IsCheckedWhenTheOutermostMessageEnds) {
    checkEntriesAtEnd_ = false;
    for (bool mended : {true, false}) {
        SCOPED_TRACE(mended ? "spoilt and mended while the message box is open" : "spoilt and left so");
        Open(Entries(5));
        registerGrid.SetCurrentCell(2, ColumnDate);
        TypeInto(2, ColumnDate, "13/45/04");
        WatchRegisterInvariant(Catch);
        CaughtSoFar().clear();
        size_t caughtWhileOpen = 0;
        const size_t seen = answerer_.Seen().size();
        // The callback runs while the date message is open, so the Left key it sends is handled
        // inside the Down key's message.
        answerer_.Expect(IDOK, [&caughtWhileOpen, mended](HWND) {
            TransactionNode* first = registerGrid.rowEntries[0];
            std::swap(first->record, first->next->record);
            SendMessageA(CellWindow(2, ColumnDescription), WM_KEYDOWN, VK_LEFT, 0);
            caughtWhileOpen = CaughtSoFar().size();
            if (mended) std::swap(first->record, first->next->record);
        });
        Press({VK_DOWN});
        // Without this the callback might never have run, and a count of 0 below would prove
        // nothing.
        ASSERT_EQ(answerer_.Seen().size(), seen + 1) << "the date message";
        EXPECT_EQ(caughtWhileOpen, 0u) << "a message inside the Down key's is not checked";
        if (mended) {
            EXPECT_TRUE(CaughtSoFar().empty()) << CaughtSoFar().front().why;
        } else {
            ASSERT_FALSE(CaughtSoFar().empty());
            EXPECT_EQ(CaughtSoFar()[0].message, static_cast<unsigned>(WM_KEYDOWN));
            // Both keys arrive as WM_KEYDOWN, so only wParam tells the outer Down from the Left
            // sent inside it.
            EXPECT_EQ(CaughtSoFar()[0].wParam, static_cast<uintptr_t>(VK_DOWN)) << "the Down key's own message";
        }
        WatchRegisterInvariant(nullptr);
    }
}
