// list: the register of a long account with the numbers the register shows, checked
// against sums in whole cents and against the program's own balance computation.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "tool/account_input.h"
#include "tool/list_command.h"
#include "tool_test_files.h"

namespace {

// A money text with thousands commas, from whole cents.
std::string CentsText(long long cents) {
    // The sign is taken off first, so that the division and the remainder work on a positive
    // number: -123450 cents become 1234 and 50, then "-1,234.50".
    const bool negative = cents < 0;
    const long long magnitude = negative ? -cents : cents;
    std::string whole = std::to_string(magnitude / 100);
    // Commas go in from the right, so an insertion does not move the places still to come:
    // "1234567" gets one at 4, then one at 1. The index is signed because a short number starts
    // below zero, and a length of 3 starts at 0 and gets no comma.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
    char decimals[4];
    snprintf(decimals, sizeof decimals, ".%02lld", magnitude % 100);
    return (negative ? "-" : "") + whole + decimals;
}

// Amounts are kept in whole cents so that the expected sums are exact, whatever rounding the
// doubles in the records bring.
struct Entry {
    long long payment;   // cents
    long long deposit;
    bool reconciled;
};

// 1,000 entries over three years; every seventh a deposit, a third of them reconciled.
std::vector<Entry> ThousandEntries() {
    std::vector<Entry> entries;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same entries on
    // every run.
    unsigned seed = 12345;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The result lies between 1 and 250000 cents and is never zero, so an entry has exactly
        // one amount. With 143 deposits of at most 10,000.00 and 857 payments of at most 2,500.00,
        // no balance can reach the register's limit of 9,999,999.99.
        const long long cents = 1 + (seed >> 8) % 250000;
        const bool deposit = i % 7 == 0;
        entries.push_back({deposit ? 0 : cents, deposit ? cents * 4 : 0, (seed >> 4) % 3 == 0});
    }
    return entries;
}

std::vector<TransactionRecord> Records(const std::vector<Entry>& entries) {
    std::vector<TransactionRecord> records;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        char date[32];
        // Days stop at 28 so that they exist in every month. The year goes from 04 to 06 as i
        // passes 400 and 800. The dates do not ascend, and the test expects the rows in file
        // order.
        snprintf(date, sizeof date, "%02d/%02d/%02d", static_cast<int>(1 + i % 12), static_cast<int>(1 + i % 28),
                 static_cast<int>(4 + i / 400));
        char number[5];
        // The numbers run from 1000 to 1999, four digits and the terminator, which fills the
        // buffer exactly.
        snprintf(number, sizeof number, "%zu", 1000 + i);
        records.push_back(SoundRecord(date, i % 2 ? number : "", "Entry", entries[i].payment / 100.0,
                                      entries[i].deposit / 100.0, entries[i].reconciled ? 'R' : 0));
    }
    return records;
}

// A blank line inside the text is kept as an empty string, but the newline at the end adds none,
// so the size can be compared with the number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A column of nothing but spaces gives an empty text. It needs its own answer because substr
// throws when it is given npos as the start.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// For accounts within the register's limit: anything but BalanceOk fails the test. ListLimits
// calls ListAccount itself for that reason.
std::string ListOf(const std::string& path, int view, int dateFormat) {
    LoadedAccount account;
    char error[256];
    EXPECT_EQ(LoadAccountFile(path.c_str(), account, error, sizeof error), AccountRead) << error;
    std::string text;
    OutputSink sink(CollectText, &text);
    EXPECT_EQ(ListAccount(account.header, account.list, view, dateFormat, sink), BalanceOk);
    EXPECT_TRUE(sink.Finish());
    return text;
}

class ThousandEntryList : public testing::TestWithParam<int> {};

