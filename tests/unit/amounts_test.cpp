/*
 * Checks how amounts become display text and how typed text becomes amounts. Tables fix the
 * results of the formatting, parsing and comma functions; the one-step grouped formatter is then
 * compared with the two-step path of formatting and adding commas, which serves as its reference.
 * For typed text, a character check and a cleaning function each return 0 or 1, and AmountFromText
 * reads the value from the text that cleaning has rewritten in place. The tests share helpers but
 * no state.
 */
#include "ledger/amounts.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <utility>
#include <string>

namespace {

// The bound itself lies outside the band: 0.0009 becomes 0, while 0.001 comes back unchanged. The
// comparison is exact, so a value outside the band may not be altered even in its last bit.
TEST(AmountsTest, ZeroBandIsStrictlyInsideAThousandth) {
    const struct {
        double value;
        double snapped;
    } cases[] = {{0.0009, 0.0}, {-0.0009, 0.0}, {0.0005, 0.0}, {0.001, 0.001}, {-0.001, -0.001}, {0.01, 0.01}};
    for (const auto& c : cases) EXPECT_EQ(SnapToZero(c.value), c.snapped) << c.value;
}

// The limit is applied to the value before rounding: 9999999.991 would print as 9999999.99, yet it
// gets the placeholder. A negative value beyond the limit keeps its minus sign in front of the
// stars.
TEST(AmountsTest, FormatBalanceTextShowsTwoDecimalsOrThePlaceholder) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.00"},
        {1234.5, "1234.50"},
        {-0.5, "-0.50"},
        {9999999.99, "9999999.99"},
        {-9999999.99, "-9999999.99"},
        {10000000.0, "*******.**"},
        {-10000000.0, "-*******.**"},
        {9999999.991, "*******.**"},
        {1e300, "*******.**"},
        {std::numeric_limits<double>::infinity(), "*******.**"},
        {-std::numeric_limits<double>::infinity(), "-*******.**"},
    };
    for (const auto& c : cases) {
        char text[kBalanceTextSize];
        FormatBalanceText(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

// What the balance line shows: the formatted balance with its commas.
TEST(AmountsTest, BalanceAtTheLimitShowsAndBeyondItThePlaceholder) {
    char text[kBalanceTextSize];
    FormatBalanceText(9999999.99, text, sizeof text);
    GroupThousands(text, sizeof text);
    EXPECT_STREQ(text, "9,999,999.99");
    // The placeholder has seven stars before its point, as many places as the largest balance has
    // digits, so GroupThousands sets its commas as in a number.
    FormatBalanceText(10000000.00, text, sizeof text);
    GroupThousands(text, sizeof text);
    EXPECT_STREQ(text, "*,***,***.**");
    FormatBalanceText(-9999999.99, text, sizeof text);
    GroupThousands(text, sizeof text);
    EXPECT_STREQ(text, "-9,999,999.99");
}

TEST(AmountsTest, FormatAmountTextLeavesZeroEmpty) {
    // The old content shows that a zero amount actively empties the buffer instead of leaving it
    // as it was.
    char text[32] = "old";
    FormatAmountText(0.0, text, sizeof text);
    EXPECT_STREQ(text, "");
    FormatAmountText(1234.5, text, sizeof text);
    EXPECT_STREQ(text, "1234.50");
    FormatAmountText(999999.99, text, sizeof text);
    EXPECT_STREQ(text, "999999.99");
}

// Amounts from a damaged file: whatever the bytes hold, the cell shows two decimals or
// the placeholder, never "nan", "inf" or three hundred digits, and never a cut number.
TEST(AmountsTest, FormatAmountTextShowsAnUnusableAmountAsThePlaceholder) {
    // Unlike a balance, an amount has no negative form: -5.0 and negative infinity give the
    // placeholder without a sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {9999999.99, "9999999.99"},        {10000000.0, "*******.**"}, {1e300, "*******.**"},
        {-5.0, "*******.**"},              {std::nan(""), "*******.**"}, {HUGE_VAL, "*******.**"},
        {-HUGE_VAL, "*******.**"},
    };
    for (const auto& c : cases) {
        char text[94];
        // True means that the text fitted, not that the amount is usable: the placeholder also
        // counts as success. False is returned when the buffer is too small, as with the six bytes
        // below.
        EXPECT_TRUE(FormatAmountText(c.value, text, sizeof text)) << c.value;
        EXPECT_STREQ(text, c.text) << c.value;
    }
    char small[6] = "old";
    EXPECT_FALSE(FormatAmountText(1234.5, small, sizeof small)) << "1234.50 does not fit six bytes";
    EXPECT_STREQ(small, "") << "nothing cut short is left behind";
}

TEST(AmountsTest, NotANumberIsBeyondTheBalanceLimit) {
    // Each ordered comparison with a NaN is false, so a bare "value > limit" would let it through
    // as a normal balance.
    EXPECT_TRUE(IsBeyondBalanceLimit(std::nan("")));
    EXPECT_TRUE(IsBeyondBalanceLimit(HUGE_VAL));
    EXPECT_FALSE(IsBeyondBalanceLimit(kBalanceLimit));
    char text[kBalanceTextSize];
    FormatBalanceText(std::nan(""), text, sizeof text);
    EXPECT_STREQ(text, "*******.**");
}

// Every typed amount is taken in whole cents, rounded by its decimal digits with halves
// away from zero (binary rounding would make 1.005 into 1.00).
TEST(AmountsTest, AmountFromTextRoundsToWholeCents) {
    // Parsing stops at a second point, so "1.2.3" reads as 1.2, and a text without digits reads as
    // 0. Rounding can carry into a new digit: 999999.995 becomes 1000000.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},           {".", 0.0},         {"12", 12.0},        {"1234.556", 1234.56}, {"1234.554", 1234.55},
        {"1.005", 1.01},     {"0.005", 0.01},    {"0.0049", 0.0},     {"-0.005", -0.01},     {"-0.004", 0.0},
        {"999999.994", 999999.99}, {"999999.995", 1000000.0}, {"000000012.50", 12.5}, {"1.2.3", 1.2},
        {"-250", -250.0},    {"9.999", 10.0},    {"0012", 12.0},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountFromText(c.text), c.value) << c.text;
    // The table cannot show this, because -0.0 compares equal to 0.0; only the sign bit tells them
    // apart.
    EXPECT_FALSE(std::signbit(AmountFromText("-0.004"))) << "never a negative zero";
    EXPECT_GT(AmountFromText(std::string(200, '9').c_str()), 1e100) << "an endless number is beyond every limit";
}

