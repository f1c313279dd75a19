// Whatever a person pastes into the entry dialogs of a new account and of reconciliation
// (an over-long paste of 10,000 characters, control characters, characters above 0x7E,
// nothing at all, blanks around a value): the field keeps no more than its procedure
// reads (a longer paste is refused whole, never cut into another value), and OK either
// takes the text as the dialog documents it or shows the dialog's
// own message and stays open. The caller's storage is never written past its end.
#include <windows.h>

#include <cstring>
#include <string>

#include "common/app_state.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "harness.h"
#include "ledger/date_converter.h"
#include "ledger/program_ledger.h"

namespace {

HWND Field(HWND dialog) { return GetDlgItem(dialog, kEntryFieldId); }

// Pastes text over the whole field through the clipboard, as Ctrl+V does.
bool Paste(HWND dialog, const std::string& text) {
    HWND field = Field(dialog);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory) return false;
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(field)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!placed) GlobalFree(memory);
    CloseClipboard();
    SendMessageA(field, EM_SETSEL, 0, -1);
    // An empty paste leaves the selection: clear it as the Delete key would.
    SendMessageA(field, WM_CLEAR, 0, 0);
    SendMessageA(field, WM_PASTE, 0, 0);
    return placed;
}

constexpr size_t kGuardSize = 32;
constexpr unsigned char kGuardByte = 0xA5;

// The caller's storage of a dialog, exactly as large as the dialog asks for, with guard
// bytes behind it that no copy may reach.
struct GuardedStorage {
    char text[kAccountNameStorage];
    unsigned char guard[kGuardSize];
};

enum Outcome { Taken, Refused };

struct Dialog {
    const char* name;
    int number;
    DLGPROC procedure;
    size_t storageSize;
    const char* firstText;  // what the caller puts into the storage
    const char* caption;    // of the message that refuses
    const char* message;
};

const Dialog kAccountName = {"account name (4)", AccountNameDialog, AccountNameProc, kAccountNameStorage, "",
                             "Name Error", "Account must have a name."};
const Dialog kEndingBalance = {"ending balance (5)", EndingBalanceDialog, EndingBalanceProc, kEndingBalanceStorage,
                               "0.00", "Amount Error", "Enter a valid amount in the following\nformat 000,000.00."};
const Dialog kStatementDate = {"statement date (6)", StatementDateDialog, StatementDateProc, kStatementDateStorage,
                               "01/01/04", "Incorrect Date Format",
                               "Enter a valid date in the following format MM/DD/YY (i.e. 12/31/04)."};
const Dialog kStatementBalance = {"statement balance (10)", StatementBalanceDialog, StatementBalanceProc,
                                  kStatementBalanceStorage, "0.00", "Amount Error",
                                  "Enter a valid amount in the following\nformat 0,000,000.00."};

struct Case {
    const Dialog* dialog;
    std::string pasted;
    // What the field holds after the paste. A paste longer than the field's limit is
    // refused whole (the field was emptied before it, as a paste over a selection does).
    std::string shown;
    Outcome outcome;
    std::string handedBack;  // the storage's text when taken
};

std::string Repeat(size_t count, char c) { return std::string(count, c); }

class BadInputTest : public harness::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitDialogTable();
        dateConverter.SetDateFormat(0);
    }
};

