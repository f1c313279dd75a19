// Balance: the entries marked R against the balance of the bank statement.
#include "account_life_fixture.h"

using namespace account_test;

namespace {

const std::string kQuestion =
    "Balance Brassleaf | Have you typed the letter \"R\" beside each transaction that is listed on your bank "
    "statement?";
const std::string kBalanced = "Balance Brassleaf | Your account balanced.";
// The amount is expected as displayed, with thousands commas and a leading minus where the
// statement is below the marked total; the two spaces after the dollar sign are part of the text
// compared.
std::string Difference(const std::string& amount) {
    return "Balance Brassleaf | Your account did not balance.\nThe difference is $  " + amount + ".";
}

// Entries marked R that total 1,234.56, and one that is the lowest balance shown.
const std::vector<Entry> kMarked1234_56 = {{"01/02/07", "FIRST", 0.0, 1000.00, true},
                                           {"01/03/07", "SECOND", 0.0, 234.56, true}};
// A payment, so the marked total is -9,999,999.99; against a statement of 9,999,999.99 the
// difference is 19,999,999.98.
const std::vector<Entry> kMarkedLowest = {{"01/02/07", "FIRST", 9999999.99, 0.0, true}};

class BalanceTest : public AccountLifeTest {
protected:
    // An account with the marked entries and an unmarked deposit beside them that must
    // not count.
    void OpenAccountMarked(std::vector<Entry> entries) {
        // Were this deposit counted, the marked total would be 1,309.81 instead of 1,234.56 and
        // the balanced cases would fail. The vector is a copy, so the shared constants keep their
        // entries.
        entries.push_back({"01/04/07", "OUTSTANDING", 0.0, 75.25, false});
        file_ = AccountBytes("Household", entries);
        WriteSlot("CHECK1.BLF", file_);
        AnswerOpenAtStart();
        StartProgram();
        ASSERT_EQ(appState.accountOpen, 1);
        // Drops what the start-up showed, so that shown_ holds just the boxes of the Balance
        // command.
        shown_.clear();
    }
    void AnswerQuestion(int button) {
        Answer(button, [this](HWND box) { yesAndNo_ = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO); });
    }
    // Balancing only reads: the file on disk, the records in memory and the modified flag must all
    // be as they were after opening.
    void ExpectNothingChanged() {
        EXPECT_EQ(ReadSlot("CHECK1.BLF"), file_);
        EXPECT_EQ(ListBytes(), RecordsOf(file_));
        EXPECT_FALSE(appState.accountModified);
    }

    Bytes file_;
    // Starts false, so a question that never appears fails the check as well as one lacking a
    // button.
    bool yesAndNo_ = false;
};

struct BalanceCase {
    const char* name;
    std::vector<Entry> marked;
    const char* statement;  // as typed
    std::string outcome;
};

// GoogleTest finds this through the namespace of BalanceCase, so it has to stay beside the struct.
void PrintTo(const BalanceCase& c, std::ostream* out) { *out << c.name; }

class BalanceOutcomeTest : public BalanceTest, public ::testing::WithParamInterface<BalanceCase> {};

}  // namespace

TEST_P(BalanceOutcomeTest, TheStatementBalanceIsComparedWithTheMarkedEntries) {
    OpenAccountMarked(GetParam().marked);
    std::string offered;
    AnswerQuestion(IDYES);
    // The field is read before it is overwritten, which captures the amount the dialog offers by
    // itself. The lambda runs during Command, while offered still exists.
    Answer(IDOK, [&](HWND dialog) {
        char text[32] = {};
        GetDlgItemTextA(dialog, kEntryFieldId, text, sizeof text);
        offered = text;
        SetDlgItemTextA(dialog, kEntryFieldId, GetParam().statement);
    });
    Answer(IDOK);
    Command(IDM_BALANCE);
    EXPECT_EQ(shown_, (Names{kQuestion, kStatementBalanceDialog, GetParam().outcome}));
    EXPECT_TRUE(yesAndNo_);
    EXPECT_EQ(offered, "0.00");
    ExpectNothingChanged();
}

// The difference is statement minus marked total: 13,580.23 - 1,234.56 gives 12,345.67, and
// 1234.5604 leaves 0.0004, which counts as balanced.
INSTANTIATE_TEST_SUITE_P(
    Statements, BalanceOutcomeTest,
    ::testing::Values(BalanceCase{"Balanced", kMarked1234_56, "1,234.56", kBalanced}, BalanceCase{"OneCentMore", kMarked1234_56, "1234.57", Difference("0.01")},
                      BalanceCase{"OneCentLess", kMarked1234_56, "1234.55", Difference("-0.01")},
                      BalanceCase{"DifferenceWithAComma", kMarked1234_56, "13,580.23", Difference("12,345.67")},
                      BalanceCase{"UnderHalfACentIsBalanced", kMarked1234_56, "1234.5604", kBalanced},
                      BalanceCase{"DifferenceTooLarge", kMarkedLowest, "9,999,999.99",
                                  "Balance Brassleaf | Your account did not balance. The difference is too large to "
                                  "display correctly."}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

TEST_F(BalanceTest, NoPointsToTheHelpAndAsksForNoBalance) {
    OpenAccountMarked(kMarked1234_56);
    AnswerQuestion(IDNO);
    Answer(IDOK);
    Command(IDM_BALANCE);
    EXPECT_EQ(shown_, (Names{kQuestion, "Balance Brassleaf | Select HELP for details on balancing your checking account."}));
    ExpectNothingChanged();
}

TEST_F(BalanceTest, CancelInTheStatementBalanceSaysNothing) {
    OpenAccountMarked(kMarked1234_56);
    AnswerQuestion(IDYES);
    // This amount would balance, so a Cancel taken as OK would add a result box to shown_.
    AnswerEntry(IDCANCEL, "1234.56");
    Command(IDM_BALANCE);
    EXPECT_EQ(shown_, (Names{kQuestion, kStatementBalanceDialog}));
    ExpectNothingChanged();
}