// Commas go in at three and six places left of the point and no further, so ten digits keep a
// first group of four: "1234,567,890.00". A leading minus is not counted as a place.
TEST(AmountsTest, GroupThousandsInsertsAtMostTwoCommas) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1234.56", "1,234.56"},
        {"123456.78", "123,456.78"},
        {"1234567.89", "1,234,567.89"},
        {"-1234567.89", "-1,234,567.89"},
        {"-123456.78", "-123,456.78"},
        {"12345.67", "12,345.67"},
        {"-1234.56", "-1,234.56"},
        {"999.99", "999.99"},
        {"-999.99", "-999.99"},
        {"0.00", "0.00"},
        {"", ""},
        {"*******.**", "*,***,***.**"},
        {"-*******.**", "-*,***,***.**"},
        {"123456789.00", "123,456,789.00"},
        {"1234567890.00", "1234,567,890.00"},
    };
    for (const auto& c : cases) {
        char text[32];
        // The text is edited in place, so each literal is copied into a buffer with room for the
        // added commas.
        std::snprintf(text, sizeof text, "%s", c.in);
        GroupThousands(text, sizeof text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

// A comma that does not fit the storage is left out; the text is never cut or overrun.
TEST(AmountsTest, GroupThousandsStaysInsideItsStorage) {
    // The text takes 10 characters and a terminator. Eleven bytes leave no room for a comma,
    // twelve leave room for one, and that one goes to the rightmost place. Thirteen hold both.
    char exact[11] = "1234567.89";
    GroupThousands(exact, sizeof exact);
    EXPECT_STREQ(exact, "1234567.89");
    char oneMore[12] = "1234567.89";
    GroupThousands(oneMore, sizeof oneMore);
    EXPECT_STREQ(oneMore, "1234,567.89");
    char room[13] = "1234567.89";
    GroupThousands(room, sizeof room);
    EXPECT_STREQ(room, "1,234,567.89");
}

// --- The amount checks -------------------------------------------------------------------

// --- The hand-written money texts ---------------------------------------------------

// The register's own text: the standard conversion, then the commas.
std::string StandardMoneyText(double value, MoneyKind kind) {
    // The storage must hold the longest grouped text, such as "-9,999,999.99" with 13 characters
    // and the terminator. With less, this reference would itself leave out commas.
    char text[kBalanceTextSize];
    if (kind == MoneyBalance) FormatBalanceText(value, text, sizeof text);
    else FormatAmountText(value, text, sizeof text);
    GroupThousands(text, sizeof text);
    return text;
}

std::string GroupedMoneyText(double value, MoneyKind kind) {
    char text[kBalanceTextSize];
    // The filler keeps leftover zeros from standing in for a terminator that the formatter failed
    // to write.
    std::memset(text, 'x', sizeof text);
    FormatGroupedMoney(value, kind, text, sizeof text);
    return text;
}

// A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// their loops at the first difference. Seventeen digits identify the failing double exactly.
void ExpectSameMoneyText(double value) {
    for (MoneyKind kind : {MoneyBalance, MoneyAmount}) {
        ASSERT_EQ(GroupedMoneyText(value, kind), StandardMoneyText(value, kind))
            << (kind == MoneyBalance ? "balance " : "amount ") << std::setprecision(17) << value;
    }
}

// Every cent from -10,000,000.00 to 10,000,000.00 at a step that passes through every
// digit in every place, the values a sum of amounts leaves a little off a cent, and the
// neighbours of each such value.
TEST(AmountsTest, GroupedMoneyIsTheRegistersTextAcrossTheWholeRange) {
    constexpr long long kStep = 9973;   // cents; prime, so every last digit comes round
    // The loop makes about 200,000 steps with seven values each, in both kinds. Its start of
    // -10,000,000.00 lies past the balance limit, so the change from placeholder to digits is
    // crossed as well.
    for (long long cents = -1'000'000'000; cents <= 1'000'000'000; cents += kStep) {
        const double value = static_cast<double>(cents) / 100.0;
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(value));
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(std::nextafter(value, 1e300)));
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(std::nextafter(value, -1e300)));
        // Half a cent on either side of the value, where the rounding turns.
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(value + 0.005));
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(value - 0.005));
        // These two lie clearly on either side of the half: from 1.00 they give 1.004999, which
        // stays at 1.00, and 1.005001, which goes up to 1.01.
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(value + 0.004999));
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(value + 0.005001));
    }
    // Running sums as the balances make them, with their rounding noise.
    double sum = 0.0;
    for (int step = 0; step < 200000; ++step) {
        // Every seventh step subtracts, and the first makes the sum -0.10. The total climbs to
        // roughly seven million, inside the balance limit, so digits are compared to the end and
        // not just placeholders.
        sum += (step % 7 == 0 ? -1.0 : 1.0) * (0.01 * (step % 10007) + 0.1);
        ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(sum));
    }
}

