/*
 * Tests the comparison of a bank statement balance with the total of the reconciled entries. The
 * first tests hand both amounts straight to BuildReconciliationText and ReconciliationDifference.
 * The later ones follow the full path: RecalculateBalances adds up the reconciled entries,
 * CleanStatementAmount tidies the typed text in place, StatementBalanceFromText turns it into a
 * number, and the outcome and message are checked. The cases concentrate on half cents and on the
 * largest difference that can be displayed.
 */
#include "ledger/reconciliation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "ledger_fixtures.h"

namespace {

// The difference is statement less opening, so a statement one cent higher shows 0.01 and one a
// cent lower shows -0.01.
struct ReconcileCase {
    double opening;     // total of the reconciled entries
    double statement;
    int outcome;
    const char* text;
};

TEST(ReconciliationTest, OutcomeAndMessage) {
    const char* balanced = "Your account balanced.";
    const char* tooLarge = "Your account did not balance. The difference is too large to display correctly.";
    // The limit applies to the difference, not to the two amounts: 9,999,999.99 against 0 is still
    // shown, while against -0.01 it makes 10,000,000.00 and is too large. Near a cent, 1234.564 is
    // 0.004 away and balances, whereas 1234.566 is 0.006 away and is reported as 0.01.
    const ReconcileCase cases[] = {
        {0.0, 0.0, AccountBalanced, balanced},
        {1234.56, 1234.56, AccountBalanced, balanced},
        {1234.56, 1234.5604, AccountBalanced, balanced},
        {1234.56, 1234.5596, AccountBalanced, balanced},
        {1234.56, 1234.57, AccountNotBalanced, "Your account did not balance.\nThe difference is $  0.01."},
        {1234.56, 1234.55, AccountNotBalanced, "Your account did not balance.\nThe difference is $  -0.01."},
        {1234567.88, 1234567.89, AccountNotBalanced, "Your account did not balance.\nThe difference is $  0.01."},
        {0.0, 12345.67, AccountNotBalanced, "Your account did not balance.\nThe difference is $  12,345.67."},
        {0.0, -1234567.5, AccountNotBalanced, "Your account did not balance.\nThe difference is $  -1,234,567.50."},
        {0.0, 9999999.99, AccountNotBalanced, "Your account did not balance.\nThe difference is $  9,999,999.99."},
        {-9999999.99, 9999999.99, DifferenceTooLarge, tooLarge},
        {9999999.99, -9999999.99, DifferenceTooLarge, tooLarge},
        {-0.01, 9999999.99, DifferenceTooLarge, tooLarge},
        // Decided in whole cents: under half a cent balances, the rest shows rounded.
        {1234.56, 1234.564, AccountBalanced, balanced},
        {1234.56, 1234.556, AccountBalanced, balanced},
        {1234.56, 1234.566, AccountNotBalanced, "Your account did not balance.\nThe difference is $  0.01."},
        {1234.56, 1234.554, AccountNotBalanced, "Your account did not balance.\nThe difference is $  -0.01."},
        {0.0, 0.004, AccountBalanced, balanced},
        {0.0, -0.004, AccountBalanced, balanced},
        // A reconciled total that is no number (a damaged file) cannot be compared.
        {std::nan(""), 0.0, DifferenceTooLarge, tooLarge},
    };
    for (const ReconcileCase& c : cases) {
        char text[200];
        EXPECT_EQ(BuildReconciliationText(c.statement, c.opening, text, sizeof text), c.outcome)
            << c.opening << " vs " << c.statement;
        EXPECT_STREQ(text, c.text) << c.opening << " vs " << c.statement;
    }
}

TEST(ReconciliationTest, DifferenceIsStatementLessOpeningSnappedToZero) {
    // The statement comes first here, the reverse of the field order in ReconcileCase. Exact
    // comparison of doubles works because a difference this small, 0.0004, must come back as
    // exactly 0.0.
    EXPECT_EQ(ReconciliationDifference(1234.5604, 1234.56), 0.0);
    EXPECT_GT(ReconciliationDifference(1234.57, 1234.56), 0.0) << "positive: the statement shows more money";
    EXPECT_LT(ReconciliationDifference(1234.55, 1234.56), 0.0);
}

// The whole road: reconciled entries add up to the opening balance, the typed statement
// balance is cleaned as the dialog cleans it, and the two are compared.
TEST(ReconciliationTest, TypedStatementAgainstTheReconciledEntries) {
    TransactionList list;
    // The two reconciled deposits give 1,000,000.00 + 234,567.88 = 1,234,567.88. The unmarked
    // payment of 500.00 must stay out of that total, or the one-cent difference expected below
    // would become 500.01.
    BuildList(list, {{"OPENING BALANCE", "01/01/04", "", 'R', 0.0, 1000000.00},
                     {"", "01/02/04", "", 'R', 0.0, 234567.88},
                     {"", "01/03/04", "", 0, 500.00, 0.0}});
    BalanceTotals totals;
    ASSERT_EQ(RecalculateBalances(list, ViewCurrent, totals), BalanceOk);

    // A writable array, because the cleaning step edits the text where it stands; 15 bytes hold
    // the 12 characters and the terminator.
    char typed[15] = "1,234,567.89";
    // The characters are checked before the cleaning, while the text is still as typed, commas
    // included.
    ASSERT_EQ(CheckSignedAmountChars(typed), 0);
    ASSERT_EQ(CleanStatementAmount(typed), 0);
    char text[200];
    EXPECT_EQ(BuildReconciliationText(StatementBalanceFromText(typed), totals.openingBalance, text, sizeof text),
              AccountNotBalanced);
    EXPECT_STREQ(text, "Your account did not balance.\nThe difference is $  0.01.");

    char exact[15] = "1,234,567.88";
    CleanStatementAmount(exact);
    EXPECT_EQ(BuildReconciliationText(StatementBalanceFromText(exact), totals.openingBalance, text, sizeof text),
              AccountBalanced);
}

// "1234.556" typed in the dialog shows as 1,234.56; against entries of 1,234.56 it must
// balance, not report a difference of "$  0.00.".
TEST(ReconciliationTest, AStatementTypedWithThreeDecimalsIsTakenInCents) {
    TransactionList list;
    BuildList(list, {{"OPENING BALANCE", "01/01/04", "", 'R', 0.0, 1234.56}});
    BalanceTotals totals;
    RecalculateBalances(list, ViewCurrent, totals);
    // Rounding to cents takes halves up: 1234.555 counts as 1,234.56 and balances, while 1,234.565
    // counts as 1,234.57 and is a cent over. 1,234.5649 stays just under the half and balances.
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"1,234.556", "Your account balanced."},
        {"1,234.5649", "Your account balanced."},
        {"1234.555", "Your account balanced."},
        {"1,234.565", "Your account did not balance.\nThe difference is $  0.01."},
        {"1,234.554", "Your account did not balance.\nThe difference is $  -0.01."},
    };
    for (const auto& c : cases) {
        char statement[15];
        // The case texts are constants, so each one is copied into a buffer that
        // CleanStatementAmount may change.
        std::snprintf(statement, sizeof statement, "%s", c.typed);
        ASSERT_EQ(CleanStatementAmount(statement), 0);
        char text[200];
        BuildReconciliationText(StatementBalanceFromText(statement), totals.openingBalance, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.typed;
    }
}

TEST(ReconciliationTest, NoReconciledEntryAndAZeroStatementBalance) {
    TransactionList list;
    // The sole entry carries no mark, so the reconciled total is 0. If its payment were counted,
    // the total would be -500.00 and the account would not balance.
    BuildList(list, {{"", "01/03/04", "", 0, 500.00, 0.0}});
    BalanceTotals totals;
    RecalculateBalances(list, ViewCurrent, totals);
    char text[200];
    // Uses the statement field's starting text unchanged, without cleaning it first, so that text
    // must already convert to a zero balance.
    EXPECT_EQ(BuildReconciliationText(StatementBalanceFromText(kStatementBalanceStart), totals.openingBalance, text,
                                      sizeof text),
              AccountBalanced);
    EXPECT_STREQ(text, "Your account balanced.");
}

}  // namespace