TEST_F(BadInputTest, EveryEntryDialogTakesOrRefusesWhatIsPastedAsItSays) {
    // Characters above 0x7E come through the clipboard unchanged in the Western code page.
    ASSERT_EQ(GetACP(), 1252u) << "the cases above 0x7E are written for code page 1252";
    const std::string controls = "A\x01" "B\x1b" "C\tD\x7f";
    const std::string western = "Caf\xe9 \xfc\xa3\xff";
    const Case cases[] = {
        // Dialog 4: any name that is not empty is taken, up to 88 characters of it, and
        // what is taken is what the field shows; a longer paste is refused whole.
        {&kAccountName, Repeat(10000, 'W'), "", Refused, ""},
        {&kAccountName, Repeat(10000, ' '), "", Refused, ""},
        {&kAccountName, Repeat(89, 'W'), "", Refused, ""},
        {&kAccountName, Repeat(88, 'W'), Repeat(88, 'W'), Taken, Repeat(88, 'W')},
        {&kAccountName, Repeat(88, ' '), Repeat(88, ' '), Taken, Repeat(88, ' ')},
        {&kAccountName, controls, controls, Taken, controls},
        {&kAccountName, western, western, Taken, western},
        {&kAccountName, "  Savings  ", "  Savings  ", Taken, "  Savings  "},
        {&kAccountName, "", "", Refused, ""},
        // Dialog 5: digits, point, commas and a leading minus, from -9,999,999.99 to
        // 999,999.99; an empty amount is 0. Seven nines are too much, and more than 11
        // characters do not go into the field at all.
        {&kEndingBalance, Repeat(7, '9'), Repeat(7, '9'), Refused, ""},
        {&kEndingBalance, Repeat(10000, '9'), "", Taken, ""},
        {&kEndingBalance, "12.50" + Repeat(9995, ' '), "", Taken, ""},
        {&kEndingBalance, "12\x01" ".50", "12\x01" ".50", Refused, ""},
        {&kEndingBalance, "\t12.50", "\t12.50", Refused, ""},
        {&kEndingBalance, "\xa3" "12.50", "\xa3" "12.50", Refused, ""},
        {&kEndingBalance, "12.5\xe9", "12.5\xe9", Refused, ""},
        {&kEndingBalance, " 12.50", " 12.50", Refused, ""},
        {&kEndingBalance, "12.50 ", "12.50 ", Refused, ""},
        {&kEndingBalance, "12,50", "12,50", Refused, ""},
        {&kEndingBalance, "", "", Taken, ""},
        // Dialog 10: the same characters, up to 9,999,999.99: eight ones are too much.
        {&kStatementBalance, Repeat(8, '1'), Repeat(8, '1'), Refused, ""},
        {&kStatementBalance, Repeat(10000, '1'), "", Taken, ""},
        {&kStatementBalance, "-1,000.25" + Repeat(9991, '/'), "", Taken, ""},
        {&kStatementBalance, "1,000\x7f", "1,000\x7f", Refused, ""},
        {&kStatementBalance, "\xbd", "\xbd", Refused, ""},
        {&kStatementBalance, "  -3.10", "  -3.10", Refused, ""},
        {&kStatementBalance, "-3.10  ", "-3.10  ", Refused, ""},
        {&kStatementBalance, "1,23,456", "1,23,456", Refused, ""},
        {&kStatementBalance, "", "", Taken, ""},
        // Dialog 6: at most 10 characters, digits and two slashes, a real day.
        {&kStatementDate, Repeat(10000, '1'), "", Refused, ""},
        {&kStatementDate, "12/31/04" + Repeat(9992, '9'), "", Refused, ""},
        {&kStatementDate, "12/31/2004", "12/31/2004", Taken, "12/31/2004"},
        {&kStatementDate, "12/31/20045", "", Refused, ""},
        {&kStatementDate, "1/\x01" "2/04", "1/\x01" "2/04", Refused, ""},
        {&kStatementDate, "1/2/0\xe9", "1/2/0\xe9", Refused, ""},
        {&kStatementDate, " 1/2/04", " 1/2/04", Refused, ""},
        {&kStatementDate, "1/2/04 ", "1/2/04 ", Refused, ""},
        {&kStatementDate, "", "", Refused, ""},
    };
    for (const Case& c : cases) {
        const Dialog& dialog = *c.dialog;
        SCOPED_TRACE(testing::Message() << dialog.name << ", pasted " << c.pasted.size() << " characters \""
                                        << c.pasted.substr(0, 16) << "\"");
        GuardedStorage storage;
        memset(&storage, 0, sizeof storage);
        memset(storage.guard, kGuardByte, sizeof storage.guard);
        // The storage ends where the dialog's own size ends: the guard starts right there.
        char* text = storage.text + (kAccountNameStorage - dialog.storageSize);
        strncpy(text, dialog.firstText, dialog.storageSize - 1);
        const size_t seenBefore = answerer_.Seen().size();

        std::string shown;
        bool pasted = false;
        auto pasteAndShow = [&](HWND box) {
            pasted = Paste(box, c.pasted);
            shown = harness::WindowText(Field(box));
        };
        int result = 0;
        if (c.outcome == Taken) {
            answerer_.Expect(IDOK, pasteAndShow);
            result = ShowDialog(appState.mainWindow, dialog.number, dialog.procedure, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(result, 1);
            EXPECT_EQ(answerer_.Seen().size(), seenBefore + 1) << "no message";
            EXPECT_EQ(std::string(text), c.handedBack);
            EXPECT_EQ(std::string(text), shown) << "what is taken is what is shown";
        } else {
            bool stayedOpen = false;
            answerer_.Expect(IDCANCEL, [&](HWND box) {
                ShowWindow(box, SW_SHOWNA);
                pasteAndShow(box);
                SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
                stayedOpen = IsWindowVisible(box) != FALSE;
            });
            answerer_.Expect(IDOK);
            result = ShowDialog(appState.mainWindow, dialog.number, dialog.procedure, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(result, 2) << "only Cancel ends the dialog";
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(answerer_.Seen().size(), seenBefore + 2) << "one message";
            EXPECT_EQ(answerer_.Seen()[seenBefore + 1].caption, dialog.caption);
            EXPECT_EQ(answerer_.Seen()[seenBefore + 1].text, dialog.message);
        }
        EXPECT_TRUE(pasted) << "the clipboard took the text";
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), dialog.storageSize - 1) << "no more than the procedure reads";
        EXPECT_NE(memchr(text, 0, dialog.storageSize), nullptr) << "the storage holds a terminated text";
        for (unsigned char byte : storage.guard) ASSERT_EQ(byte, kGuardByte) << "written past the storage";
    }
}

}  // namespace