TEST(AmountsTest, GroupedMoneyIsTheRegistersTextAtEveryEdge) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.125 and 0.375 are exact in binary and so are true halves. 2.675 is stored slightly below
    // its half, yet multiplied by 100 it becomes exactly 267.5, so scaling alone loses the side it
    // was on. The neighbours of the limit differ from it by one step of a double, where digits
    // give way to the placeholder.
    const double values[] = {
        0.0, -0.0, 0.001, -0.001, 0.004999, -0.004999, 0.005, -0.005, 0.0050000001, 0.01, -0.01,
        0.125, 0.375, 0.625, 0.875, -0.125, 2.5 / 100, 1234.125, 1234.875, 0.115, 1.005, 2.675,   // ties and near ties
        999.99, 999.995, 1000.0, -1000.0, 999999.99, 999999.995, 1000000.0, -1000000.0,
        kGridAmountLimit, kBalanceLimit, -kBalanceLimit, 9999999.994, -9999999.994, 9999999.995, -9999999.995,
        std::nextafter(kBalanceLimit, inf), std::nextafter(-kBalanceLimit, -inf),
        std::nextafter(kBalanceLimit, 0.0), std::nextafter(-kBalanceLimit, 0.0),
        1e12, -1e12, 1e300, -1e300, inf, -inf, nan, -nan,
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(), 5e-324,
    };
    for (double value : values) ASSERT_NO_FATAL_FAILURE(ExpectSameMoneyText(value));
    // The comparison above would pass if both paths were wrong in the same way, so these texts are
    // fixed by hand. Negative zero keeps its sign as a balance but is empty as an amount.
    EXPECT_EQ(GroupedMoneyText(-1234567.891, MoneyBalance), "-1,234,567.89");
    EXPECT_EQ(GroupedMoneyText(-0.0, MoneyBalance), "-0.00");
    EXPECT_EQ(GroupedMoneyText(-0.0, MoneyAmount), "");
    EXPECT_EQ(GroupedMoneyText(-5.0, MoneyAmount), "*,***,***.**");
    EXPECT_EQ(GroupedMoneyText(-inf, MoneyBalance), "-*,***,***.**");
}

