// The entry dialogs driven as a user drives them: text typed into the entry field, OK
// pressed, the message read, the text handed back in the caller's storage.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/app_state.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "focus_recorder.h"
#include "harness.h"
#include "ledger/program_ledger.h"
#include "register/date_error.h"

using harness::MainWindowTest;

namespace {

HWND Field(HWND dialog) { return GetDlgItem(dialog, kEntryFieldId); }

// Puts a text into the field as a whole (neither the field's width nor its limit apply).
void Enter(HWND dialog, const std::string& text) { SetWindowTextA(Field(dialog), text.c_str()); }

// Replaces the field's text by typing, one character message at a time, as the keyboard
// does: the field takes no more than its limit, nor more than its width shows.
void Type(HWND dialog, const std::string& text) {
    HWND field = Field(dialog);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CHAR, VK_BACK, 0);
    for (char c : text) SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 0);
}

struct Refusal {
    std::string caption, text;
    bool stayedOpen = false;
    bool focusInField = false;
    HWND owner = nullptr;
    HWND dialog = nullptr;
};

class EntryDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitDialogTable();
    }

    // Enters text (typed, or set as a whole) and presses OK.
    int Accept(int number, DLGPROC procedure, char* storage, const std::string& text, bool typed = false) {
        answerer_.Expect(IDOK, [&](HWND dialog) { typed ? Type(dialog, text) : Enter(dialog, text); });
        return ShowDialog(appState.mainWindow, number, procedure, reinterpret_cast<LPARAM>(storage));
    }

    // Enters text, presses OK, answers the message that follows, then cancels.
    Refusal Refuse(int number, DLGPROC procedure, char* storage, const std::string& text) {
        Refusal refusal;
        const size_t seenBefore = answerer_.Seen().size();
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            refusal.dialog = dialog;
            // The answer may come before the dialog loop first shows the dialog; shown, a
            // dialog that is ended is hidden, so its visibility tells whether it stayed.
            ShowWindow(dialog, SW_SHOWNA);
            Enter(dialog, text);
            // Clicking OK takes the focus to the button.
            focus_.Clear();
            SetFocus(GetDlgItem(dialog, IDOK));
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            refusal.stayedOpen = IsWindowVisible(dialog) != FALSE;
        });
        answerer_.Expect(IDOK, [&](HWND box) {
            refusal.owner = GetWindow(box, GW_OWNER);
            // Where the dialog put the focus before its message came up.
            refusal.focusInField = focus_.LastIn(refusal.dialog) == Field(refusal.dialog);
        });
        const int result = ShowDialog(appState.mainWindow, number, procedure, reinterpret_cast<LPARAM>(storage));
        EXPECT_EQ(result, 2) << "only Cancel ends the dialog";
        if (answerer_.Seen().size() == seenBefore + 2) {
            refusal.caption = answerer_.Seen()[seenBefore + 1].caption;
            refusal.text = answerer_.Seen()[seenBefore + 1].text;
        }
        return refusal;
    }

    harness::FocusRecorder focus_;

    void ExpectRefused(const Refusal& refusal, const char* caption, const char* text) {
        EXPECT_EQ(refusal.caption, caption);
        EXPECT_EQ(refusal.text, text);
        EXPECT_TRUE(refusal.stayedOpen);
        EXPECT_TRUE(refusal.focusInField);
        EXPECT_EQ(refusal.owner, refusal.dialog) << "the message belongs to the dialog";
    }
};

const char kOpeningMessage[] = "Enter a valid amount in the following\nformat 000,000.00.";
const char kStatementMessage[] = "Enter a valid amount in the following\nformat 0,000,000.00.";

struct AmountCase {
    const char* typed;
    bool accepted;
    const char* handedBack;  // when accepted
};

}  // namespace

