/*
 * Builds short lists of deposits and payments, runs RecalculateBalances over them and checks what
 * it leaves behind: a balance in each node, the opening and ending totals, the count of shown
 * entries and a result code. Entries marked 'R' are the reconciled ones, and their sum is the
 * opening balance. The view decides how the rest is added up, so several tests run the same
 * entries through both ViewCurrent and ViewAll. Balances are compared with exact equality, because
 * rounding and snapping to zero are part of what is checked.
 */
#include "ledger/balances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ledger/amounts.h"
#include "ledger_fixtures.h"

namespace {

// The last two fields of the entry are the payment and the deposit, in that order, and the field
// before them is the mark. Both amounts are given as positive numbers; the field an amount stands
// in decides whether it lowers or raises the balance.
TestEntry Deposit(double amount, char mark = 0) { return {"", "", "", mark, 0.0, amount}; }
TestEntry Payment(double amount, char mark = 0) { return {"", "", "", mark, amount, 0.0}; }

// Collects the balances in list order, reconciled entries included, so one vector comparison
// checks each value and the number of nodes.
std::vector<double> Balances(const TransactionList& list) {
    std::vector<double> balances;
    for (TransactionNode* node = list.head; node; node = node->next) balances.push_back(node->balance);
    return balances;
}

// Totals left over from an earlier run must not leak into the new one.
BalanceTotals StaleTotals() { return {123.0, 456.0, 789}; }

TEST(BalancesTest, OneEntryInAllViewIsItsOwnBalance) {
    TransactionList list;
    BuildList(list, {Deposit(50.25)});
    BalanceTotals totals = StaleTotals();
    EXPECT_EQ(RecalculateBalances(list, ViewAll, totals), BalanceOk);
    EXPECT_EQ(list.head->balance, 50.25);
    EXPECT_EQ(totals.transactionCount, 1);
    EXPECT_EQ(totals.endingBalance, 50.25);
    // The opening balance sums reconciled entries only. The one deposit is unmarked, so the stale
    // 123.0 has to become 0 and not 50.25.
    EXPECT_EQ(totals.openingBalance, 0.0);
}

TEST(BalancesTest, CurrentViewWithEveryEntryReconciledShowsNothing) {
    TransactionList list;
    BuildList(list, {Deposit(100.0, 'R'), Payment(30.0, 'R')});
    BalanceTotals totals = StaleTotals();
    EXPECT_EQ(RecalculateBalances(list, ViewCurrent, totals), BalanceOk);
    EXPECT_EQ(totals.transactionCount, 0);
    // 100 - 30 = 70 is the reconciled total. With no unreconciled entry to add, the ending balance
    // is the same 70, and the count covers shown entries only, hence 0.
    EXPECT_EQ(totals.openingBalance, 70.0);
    EXPECT_EQ(totals.endingBalance, 70.0);
    EXPECT_EQ(Balances(list), (std::vector<double>{100.0, 70.0}));
}

// The Current view carries the unreconciled entries on from the reconciled total, while
// the All view runs through every entry in list order; both end at the same balance.
TEST(BalancesTest, MixedListInBothViews) {
    TransactionList list;
    BuildList(list, {Deposit(100.0, 'R'), Payment(20.0), Deposit(50.0, 'R'), Deposit(5.0)});
    BalanceTotals current;
    EXPECT_EQ(RecalculateBalances(list, ViewCurrent, current), BalanceOk);
    EXPECT_EQ(current.openingBalance, 150.0);
    EXPECT_EQ(current.endingBalance, 135.0);
    EXPECT_EQ(current.transactionCount, 2);
    // Two running sums share the list here. The reconciled entries hold 100 and 100 + 50 = 150;
    // the others start from 150 and hold 150 - 20 = 130 and 130 + 5 = 135.
    EXPECT_EQ(Balances(list), (std::vector<double>{100.0, 130.0, 150.0, 135.0}));

    BalanceTotals all;
    EXPECT_EQ(RecalculateBalances(list, ViewAll, all), BalanceOk);
    // The All view still reports the reconciled total of 150 as its opening balance, although its
    // running balances start from 0 and not from that total.
    EXPECT_EQ(all.openingBalance, 150.0);
    EXPECT_EQ(all.endingBalance, 135.0);
    EXPECT_EQ(all.transactionCount, 4);
    EXPECT_EQ(Balances(list), (std::vector<double>{100.0, 80.0, 130.0, 135.0}));
}

TEST(BalancesTest, ReconciledTotalInsideTheZeroBandIsExactlyZero) {
    // The remainder is about 0.0005. If the subtraction gave exactly 0, the checks below would
    // pass without any snapping.
    ASSERT_NE(100.00 - 99.9995, 0.0) << "the case needs a remainder to snap";
    for (int view : {ViewCurrent, ViewAll}) {
        TransactionList list;
        BuildList(list, {Deposit(100.00, 'R'), Payment(99.9995, 'R')});
        BalanceTotals totals;
        RecalculateBalances(list, view, totals);
        EXPECT_EQ(totals.openingBalance, 0.0) << view;
        EXPECT_EQ(list.tail->balance, 0.0) << view;
        // A negative zero compares equal to 0.0, so EXPECT_EQ alone would let it through; the sign
        // bit has to be looked at separately.
        EXPECT_FALSE(std::signbit(list.tail->balance)) << view;
        EXPECT_EQ(totals.endingBalance, 0.0) << view;
    }
}

// The band is applied after every addition, so small remainders never add up.
TEST(BalancesTest, ZeroBandAppliesAfterEverySingleAddition) {
    for (int view : {ViewCurrent, ViewAll}) {
        TransactionList list;
        // Each 0.0006 is inside the band and goes back to 0 before the next one is added. Without
        // that step the sums would grow to 0.0012, 0.0018 and 0.0024.
        BuildList(list, {Deposit(0.0006, 'R'), Deposit(0.0006, 'R'), Deposit(0.0006), Deposit(0.0006)});
        BalanceTotals totals;
        RecalculateBalances(list, view, totals);
        EXPECT_EQ(totals.openingBalance, 0.0) << view;
        EXPECT_EQ(totals.endingBalance, 0.0) << view;
        EXPECT_EQ(Balances(list), (std::vector<double>{0.0, 0.0, 0.0, 0.0})) << view;
    }
}

struct LimitCase {
    const char* name;
    std::vector<TestEntry> entries;
    int view;
    int result;
};

TEST(BalancesTest, LimitsGiveTheirResultCodes) {
    // The limit of 9999999.99 is itself allowed, on either side of zero. A sum that passes it on
    // the way counts even if it returns: 10000000 - 1 ends at 9999999 and still gives
    // EndingTooLarge. When both balances pass, EndingTooLarge wins over OpeningTooLarge.
    const LimitCase cases[] = {
        {"ending exactly at the limit", {Deposit(9999999.99)}, ViewAll, BalanceOk},
        {"ending one cent past", {Deposit(9999999.99), Deposit(0.01)}, ViewAll, EndingTooLarge},
        {"ending past below", {Payment(10000000.00)}, ViewAll, EndingTooLarge},
        {"ending exactly at the negative limit", {Payment(9999999.99)}, ViewCurrent, BalanceOk},
        {"ending passes and comes back", {Deposit(10000000.00), Payment(1.0)}, ViewAll, EndingTooLarge},
        {"opening exactly at the limit", {Deposit(9999999.99, 'R')}, ViewCurrent, BalanceOk},
        {"opening passes and comes back",
         {Deposit(10000000.00, 'R'), Payment(1.00, 'R')}, ViewCurrent, OpeningTooLarge},
        {"opening past, shown entries bring it back",
         {Deposit(10000000.00, 'R'), Payment(1000000.00)}, ViewCurrent, OpeningTooLarge},
        {"opening fine, ending past", {Deposit(5000000.00, 'R'), Deposit(5000000.00)}, ViewCurrent, EndingTooLarge},
        {"both past", {Deposit(10000000.00, 'R'), Deposit(1.00)}, ViewCurrent, EndingTooLarge},
        {"both past in All view", {Deposit(10000000.00, 'R')}, ViewAll, EndingTooLarge},
        {"opening past below, ending back at 0", {Payment(10000000.00, 'R'), Deposit(10000000.00)}, ViewCurrent,
         OpeningTooLarge},
    };
    for (const LimitCase& c : cases) {
        TransactionList list;
        BuildList(list, c.entries);
        BalanceTotals totals;
        EXPECT_EQ(RecalculateBalances(list, c.view, totals), c.result) << c.name;
    }
}

// An amount no register row can hold, from a damaged file, counts as beyond the limit:
// its balance and every balance after it show the placeholder.
TEST(BalancesTest, AmountsThatAreNoUsableNumberPassTheLimit) {
    // Besides the values that are not finite, a negative amount is unusable too: a payment of -5
    // must not work as a deposit of 5.
    const double unusable[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, -5.0};
    for (double amount : unusable) {
        for (int view : {ViewAll, ViewCurrent}) {
            TransactionList list;
            BuildList(list, {Deposit(10.00), Deposit(1.00), Deposit(2.00)});
            // The middle entry is spoiled after the list is built, which leaves one entry before
            // it that must keep its balance of 10 and one after it that must not get a usable one.
            list.head->next->record->SetPayment(amount);
            BalanceTotals totals;
            EXPECT_EQ(RecalculateBalances(list, view, totals), EndingTooLarge) << amount;
            EXPECT_EQ(list.head->balance, 10.00);
            EXPECT_TRUE(IsBeyondBalanceLimit(list.tail->balance)) << amount;
            EXPECT_TRUE(IsBeyondBalanceLimit(totals.endingBalance)) << amount;
        }
        TransactionList reconciled;
        BuildList(reconciled, {Deposit(10.00, 'R'), Deposit(1.00)});
        reconciled.head->record->SetDeposit(amount);
        BalanceTotals totals;
        // Here the unusable amount is in a reconciled entry and so enters the opening balance.
        // Either error code is accepted; only BalanceOk would be wrong.
        EXPECT_NE(RecalculateBalances(reconciled, ViewCurrent, totals), BalanceOk) << amount;
        EXPECT_TRUE(IsBeyondBalanceLimit(totals.openingBalance)) << amount;
    }
}

// A limit passed stops nothing: every balance is still computed and kept.
TEST(BalancesTest, BalancesBeyondTheLimitAreStillComputed) {
    TransactionList list;
    BuildList(list, {Deposit(10000000.00, 'R'), Payment(1000000.00), Deposit(2.50)});
    BalanceTotals totals;
    EXPECT_EQ(RecalculateBalances(list, ViewCurrent, totals), OpeningTooLarge);
    EXPECT_EQ(totals.openingBalance, 10000000.00);
    // The shown entries carry on from the oversized opening total: 10000000 - 1000000 = 9000000,
    // then + 2.50. The ending is back within the limit, so the result names the opening balance.
    EXPECT_EQ(Balances(list), (std::vector<double>{10000000.00, 9000000.00, 9000002.50}));
    EXPECT_EQ(totals.endingBalance, 9000002.50);
    EXPECT_EQ(totals.transactionCount, 2);
}

TEST(BalancesTest, EmptyListGivesZeroTotals) {
    TransactionList list;
    for (int view : {ViewCurrent, ViewAll}) {
        BalanceTotals totals = StaleTotals();
        EXPECT_EQ(RecalculateBalances(list, view, totals), BalanceOk);
        EXPECT_EQ(totals.openingBalance, 0.0);
        EXPECT_EQ(totals.endingBalance, 0.0);
        EXPECT_EQ(totals.transactionCount, 0);
    }
}

// Callers show these texts as they stand, so they are compared letter for letter. The opening
// balance has two: a plain one, and a longer one for an entry that is being marked reconciled.
TEST(BalancesTest, MessagesForTheResults) {
    EXPECT_STREQ(kBalanceErrorTitle, "Data Entry Error");
    EXPECT_STREQ(kOpeningTooLargeReconcileText,
                 "The opening balance will be too large to display correctly. This transaction with this amount "
                 "cannot be reconciled (R).");
    EXPECT_STREQ(kOpeningTooLargeText, "The opening balance will be too large to display correctly.");
    EXPECT_STREQ(kEndingTooLargeText, "The ending balance will be too large to display correctly.");
}

}  // namespace