// A buffer too small for every text is filled as the register's functions fill it.
TEST(AmountsTest, GroupedMoneyInASmallBufferIsCutAsTheRegistersIs) {
    for (double value : {1234567.89, -0.5, 0.0, 12.0}) {
        for (MoneyKind kind : {MoneyBalance, MoneyAmount}) {
            // One byte holds just a terminator, six hold "12.00" exactly, and eleven hold
            // "1234567.89" without commas.
            for (std::size_t size : {std::size_t{1}, std::size_t{6}, std::size_t{11}}) {
                char standard[kBalanceTextSize];
                char grouped[kBalanceTextSize];
                std::memset(standard, 'x', sizeof standard);
                std::memset(grouped, 'x', sizeof grouped);
                if (kind == MoneyBalance) FormatBalanceText(value, standard, size);
                else FormatAmountText(value, standard, size);
                GroupThousands(standard, size);
                FormatGroupedMoney(value, kind, grouped, size);
                // All size bytes are compared, including those behind the terminator, so the two
                // paths must also agree on which bytes they leave untouched.
                EXPECT_EQ(std::string(grouped, size), std::string(standard, size)) << value << " in " << size;
            }
        }
    }
}

TEST(AmountsTest, CheckAmountCharsAcceptsDigitsPointCommaAndBlank) {
    // Only the characters are judged here, not their arrangement, so "..." and ",,," pass; the
    // cleaning functions refuse such shapes. An empty text passes too.
    for (const char* ok : {"", "0", "1,234.56", "12 34", "...", ",,,", " "}) EXPECT_EQ(CheckAmountChars(ok), 0) << ok;
    for (const char* bad : {"-5", "5-", "1a", "$5", "+5", "1e5", "5\t", "1,234.56-"})
        EXPECT_EQ(CheckAmountChars(bad), 1) << bad;
}

TEST(AmountsTest, CheckSignedAmountCharsAllowsALeadingMinusOnly) {
    for (const char* ok : {"", "-", "-1,234.56", "1234", "-.5", "9,999,999.99"})
        EXPECT_EQ(CheckSignedAmountChars(ok), 0) << ok;
    // A blank is refused here although CheckAmountChars accepts it, so the two checks differ in
    // more than the minus sign.
    for (const char* bad : {"1-", "--5", " 5", "5 ", "+5", "1a", "1e5", "-5-"})
        EXPECT_EQ(CheckSignedAmountChars(bad), 1) << bad;
}

// One typed text with everything expected of it. A result of 0 accepts and 1 refuses; the cleaned
// text and its value are given for refused input too, because cleaning rewrites the text either
// way.
struct CleanCase {
    const char* typed;
    const char* cleaned;
    int result;
    double value;   // what the caller reads from the cleaned text
};

// The function pointer lets the three cleaning functions share one check, and name tells them
// apart in a failure. The value is read after cleaning, from the rewritten text.
void ExpectCleaning(int (*clean)(char*), const char* name, const CleanCase& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.typed);
    EXPECT_EQ(clean(text), c.result) << name << " " << c.typed;
    EXPECT_STREQ(text, c.cleaned) << name << " " << c.typed;
    EXPECT_EQ(AmountFromText(text), c.value) << name << " " << c.typed;
}