TEST_F(EntryDialogTest, EndingBalanceShowsItsTextAndAcceptsAmountsWithoutTheirCommas) {
    const AmountCase cases[] = {
        {"1,234.56", true, "1234.56"},    {"-250", true, "-250"},       {"", true, ""},
        {"999,999.99", true, "999999.99"}, {"-9999999.99", true, "-9999999.99"},
        {"1,000,000", false, nullptr},    {"12-50", false, nullptr},     {"1000000.00", false, nullptr},
        {"-10000000", false, nullptr},    {"12a", false, nullptr},       {"1 234", false, nullptr},
        {"12,345", true, "12345"},        {"-1,234", true, "-1234"},
        // Commas that are not thousands groups, and a second point, as in the register.
        {"12,50", false, nullptr},        {"-12,50", false, nullptr},    {"1,2345", false, nullptr},
        {"1,23,456", false, nullptr},     {",123", false, nullptr},      {"1,,234", false, nullptr},
        {"1234,567", false, nullptr},     {"1.2.3", false, nullptr},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.typed);
        char storage[kEndingBalanceStorage] = "0.00";
        if (c.accepted) {
            EXPECT_EQ(Accept(EndingBalanceDialog, EndingBalanceProc, storage, c.typed), 1);
            EXPECT_STREQ(storage, c.handedBack);
        } else {
            ExpectRefused(Refuse(EndingBalanceDialog, EndingBalanceProc, storage, c.typed), "Amount Error",
                          kOpeningMessage);
        }
    }
}

TEST_F(EntryDialogTest, EndingBalanceOpensWithTheGivenTextAndTheFocusInTheField) {
    char storage[kEndingBalanceStorage] = "0.00";
    std::string shown;
    bool focused = false;
    answerer_.Expect(IDOK, [&](HWND dialog) {
        shown = harness::WindowText(Field(dialog));
        focused = focus_.LastIn(dialog) == Field(dialog);
    });
    EXPECT_EQ(ShowDialog(appState.mainWindow, EndingBalanceDialog, EndingBalanceProc, reinterpret_cast<LPARAM>(storage)), 1);
    EXPECT_EQ(shown, "0.00");
    EXPECT_TRUE(focused);
    EXPECT_STREQ(storage, "0.00");
}

TEST_F(EntryDialogTest, StatementBalanceAcceptsUpToSevenIntegerDigitsEitherWay) {
    const AmountCase cases[] = {
        {"9,999,999.99", true, "9999999.99"}, {"-9,999,999.99", true, "-9999999.99"},
        {"1,000,000", true, "1000000"},       {"", true, ""},
        {"10,000,000", false, nullptr},       {"-10,000,000.00", false, nullptr},
        {"5-", false, nullptr},               {"$12", false, nullptr},
        {"12,50", false, nullptr},            {"-1,2345.00", false, nullptr},
        {"1,23,456", false, nullptr},         {"9,999,999,99", false, nullptr},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.typed);
        char storage[kStatementBalanceStorage] = "0.00";
        if (c.accepted) {
            EXPECT_EQ(Accept(StatementBalanceDialog, StatementBalanceProc, storage, c.typed), 1);
            EXPECT_STREQ(storage, c.handedBack);
        } else {
            ExpectRefused(Refuse(StatementBalanceDialog, StatementBalanceProc, storage, c.typed), "Amount Error",
                          kStatementMessage);
        }
    }
}

TEST_F(EntryDialogTest, TypedAmountsArriveAsTyped) {
    char storage[kEndingBalanceStorage] = "0.00";
    EXPECT_EQ(Accept(EndingBalanceDialog, EndingBalanceProc, storage, "1,234.56", true), 1);
    EXPECT_STREQ(storage, "1234.56");
    char statement[kStatementBalanceStorage] = "0.00";
    EXPECT_EQ(Accept(StatementBalanceDialog, StatementBalanceProc, statement, "-12,345.60", true), 1);
    EXPECT_STREQ(statement, "-12345.60");
    // A slipped decimal comma, typed, is refused: 12,50 is never taken as 1,250.00.
    snprintf(storage, sizeof storage, "%s", "0.00");
    std::string caption;
    answerer_.Expect(IDCANCEL, [&](HWND dialog) {
        Type(dialog, "12,50");
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    });
    answerer_.Expect(IDOK, [&](HWND box) { caption = harness::WindowText(box); });
    EXPECT_EQ(ShowDialog(appState.mainWindow, EndingBalanceDialog, EndingBalanceProc, reinterpret_cast<LPARAM>(storage)), 2);
    EXPECT_EQ(caption, "Amount Error");
}