TEST_P(ThousandEntryList, ShowsTheBalancesOfTheRegister) {
    const int view = GetParam();
    const std::vector<Entry> entries = ThousandEntries();
    const std::vector<TransactionRecord> records = Records(entries);
    // The two views write different files, so neither instance can overwrite the other's.
    const std::string path = WriteTestFile(view == ViewAll ? "thousand_all" : "thousand_current",
                                           AccountBytes(SoundHeader(), records));
    const std::vector<std::string> lines = Lines(ListOf(path, view, DateFormatMonthDayYear));

    // The program's own computation over the same file.
    LoadedAccount account;
    char error[256];
    ASSERT_EQ(LoadAccountFile(path.c_str(), account, error, sizeof error), AccountRead);
    BalanceTotals totals;
    RecalculateBalances(account.list, view, totals);

    // Header: account, statement, view, a blank line, the headings; then one line an entry.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Account: Household");
    EXPECT_EQ(lines[1], "Statement: 01/01/04, ending balance 100.00");
    // The balance is the last 13 characters of a row, enough for "-9,999,999.99". The place is
    // taken from the heading line, which must be as wide as the rows.
    const std::size_t balanceAt = lines[4].size() - 13;
    std::size_t line = 5;
    long long reconciled = 0;
    for (const Entry& entry : entries) reconciled += entry.reconciled ? entry.deposit - entry.payment : 0;
    // The current view hides the reconciled entries and starts from their sum; the full view shows
    // them and starts from zero. Either way the last balance is the same.
    long long running = view == ViewCurrent ? reconciled : 0;
    int shown = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // A hidden entry uses up no line and leaves the balance alone, as its amount is already in
        // the starting sum.
        if (view == ViewCurrent && entry.reconciled) continue;
        running += entry.deposit - entry.payment;
        ASSERT_LT(line, lines.size());
        const std::string& row = lines[line++];
        ++shown;
        EXPECT_EQ(row[1], entry.reconciled ? 'R' : ' ') << row;
        EXPECT_EQ(Trimmed(row.substr(balanceAt)), CentsText(running)) << "entry " << i + 1 << ": " << row;
        // Payment and deposit are 12 wide, starting 28 and 14 characters before the balance. A
        // zero amount shows as blank, not as "0.00".
        EXPECT_EQ(Trimmed(row.substr(balanceAt - 28, 12)), entry.payment ? CentsText(entry.payment) : "") << row;
        EXPECT_EQ(Trimmed(row.substr(balanceAt - 14, 12)), entry.deposit ? CentsText(entry.deposit) : "") << row;
    }
    EXPECT_EQ(shown, totals.transactionCount);
    // After the entries come a blank line and the two balance lines, nothing more.
    ASSERT_EQ(lines.size(), line + 3);
    EXPECT_EQ(lines[line], "");
    // The opening balance is the sum of the reconciled entries in both views, even where the rows
    // start from zero.
    EXPECT_EQ(lines[line + 1], "Opening Balance " + std::string(13 - CentsText(reconciled).size(), ' ') + CentsText(reconciled));
    EXPECT_EQ(lines[line + 2], "Ending Balance  " + std::string(13 - CentsText(running).size(), ' ') + CentsText(running));
}

INSTANTIATE_TEST_SUITE_P(BothViews, ThousandEntryList, testing::Values(ViewAll, ViewCurrent),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == ViewAll ? "All" : "Current");
                         });