TEST(AmountsTest, CleanAmountKeepsDigitsAndPointsUpToTheGridLimit) {
    // Groups must be judged before the commas are dropped: ",,5,," leaves a plain "5" but still
    // returns 1. A result of 0 does not vouch for the characters: "-5" comes out as "5" with 0,
    // and it is CheckAmountChars that refuses the sign.
    const CleanCase cases[] = {
        {"", "", 0, 0.0},
        {"1,234.56", "1234.56", 0, 1234.56},
        {" 1 2 ", "12", 0, 12.0},
        {",,5,,", "5", 1, 5.0},               // commas that are no thousands groups
        {",,,", "", 1, 0.0},
        {"999,999.99", "999999.99", 0, 999999.99},
        {"1,000,000.00", "1000000.00", 1, 1000000.0},
        {"999999.991", "999999.991", 0, 999999.99},  // rounded to cents before the limit is checked
        {"1.2.3", "1.2.3", 1, 1.2},            // a second point is refused
        {"1234.556", "1234.556", 0, 1234.56},  // whole cents
        {"999999.994", "999999.994", 0, 999999.99},
        {"999999.995", "999999.995", 1, 1000000.0},  // rounds past the limit
        {"000000012.50", "000000012.50", 0, 12.5},    // the whole text counts
        {".", ".", 0, 0.0},
        {"-5", "5", 0, 5.0},                  // a minus sign never survives in the grid
        {"a1b2", "12", 0, 12.0},
    };
    for (const CleanCase& c : cases) ExpectCleaning(CleanAmount, "CleanAmount", c);
}

TEST(AmountsTest, CleanOpeningAmountTakesSevenDigitsDownAndSixUp) {
    // The range is lopsided: -9,999,999.99 is accepted, but 9,999,999.99 is refused because the
    // upper end is 999,999.99. As in the grid, cents are rounded first, so -9,999,999.994 passes
    // and -9,999,999.995 does not.
    const CleanCase cases[] = {
        {"", "", 0, 0.0},
        {"-9,999,999.99", "-9999999.99", 0, -9999999.99},
        {"-10,000,000.00", "-10000000.00", 1, -10000000.0},
        {"999,999.99", "999999.99", 0, 999999.99},
        {"1,000,000.00", "1000000.00", 1, 1000000.0},
        {"9,999,999.99", "9999999.99", 1, 9999999.99},
        {"-", "-", 0, 0.0},
        {"5-", "5", 0, 5.0},                  // only a minus in the first place stays
        {"-5-5", "-55", 0, -55.0},
        {"-1,234.56", "-1234.56", 0, -1234.56},
        {"-9,999,999.994", "-9999999.994", 0, -9999999.99},
        {"-9,999,999.995", "-9999999.995", 1, -10000000.0},
        {"1.2.3", "1.2.3", 1, 1.2},  // a second point is refused here as in the register
    };
    for (const CleanCase& c : cases) ExpectCleaning(CleanOpeningAmount, "CleanOpeningAmount", c);
}

TEST(AmountsTest, CleanStatementAmountTakesSevenDigitsEitherWay) {
    // Here both ends are 9,999,999.99, so 1,000,000.00, which the opening amount refuses, is
    // accepted.
    const CleanCase cases[] = {
        {"", "", 0, 0.0},
        {"9,999,999.99", "9999999.99", 0, 9999999.99},
        {"10,000,000.00", "10000000.00", 1, 10000000.0},
        {"-9,999,999.99", "-9999999.99", 0, -9999999.99},
        {"-10,000,000", "-10000000", 1, -10000000.0},
        {"1,000,000.00", "1000000.00", 0, 1000000.0},
        {"0.00", "0.00", 0, 0.0},
    };
    for (const CleanCase& c : cases) ExpectCleaning(CleanStatementAmount, "CleanStatementAmount", c);
}

// The register's two steps together, as a Payment cell runs them.
TEST(AmountsTest, GridAmountTextsAcceptedAndRefused) {
    const struct {
        const char* typed;
        bool accepted;
        double value;
    } cases[] = {
        {"1,234.56", true, 1234.56}, {"", true, 0.0}, {"-5", false, 5.0}, {"1,000,000.00", false, 1000000.0},
    };
    for (const auto& c : cases) {
        char text[94];
        std::snprintf(text, sizeof text, "%s", c.typed);
        // Unlike ||, the single bar evaluates both calls whatever either returns, so the text is
        // cleaned even when a character is refused.
        const int bad = CheckAmountChars(text) | CleanAmount(text);
        EXPECT_EQ(bad == 0, c.accepted) << c.typed;
        EXPECT_EQ(AmountFromText(text), c.value) << c.typed;
    }
}

}  // namespace