TEST_F(EntryDialogTest, FieldsTakeNoMoreCharactersThanTheirProcedureReads) {
    // Narrow characters, so that the limit and not the field's width stops the typing:
    // what the procedure checks is always all of what the field shows.
    // The account name and the date scroll: wide characters there show that the field's
    // width does not stop them either.
    struct Limit { int number; DLGPROC procedure; std::string typed; size_t kept; };
    const Limit limits[] = {
        {EndingBalanceDialog, EndingBalanceProc, "................", 11},
        {StatementBalanceDialog, StatementBalanceProc, "................", 14},
        {StatementDateDialog, StatementDateProc, "000000000000", 10},
        {AccountNameDialog, AccountNameProc, std::string(100, 'W'), 88},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.number);
        char storage[kAccountNameStorage] = "";
        std::string shown;
        LRESULT limitOfField = 0;
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            limitOfField = SendMessageA(Field(dialog), EM_GETLIMITTEXT, 0, 0);
            Type(dialog, limit.typed);
            shown = harness::WindowText(Field(dialog));
        });
        EXPECT_EQ(ShowDialog(appState.mainWindow, limit.number, limit.procedure, reinterpret_cast<LPARAM>(storage)), 2);
        EXPECT_EQ(limitOfField, static_cast<LRESULT>(limit.kept));
        EXPECT_EQ(shown, limit.typed.substr(0, limit.kept));
    }
}

TEST_F(EntryDialogTest, AccountNameIsHandedBackWholeAndMustNotBeEmpty) {
    const std::string longest(88, 'N');
    char storage[kAccountNameStorage] = {};
    EXPECT_EQ(Accept(AccountNameDialog, AccountNameProc, storage, longest), 1);
    EXPECT_EQ(std::string(storage), longest);
    // Of a longer text only 88 characters are handed back.
    memset(storage, 0, sizeof storage);
    EXPECT_EQ(Accept(AccountNameDialog, AccountNameProc, storage, longest + "XYZ"), 1);
    EXPECT_EQ(std::string(storage), longest);

    memset(storage, 0, sizeof storage);
    EXPECT_EQ(Accept(AccountNameDialog, AccountNameProc, storage, "   "), 1);
    EXPECT_STREQ(storage, "   ") << "blanks are a name";

    memset(storage, 0, sizeof storage);
    EXPECT_EQ(Accept(AccountNameDialog, AccountNameProc, storage, "Tom's Checking"), 1);
    EXPECT_STREQ(storage, "Tom's Checking");

    memset(storage, 0, sizeof storage);
    ExpectRefused(Refuse(AccountNameDialog, AccountNameProc, storage, ""), "Name Error", "Account must have a name.");
}

TEST_F(EntryDialogTest, AccountNameOpensWithTheGivenText) {
    char storage[kAccountNameStorage] = "State Bank";
    std::string shown;
    answerer_.Expect(IDCANCEL, [&](HWND dialog) { shown = harness::WindowText(Field(dialog)); });
    EXPECT_EQ(ShowDialog(appState.mainWindow, AccountNameDialog, AccountNameProc, reinterpret_cast<LPARAM>(storage)), 2);
    EXPECT_EQ(shown, "State Bank");
}