// The Balance column as the register writes a balance: two decimals, commas between the
// groups of three digits, a minus sign in front, and a balance back at zero never "-0.00".
TEST(ListBalances, EachRunningBalanceShowsAsTheRegisterWritesIt) {
    struct Case {
        double payment;
        double deposit;
        const char* balance;   // the running balance after the entry
    };
    // The balance carries on from row to row, so the order matters and a changed row shifts those
    // after it. The third row adds 0.01 to 0.01 - 0.02, where binary fractions may leave a tiny
    // remainder that must still print as "0.00".
    const Case cases[] = {
        {0, 0.01, "0.01"},
        {0.02, 0, "-0.01"},
        {0, 0.01, "0.00"},
        {0, 999.99, "999.99"},
        {0, 0.01, "1,000.00"},
        {2234.5, 0, "-1,234.50"},
        {0, 1001234.49, "999,999.99"},
        {0, 0.01, "1,000,000.00"},
        {9999999.99, 0, "-8,999,999.99"},
        {1000000, 0, "-9,999,999.99"},
        {0, 9999999.99, "0.00"},
        {0, 9999999.99, "9,999,999.99"},
    };
    std::vector<TransactionRecord> records;
    for (const Case& c : cases) records.push_back(SoundRecord("01/02/04", "", "x", c.payment, c.deposit));
    const std::string path = WriteTestFile("balances", AccountBytes(SoundHeader(), records));
    const std::vector<std::string> lines = Lines(ListOf(path, ViewAll, DateFormatMonthDayYear));
    const std::size_t count = sizeof cases / sizeof cases[0];
    // Five lines come before the entries and three after them.
    ASSERT_EQ(lines.size(), 5 + count + 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& row = lines[5 + i];
        // Compared without trimming, so the right alignment is tested too. A balance text may have
        // at most 13 characters, or the unsigned padding length would wrap.
        EXPECT_EQ(row.substr(row.size() - 13), std::string(13 - std::strlen(cases[i].balance), ' ') + cases[i].balance)
            << "entry " << i + 1;
    }
    EXPECT_EQ(lines[5 + count + 2], "Ending Balance   9,999,999.99");
}

TEST(ListDates, EachFormatShowsTheDateInItsOrder) {
    const std::string path = WriteTestFile("dates", AccountBytes(SoundHeader(), {SoundRecord("12/31/04", "", "x", 1, 0)}));
    // The index is the date format's number. In 31 December 2004 the day, month and year all
    // differ, so swapped parts cannot go unnoticed.
    const char* expected[] = {"12/31/04", "31/12/04", "04/12/31", "04/31/12"};
    for (int format = 0; format < 4; ++format) {
        const std::vector<std::string> lines = Lines(ListOf(path, ViewAll, format));
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[5].substr(4, 8), expected[format]) << format;
    }
}

// Beyond the register's limit a balance is the placeholder, and so is an amount the
// register cannot hold; the limit result comes back for the caller to report.
TEST(ListLimits, BalancesBeyondTheLimitShowThePlaceholder) {
    TransactionRecord negative = SoundRecord("01/03/04", "", "bad", 0, 0);
    negative.SetPayment(-5.0);
    // The second deposit takes 9,999,999.99 to 10,000,000.00, one cent past the limit.
    const std::string path = WriteTestFile(
        "beyond", AccountBytes(SoundHeader(), {SoundRecord("01/01/04", "", "big", 0, 9999999.99),
                                               SoundRecord("01/02/04", "", "more", 0, 0.01), negative}));
    LoadedAccount account;
    char error[256];
    ASSERT_EQ(LoadAccountFile(path.c_str(), account, error, sizeof error), AccountRead);
    std::string text;
    OutputSink sink(CollectText, &text);
    // The result tells of the limit, yet the listing is written to its end: 5 lines, 3 entries and
    // 3 closing lines make the 11 below.
    EXPECT_EQ(ListAccount(account.header, account.list, ViewAll, 0, sink), EndingTooLarge);
    ASSERT_TRUE(sink.Finish());
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 11u) << text;
    EXPECT_EQ(Trimmed(lines[5].substr(lines[5].size() - 13)), "9,999,999.99");
    EXPECT_EQ(Trimmed(lines[6].substr(lines[6].size() - 13)), "*,***,***.**");
    // The negative payment and the balance it spoils.
    EXPECT_EQ(Trimmed(lines[7].substr(lines[7].size() - 41, 12)), "*,***,***.**") << lines[7];
    EXPECT_EQ(Trimmed(lines[7].substr(lines[7].size() - 13)), "*,***,***.**") << lines[7];
    // The placeholder has 12 characters and is padded to 13 like a number, hence the three spaces.
    EXPECT_EQ(lines[10], "Ending Balance   *,***,***.**");
}

}  // namespace