// One shape for every typed amount: the register's cells and both balance dialogs accept
// and refuse the same texts for their commas and points (each within its own range).
TEST(AmountsTest, CommasMustBeThousandsGroupsWhereverAnAmountIsTyped) {
    // Commas are optional, but once used they must be complete: a first group of one to three
    // digits without a leading zero, then exactly three digits per group, and none after the
    // point. So "1234,567" and "0,500" fail, while "1,000." passes with nothing behind its point.
    const struct {
        const char* typed;
        bool wellFormed;
        double value;  // when well formed
    } cases[] = {
        {"1,234.56", true, 1234.56},  {"12,345", true, 12345.0},    {"999,999.99", true, 999999.99},
        {"1,234", true, 1234.0},      {"123,456.7", true, 123456.7}, {"1234.56", true, 1234.56},
        {"12.50", true, 12.5},        {"0.50", true, 0.5},           {".5", true, 0.5},
        {"5.", true, 5.0},            {"", true, 0.0},               {"0", true, 0.0},
        {"100,000", true, 100000.0},  {"1,000.", true, 1000.0},
        {"12,50", false, 0},          {"1,2345", false, 0},          {"1,23,456", false, 0},
        {",123", false, 0},           {"1,,234", false, 0},          {"1234,567", false, 0},
        {"1,", false, 0},             {"12,345,", false, 0},         {",", false, 0},
        {",,,", false, 0},            {"0,500", false, 0},           {"01,234", false, 0},
        {"1,234,5", false, 0},        {"1.234,56", false, 0},        {"12.5,0", false, 0},
        {"1,23.45", false, 0},        {"1.2.3", false, 0},           {"..", false, 0},
        {"1,2", false, 0},            {"1234,5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(IsWellFormedAmount(c.typed), c.wellFormed);
        // Each cleaning function rewrites its text, so each gets a copy of its own.
        char grid[94], opening[94], statement[94];
        std::snprintf(grid, sizeof grid, "%s", c.typed);
        std::snprintf(opening, sizeof opening, "%s", c.typed);
        std::snprintf(statement, sizeof statement, "%s", c.typed);
        // No well-formed case exceeds 999,999.99, the smallest upper limit of the three, so a
        // different verdict here comes from the shape and not from the range.
        EXPECT_EQ(CheckAmountChars(grid) | CleanAmount(grid), c.wellFormed ? 0 : 1) << "register cell";
        EXPECT_EQ(CheckSignedAmountChars(opening) | CleanOpeningAmount(opening), c.wellFormed ? 0 : 1)
            << "ending-balance dialog";
        EXPECT_EQ(CheckSignedAmountChars(statement) | CleanStatementAmount(statement), c.wellFormed ? 0 : 1)
            << "statement-balance dialog";
        if (c.wellFormed) {
            EXPECT_EQ(AmountFromText(grid), c.value);
            EXPECT_EQ(AmountFromText(opening), c.value);
            EXPECT_EQ(AmountFromText(statement), c.value);
        }
    }
    // With a sign (the dialogs) and with blanks (the register) the same groups count.
    for (const char* signedOk : {"-1,234.56", "-9,999,999.99", "-12,345", "-0.50"}) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", signedOk);
        EXPECT_EQ(CheckSignedAmountChars(text) | CleanStatementAmount(text), 0) << signedOk;
    }
    for (const char* signedBad : {"-12,50", "-1,2345", "-,123", "-0,500"}) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", signedBad);
        EXPECT_EQ(CheckSignedAmountChars(text) | CleanStatementAmount(text), 1) << signedBad;
    }
    // Blanks are ignored before the groups are judged: "12 ,345" counts as "12,345" and passes,
    // while "12, 50" counts as "12,50" and fails. The first element spells out its pair type
    // because the bare braces after it give the compiler no type to deduce.
    for (const auto& blanks : {std::pair<const char*, int>{" 1,234.56 ", 0}, {"1 234", 0}, {"12, 50", 1},
                               {"1 ,2345", 1}, {"12 ,345", 0}, {"1, 234", 0}}) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", blanks.first);
        EXPECT_EQ(CheckAmountChars(text) | CleanAmount(text), blanks.second) << "'" << blanks.first << "'";
    }
}