TEST_F(EntryDialogTest, StatementDateShowsTheHintsOfTheChosenFormat) {
    const struct { int format; const char* pattern; const char* example; } formats[] = {
        {0, "MM/DD/YY", "12/31/04"}, {1, "DD/MM/YY", "31/12/04"}, {2, "YY/MM/DD", "04/12/31"}, {3, "YY/DD/MM", "04/31/12"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.format);
        dateConverter.SetDateFormat(format.format);
        char storage[kStatementDateStorage] = "01/02/03";
        std::string hint, example, shown;
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            hint = harness::WindowText(GetDlgItem(dialog, 2501));
            example = harness::WindowText(GetDlgItem(dialog, 2502));
            shown = harness::WindowText(Field(dialog));
        });
        EXPECT_EQ(ShowDialog(appState.mainWindow, StatementDateDialog, StatementDateProc, reinterpret_cast<LPARAM>(storage)),
                  2);
        EXPECT_EQ(hint, std::string("Enter the date from your last statement for this checking account.  Format:  ") +
                            format.pattern);
        EXPECT_EQ(example, std::string("(i.e. ") + format.example + ").");
        EXPECT_EQ(shown, "01/02/03");
    }
}

TEST_F(EntryDialogTest, StatementDateParsesIntoTheDateConverter) {
    dateConverter.SetDateFormat(1);
    char storage[kStatementDateStorage] = "01/01/04";
    EXPECT_EQ(Accept(StatementDateDialog, StatementDateProc, storage, "31/12/04"), 1);
    EXPECT_STREQ(storage, "31/12/04");
    EXPECT_STREQ(dateConverter.dateText, "20041231");
    EXPECT_EQ(dateConverter.year, 2004);
    EXPECT_EQ(dateConverter.dayOfYear, 366);
}

TEST_F(EntryDialogTest, StatementDateRefusesABadDateWithTheDialogsVariant) {
    dateConverter.SetDateFormat(1);
    const char* bad[] = {"12/31/04", "31-12-04", "", "1/1/", "29/2/01"};
    for (const char* typed : bad) {
        SCOPED_TRACE(typed);
        char storage[kStatementDateStorage] = "01/01/04";
        ExpectRefused(Refuse(StatementDateDialog, StatementDateProc, storage, typed), "Incorrect Date Format",
                      "Enter a valid date in the following format DD/MM/YY (i.e. 31/12/04).");
    }
}

TEST_F(EntryDialogTest, StatementDateReadsTenCharactersAndFourDigitYears) {
    dateConverter.SetDateFormat(0);
    // Set as a whole, a longer text is cut to its first 10 characters before parsing.
    char storage[kStatementDateStorage] = "01/01/04";
    answerer_.Expect(IDOK, [](HWND dialog) { SetWindowTextA(Field(dialog), "12/31/2004 and more"); });
    EXPECT_EQ(ShowDialog(appState.mainWindow, StatementDateDialog, StatementDateProc, reinterpret_cast<LPARAM>(storage)), 1);
    EXPECT_STREQ(storage, "12/31/2004");
    EXPECT_STREQ(dateConverter.dateText, "20041231");

    // Typed, the field takes a date with a four-digit year whole, in any order, and that
    // year is the statement's; an eleventh character is refused by the field itself.
    const struct { int format; const char* typed; const char* shown; const char* dateText; } cases[] = {
        {0, "12/31/2026", "12/31/2026", "20261231"}, {1, "31/12/2026", "31/12/2026", "20261231"},
        {2, "2026/12/31", "2026/12/31", "20261231"}, {3, "2026/31/12", "2026/31/12", "20261231"},
        {0, "01/02/20265", "01/02/2026", "20260102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dateConverter.SetDateFormat(c.format);
        std::string shown;
        answerer_.Expect(IDOK, [&](HWND dialog) {
            Type(dialog, c.typed);
            shown = harness::WindowText(Field(dialog));
        });
        EXPECT_EQ(ShowDialog(appState.mainWindow, StatementDateDialog, StatementDateProc, reinterpret_cast<LPARAM>(storage)),
                  1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_STREQ(dateConverter.dateText, c.dateText);
        EXPECT_EQ(dateConverter.year, 2026);
    }
    // Four-digit years the register could not show in two digits are refused.
    dateConverter.SetDateFormat(0);
    ExpectRefused(Refuse(StatementDateDialog, StatementDateProc, storage, "12/31/1979"), "Incorrect Date Format",
                  "Enter a valid date in the following format MM/DD/YY (i.e. 12/31/04).");
}
