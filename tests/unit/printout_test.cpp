/*
 * Checks the printout's logic without a printer: which entries are chosen, how they fall on pages,
 * and the texts and column positions of the lines. The selection tests build a real list, run
 * RecalculateBalances on it and pass the opening balance on to SelectPrintedEntries; NextPrinted
 * then walks from the selection's first node. Pagination needs just the entry count and the
 * balance-forward flag, so those cases fill a PrintSelection by hand. Fitting text to a width uses
 * a fake measuring function, which keeps the results independent of fonts.
 */
#include "ledger/printout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ledger/balances.h"
#include "ledger_fixtures.h"

namespace {

// Takes dates as YYYYMMDD, the form of a record's dateText, not the MM/DD/YY typed into test
// entries. Clearing the all flag is what makes the two dates count.
PrintRange Range(const char* from, const char* to) {
    PrintRange range;
    range.all = false;
    std::snprintf(range.fromDate, sizeof range.fromDate, "%s", from);
    std::snprintf(range.toDate, sizeof range.toDate, "%s", to);
    return range;
}

std::vector<std::string> PrintedLabels(const TransactionList& list, int view, const PrintRange& range,
                                       const PrintSelection& selection) {
    std::vector<std::string> labels;
    // NextPrinted must get the same view and range that made the selection, or the walk would
    // follow other entries than the ones counted. A null first node gives an empty result.
    for (const TransactionNode* node = selection.first; node; node = NextPrinted(node, view, range)) {
        char label[90];
        node->record->GetDescription(label, sizeof label);
        labels.push_back(label);
    }
    (void)list;
    return labels;
}

// Five entries: two reconciled at the start, an undated one at the end.
std::vector<TestEntry> Household() {
    // The expected values below follow from these amounts. The running balance is 1000.00 after A,
    // 800.00 after B, 749.75 after C, 1049.75 after D and 1039.75 after E and F. The reconciled
    // entries A and B alone come to 800.00.
    return {
        {"A", "01/05/04", "", 'R', 0.0, 1000.00},
        {"B", "01/10/04", "101", 'R', 200.00, 0.0},
        {"C", "02/01/04", "102", 0, 50.25, 0.0},
        {"D", "02/15/04", "", 0, 0.0, 300.00},
        {"E", "03/01/04", "103", 0, 10.00, 0.0},
        {"F", "", "", 0, 0.0, 0.0},
    };
}

// One selection and its expected result. The from and to dates are ignored when all is set, and
// forward is compared only when hasForward is set.
struct SelectionCase {
    const char* name;
    int view;
    bool all;
    const char* from;
    const char* to;
    std::vector<std::string> labels;
    bool hasForward;
    double forward;
    double payments;
    double deposits;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTest, TheViewAndTheRangeChooseTheEntries) {
    const SelectionCase& c = GetParam();
    TransactionList list;
    BuildList(list, Household());
    BalanceTotals totals;
    // Has to run before the selection, which takes totals.openingBalance as an argument. The same
    // view goes to both calls, because the opening balance depends on it.
    RecalculateBalances(list, c.view, totals);
    const PrintRange range = c.all ? PrintRange{} : Range(c.from, c.to);
    const PrintSelection selection = SelectPrintedEntries(list, c.view, range, totals.openingBalance);
    EXPECT_EQ(PrintedLabels(list, c.view, range, selection), c.labels);
    // The stored count and the walk through NextPrinted are two separate answers to the same
    // question; pagination relies on the count, so they must agree.
    EXPECT_EQ(selection.entryCount, static_cast<int>(c.labels.size()));
    EXPECT_EQ(selection.hasBalanceForward, c.hasForward);
    if (c.hasForward) {
        EXPECT_DOUBLE_EQ(selection.balanceForward, c.forward);
    }
    EXPECT_DOUBLE_EQ(selection.totalPayments, c.payments);
    EXPECT_DOUBLE_EQ(selection.totalDeposits, c.deposits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionTest,
    ::testing::Values(
        SelectionCase{"AllViewEverything", ViewAll, true, "", "", {"A", "B", "C", "D", "E", "F"}, false, 0, 260.25,
                      1300.00},
        SelectionCase{"CurrentViewSkipsReconciled", ViewCurrent, true, "", "", {"C", "D", "E", "F"}, false, 0, 60.25,
                      300.00},
        // Both ends of a range are in it; the undated entry belongs to no range.
        SelectionCase{"RangeEndsIncluded", ViewAll, false, "20040110", "20040215", {"B", "C", "D"}, true, 1000.00,
                      250.25, 300.00},
        SelectionCase{"RangeOfOneDay", ViewAll, false, "20040201", "20040201", {"C"}, true, 800.00, 50.25, 0.0},
        // In Current view the balance before the first unreconciled entry is the reconciled total.
        SelectionCase{"CurrentRangeStartsFromOpening", ViewCurrent, false, "20040101", "20040201", {"C"}, true,
                      800.00, 50.25, 0.0},
        SelectionCase{"CurrentRangeAfterAnEntry", ViewCurrent, false, "20040210", "20041231", {"D", "E"}, true,
                      749.75, 10.00, 300.00},
        SelectionCase{"RangeBeforeEverything", ViewAll, false, "20030101", "20031231", {}, true, 0.0, 0.0, 0.0},
        SelectionCase{"RangeBetweenEntries", ViewAll, false, "20040202", "20040210", {}, true, 749.75, 0.0, 0.0},
        SelectionCase{"RangeAfterEverything", ViewAll, false, "20050101", "20051231", {}, true, 1039.75, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST(PrintoutTest, DatedEndsOfTheView) {
    TransactionList list;
    BuildList(list, Household());
    const TransactionNode* first = nullptr;
    const TransactionNode* last = nullptr;
    FindDatedEnds(list, ViewAll, &first, &last);
    ASSERT_TRUE(first && last);
    EXPECT_STREQ(first->record->dateText, "20040105");
    EXPECT_STREQ(last->record->dateText, "20040301");   // the undated last entry does not count
    FindDatedEnds(list, ViewCurrent, &first, &last);
    ASSERT_TRUE(first && last);
    EXPECT_STREQ(first->record->dateText, "20040201");

    TransactionList reconciledOnly;
    BuildList(reconciledOnly, {{"A", "01/05/04", "", 'R', 0.0, 5.0}});
    // Both pointers still hold nodes from the previous call, so the null results prove that
    // FindDatedEnds resets them when the view has no dated entry.
    FindDatedEnds(reconciledOnly, ViewCurrent, &first, &last);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(last, nullptr);
}

// The body lines are the entries plus one for a balance forward; the totals are not counted in
// them. The cases imply that the totals take three lines: on a page of 50, 47 entries leave room
// for them and 48 do not.
struct PageCase {
    int entries;
    bool forward;
    int linesPerPage;
    int pageCount;
    std::vector<int> bodyLines;   // per page
};

class PaginationTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PaginationTest, PagesHoldTheirLinesAndTheTotalsStayTogether) {
    const PageCase& c = GetParam();
    PrintSelection selection;
    selection.entryCount = c.entries;
    selection.hasBalanceForward = c.forward;
    const PrintPages pages = PaginatePrintout(selection, c.linesPerPage);
    EXPECT_EQ(pages.pageCount, c.pageCount);
    std::vector<int> lines;
    // BodyLinesOnPage counts pages from 0, unlike the printed page number, which PageNumberText
    // shows as given.
    for (int page = 0; page < pages.pageCount; ++page) lines.push_back(BodyLinesOnPage(pages, page));
    EXPECT_EQ(lines, c.bodyLines);
    // With no pages the index of the last page would be -1, so the check is skipped.
    if (pages.pageCount > 0) {
        // The totals fit below the last page's body lines.
        EXPECT_LE(BodyLinesOnPage(pages, pages.pageCount - 1) + kTotalsLines, c.linesPerPage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaginationTest,
    ::testing::Values(PageCase{60, false, 50, 2, {50, 10}},    // 60 entries on pages of 50 lines
                      PageCase{60, true, 50, 2, {50, 11}},     // with the balance forward
                      PageCase{47, false, 50, 1, {47}},        // totals just fit
                      PageCase{48, false, 50, 2, {48, 0}},     // totals move to a page of their own
                      PageCase{50, false, 50, 2, {50, 0}},
                      PageCase{0, false, 50, 1, {0}},          // nothing to print: one page with the totals
                      PageCase{0, true, 50, 1, {1}},
                      PageCase{1, false, 4, 1, {1}},
                      PageCase{10, false, 3, 0, {}}),          // no room for the totals: nothing printable
    [](const ::testing::TestParamInfo<PageCase>& info) {
        // Builds names such as Entries60ForwardLines50. The three values together must differ
        // between cases, because GoogleTest refuses duplicate test names.
        return "Entries" + std::to_string(info.param.entries) + (info.param.forward ? "Forward" : "") + "Lines" +
               std::to_string(info.param.linesPerPage);
    });

TEST(PrintoutTest, EntryTextsAreTheRegistersTexts) {
    TransactionList list;
    // The amounts drive the balance over the display limit in steps: -1,234.50, then 1,233,333.39,
    // then 11,233,333.38. The last deposit, 9,999,999.99, still fits its own column.
    BuildList(list, {{"GROCERIES", "12/31/04", "1234", 'R', 1234.5, 0.0},
                     {"SALARY", "01/02/05", "", 0, 0.0, 1234567.89},
                     {"TOO MUCH", "01/03/05", "", 0, 0.0, 9999999.99}});
    BalanceTotals totals;
    RecalculateBalances(list, ViewAll, totals);
    DateConverter converter;
    PrintLineTexts texts;
    EntryLineTexts(*list.head, converter, texts);
    EXPECT_STREQ(texts.mark, "R");
    EXPECT_STREQ(texts.date, "12/31/04");
    EXPECT_STREQ(texts.number, "1234");
    EXPECT_STREQ(texts.description, "GROCERIES");
    EXPECT_STREQ(texts.payment, "1,234.50");
    EXPECT_STREQ(texts.deposit, "");   // 0 is an empty column
    EXPECT_STREQ(texts.balance, "-1,234.50");
    EntryLineTexts(*list.head->next, converter, texts);
    EXPECT_STREQ(texts.mark, "");
    EXPECT_STREQ(texts.payment, "");
    EXPECT_STREQ(texts.deposit, "1,234,567.89");
    EXPECT_STREQ(texts.balance, "1,233,333.39");
    EntryLineTexts(*list.tail, converter, texts);
    EXPECT_STREQ(texts.deposit, "9,999,999.99");
    EXPECT_STREQ(texts.balance, "*,***,***.**");   // beyond the limit: the placeholder
    // Changing the converter's format changes the text of the same stored date: 20041231 now reads
    // year, day, month.
    converter.SetDateFormat(DateFormatYearDayMonth);
    EntryLineTexts(*list.head, converter, texts);
    EXPECT_STREQ(texts.date, "04/31/12");
}

TEST(PrintoutTest, AnAmountThatIsNoNumberShowsThePlaceholder) {
    TransactionList list;
    BuildList(list, {{"DAMAGED", "12/31/04", "", 0, 0.0, 0.0}});
    list.head->record->SetPayment(-5.0);   // no register amount is negative
    // Set by hand, since RecalculateBalances is not run here; 0 less a payment of -5.00 gives
    // 5.00.
    list.head->balance = 5.0;
    PrintLineTexts texts;
    EntryLineTexts(*list.head, DateConverter{}, texts);
    EXPECT_STREQ(texts.payment, "*,***,***.**");
}

TEST(PrintoutTest, HeadingAndTotalsTexts) {
    DateConverter converter;
    char text[64];
    PrintRangeText(PrintRange{}, converter, text, sizeof text);
    EXPECT_STREQ(text, "All transactions");
    PrintRangeText(Range("20040105", "20041231"), converter, text, sizeof text);
    EXPECT_STREQ(text, "From 01/05/04 to 12/31/04");
    converter.SetDateFormat(DateFormatDayMonthYear);
    PrintRangeText(Range("20040105", "20041231"), converter, text, sizeof text);
    EXPECT_STREQ(text, "From 05/01/04 to 31/12/04");
    PrintedOnText(converter, "20251221", text, sizeof text);
    EXPECT_STREQ(text, "Printed 21/12/25");
    PageNumberText(2, 13, text, sizeof text);
    EXPECT_STREQ(text, "Page 2 of 13");

    PrintSelection selection;
    selection.entryCount = 1;
    selection.totalPayments = 0.0;
    // Above 9,999,999.99, the largest amount the tests show in digits, so the placeholder is
    // expected.
    selection.totalDeposits = 12345678.0;
    PrintLineTexts texts;
    TotalsTexts(selection, texts);
    // A count of 1 takes the singular "entry"; the count of 60 below takes the plural.
    EXPECT_STREQ(texts.description, "Totals of 1 entry");
    EXPECT_STREQ(texts.payment, "0.00");           // a total is shown even when it is 0
    EXPECT_STREQ(texts.deposit, "*,***,***.**");
    selection.entryCount = 60;
    selection.totalPayments = 1830.0;
    TotalsTexts(selection, texts);
    EXPECT_STREQ(texts.description, "Totals of 60 entries");
    EXPECT_STREQ(texts.payment, "1,830.00");
    // Negative zero compares equal to 0 but would format with a minus sign, so the expected "0.00"
    // guards against "-0.00".
    BalanceForwardTexts(-0.0, texts);
    EXPECT_STREQ(texts.description, "Balance forward");
    EXPECT_STREQ(texts.balance, "0.00");
    OpeningBalanceText(1234.5, text, sizeof text);
    EXPECT_STREQ(text, "Opening Balance: 1,234.50");
    // One cent beyond -9,999,999.99. The placeholder keeps the minus sign, so the reader still
    // sees that the balance is negative.
    EndingBalanceText(-10000000.0, text, sizeof text);
    EXPECT_STREQ(text, "Ending Balance: -*,***,***.**");
}

// Every character is 10 units wide.
int FixedWidth(const char*, int length, void*) { return 10 * length; }

struct FitCase {
    const char* text;
    int maxWidth;
    const char* fitted;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, ADescriptionTooLongIsCutWithAnEllipsis) {
    char out[96];
    // At 10 units a character the dots take 30. ELECTRICITY needs 110, so a width of 100 leaves 70
    // for seven letters: "ELECTRI...". GAS AND WATER in 70 has room for "GAS " and drops the
    // blank. A text exactly as wide as the limit, such as RENT in 40, stays whole.
    FitWithEllipsis(GetParam().text, GetParam().maxWidth, FixedWidth, nullptr, out, sizeof out);
    EXPECT_STREQ(out, GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitTest,
                         ::testing::Values(FitCase{"RENT", 40, "RENT"}, FitCase{"RENT", 100, "RENT"},
                                           FitCase{"ELECTRICITY", 100, "ELECTRI..."},
                                           FitCase{"GAS AND WATER", 70, "GAS..."},   // no blank before the dots
                                           FitCase{"ELECTRICITY", 30, "..."}, FitCase{"", 0, ""}));

TEST(PrintoutTest, ColumnsFillTheWidthInOrder) {
    EXPECT_EQ(PrintColumnLeft(PrintColumnMark, 2000), 0);
    // Asking for the column after the last one gives the right edge of the table. It must equal
    // the full width, so that rounding leaves no strip unused.
    EXPECT_EQ(PrintColumnLeft(kPrintColumnCount, 2000), 2000);
    for (int c = 0; c < kPrintColumnCount; ++c) EXPECT_GT(PrintColumnWidth(c, 2000), 0) << c;
    EXPECT_STREQ(kPrintColumns[PrintColumnDescription].heading, "Transaction Description");
    EXPECT_TRUE(kPrintColumns[PrintColumnBalance].rightAligned);
    EXPECT_FALSE(kPrintColumns[PrintColumnDate].rightAligned);
}

}  // namespace
