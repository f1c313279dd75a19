// The amounts, dates and descriptions of bank files, as every reader takes them.
#include "exchange_test_support.h"

#include "exchange/bank_reading.h"

namespace {

// Two rows mark the edge of the limit: 999999.99 passes as 99999999 cents, while half a cent more
// is rounded first and is then too large. A minus in front or behind and a pair of brackets all
// make the amount negative.
TEST(BankValues, Amounts) {
    struct Case {
        const char* text;
        // The mark decides what a comma means: 12,50 is no number with DecimalPoint but 1250 cents
        // with DecimalComma. DecimalEither judges by the text: -12,50 has cents, 1,234 is a
        // thousands group and gives 123400, and where both marks occur the last is the decimal
        // one, so 1.234,5 and 1,234.5 both give 123450.
        DecimalMark mark;
        // Blank text is AmountEmpty, but a sign or $ without digits is AmountNotANumber.
        AmountStatus status;
        std::int64_t cents;
    } cases[] = {
        {"1,234.56", DecimalPoint, AmountOk, 123456},
        {"-12.00", DecimalPoint, AmountOk, -1200},
        {"(12.00)", DecimalPoint, AmountOk, -1200},
        {"12.00-", DecimalPoint, AmountOk, -1200},
        {"$12.00", DecimalPoint, AmountOk, 1200},
        {"-$1,234,567.00", DecimalPoint, AmountTooLarge, 0},
        {"999999.99", DecimalPoint, AmountOk, 99999999},
        {"999999.995", DecimalPoint, AmountTooLarge, 0},   // rounds to 1,000,000.00
        {"0.005", DecimalPoint, AmountOk, 1},               // halves away from zero
        {"-0.005", DecimalPoint, AmountOk, -1},
        {"0.0049", DecimalPoint, AmountOk, 0},
        {".5", DecimalPoint, AmountOk, 50},
        {"5.", DecimalPoint, AmountOk, 500},
        {"12,50", DecimalPoint, AmountNotANumber, 0},       // not a thousands group
        {"1,23,456.00", DecimalPoint, AmountNotANumber, 0},
        {"1.2.3", DecimalPoint, AmountNotANumber, 0},
        {"12,50", DecimalComma, AmountOk, 1250},
        {"1.234,56", DecimalComma, AmountOk, 123456},
        {"1 234,56", DecimalComma, AmountOk, 123456},
        {"-12,50", DecimalEither, AmountOk, -1250},
        {"1,234", DecimalEither, AmountOk, 123400},
        {"1.234,5", DecimalEither, AmountOk, 123450},
        {"1,234.5", DecimalEither, AmountOk, 123450},
        {"1.234.567", DecimalEither, AmountTooLarge, 0},
        {"", DecimalPoint, AmountEmpty, 0},
        {"   ", DecimalPoint, AmountEmpty, 0},
        {"-", DecimalPoint, AmountNotANumber, 0},
        {"$", DecimalPoint, AmountNotANumber, 0},
        {"(5", DecimalPoint, AmountNotANumber, 0},
        {"1e3", DecimalPoint, AmountNotANumber, 0},
        {"99999999999999999999999", DecimalPoint, AmountTooLarge, 0},
        {"\x80 5,00", DecimalComma, AmountOk, 500},   // the euro sign of Windows-1252
    };
    for (const Case& c : cases) {
        // No row expects -7, so an AmountOk that leaves cents unset fails the comparison below.
        std::int64_t cents = -7;
        EXPECT_EQ(ParseAmount(c.text, c.mark, kIncomingAmountLimitCents, cents), c.status) << c.text;
        // The zeros in the rows with another status are not compared.
        if (c.status == AmountOk) {
            EXPECT_EQ(cents, c.cents) << c.text;
        }
    }
}

TEST(BankValues, Dates) {
    struct Case {
        const char* text;
        // The order settles which number is the month and is not swapped to make a date fit:
        // 13/1/2026 with the month first is refused. A year in front makes the order irrelevant.
        BankDateOrder order;
        // A real date outside 1980 to 2079 is DateOutOfRange, an impossible one DateNotADate.
        // Two-digit years fall into the same hundred years: 80 is 1980 and 79 is 2079.
        DateStatus status;
        const char* date;
    } cases[] = {
        {"12/31/2026", BankDateMonthDay, DateOk, "20261231"},
        {"12/31/26", BankDateMonthDay, DateOk, "20261231"},
        {"12/31'26", BankDateMonthDay, DateOk, "20261231"},
        {" 1/ 5'04", BankDateMonthDay, DateOk, "20040105"},
        {"31/12/2026", BankDateDayMonth, DateOk, "20261231"},
        {"31.12.2026", BankDateDayMonth, DateOk, "20261231"},
        {"2026-12-31", BankDateDayMonth, DateOk, "20261231"},   // ISO whatever the order
        {"20261231", BankDateMonthDay, DateOk, "20261231"},
        {"2026-12-31 14:05:00", BankDateMonthDay, DateOk, "20261231"},
        {"1/1/80", BankDateMonthDay, DateOk, "19800101"},
        {"12/31/79", BankDateMonthDay, DateOk, "20791231"},
        {"2/29/2000", BankDateMonthDay, DateOk, "20000229"},
        {"2/29/2001", BankDateMonthDay, DateNotADate, ""},
        {"12/31/1979", BankDateMonthDay, DateOutOfRange, ""},
        {"1/1/2080", BankDateMonthDay, DateOutOfRange, ""},
        {"13/1/2026", BankDateMonthDay, DateNotADate, ""},
        {"1/1/202", BankDateMonthDay, DateNotADate, ""},
        {"1/1", BankDateMonthDay, DateNotADate, ""},
        {"a/b/c", BankDateMonthDay, DateNotADate, ""},
        {"", BankDateMonthDay, DateNotADate, ""},
    };
    for (const Case& c : cases) {
        IncomingEntry entry{};
        DateParts parts;
        // SetEntryDate runs only on parts that SplitDate could fill; a text that does not split
        // counts as DateNotADate, so a row need not say which step refused it.
        const DateStatus status = SplitDate(c.text, parts) ? SetEntryDate(parts, c.order, entry) : DateNotADate;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.status == DateOk) {
            EXPECT_STREQ(entry.date, c.date) << c.text;
        }
    }
    IncomingEntry entry{};
    // The day is taken as written: moved from twelve hours behind UTC to UTC, this time would fall
    // on 1 January 2027. ASSERT ends the test here, as the fields read next mean nothing without a
    // date.
    ASSERT_EQ(SetEntryDateFromOfx("20261231235959.999[-12:XXX]", entry), DateOk);
    EXPECT_EQ(entry.year, 2026);
    EXPECT_EQ(entry.dayOfYear, 365);
    // Seven digits are one short of a full date.
    EXPECT_EQ(SetEntryDateFromOfx("2026123", entry), DateNotADate);
}

TEST(BankValues, DayNumbersRunWithoutGaps) {
    // Every day from 1980 to 2079 is one more than the day before it, and back again.
    std::int32_t expected = 0;
    for (int year = 1980; year <= 2079; ++year) {
        // Division by 4 is enough within these years: 2000 is a leap year by the rule of 400, and
        // 2100 lies outside.
        const int days = year % 4 == 0 ? 366 : 365;
        for (int day = 1; day <= days; ++day, ++expected) {
            // ASSERT stops at the first wrong number, since a single gap would make the thousands
            // of days after it fail too.
            ASSERT_EQ(IncomingDayNumber(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(day)), expected);
        }
    }
    int year, month, day;
    // Day 60 of the leap year 2000 is 29 February: 31 days of January and 29 more.
    DayFromNumber(IncomingDayNumber(2000, 60), year, month, day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 20000229);
    // The loop leaves expected one past the last day. A hundred years with 25 leap days make 36525
    // days, so the last number is 36524.
    DayFromNumber(expected - 1, year, month, day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 20791231);
}

TEST(BankValues, Descriptions) {
    struct Case {
        const char* word;
        const char* payee;
        // A memo that begins with the payee replaces it, and one that is the beginning of the
        // payee is dropped; otherwise the two are joined with " - ".
        const char* memo;
        const char* description;
    } cases[] = {
        {"", "Shop", "", "Shop"},
        {"", "", "Memo only", "Memo only"},
        {"", "Shop", "Shop", "Shop"},
        {"", "Shop", "Shop street 5", "Shop street 5"},      // the memo says more
        {"", "A long payee name", "A long", "A long payee name"},
        {"", "Shop", "Groceries", "Shop - Groceries"},
        {"ATM", "Cash", "", "ATM Cash"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        char out[90];
        MakeDescription(c.word, c.payee, c.memo, out);
        EXPECT_STREQ(out, c.description);
    }
    // Longer than 89 characters: cut at the last blank that keeps it within them.
    const std::string words = "Payment to the electricity company for the whole of December with the late fee added too";
    char out[90];
    // words has 88 characters, so the blank before the dash is the 89th and the cut there leaves
    // words whole.
    MakeDescription("", words.c_str(), "and more words here", out);
    EXPECT_STREQ(out, words.c_str());
    // With xx added the text has 90 characters, one too many; the last blank stands before
    // "tooxx", and the 84 characters in front of it remain.
    MakeDescription("", (words + "xx").c_str(), "", out);
    EXPECT_STREQ(out, "Payment to the electricity company for the whole of December with the late fee added");
    // Without a blank to cut at, the text is cut at 89 characters, which with the closing zero
    // fill the 90 bytes of out.
    const std::string unbroken(120, 'x');
    MakeDescription("", unbroken.c_str(), "", out);
    EXPECT_EQ(std::strlen(out), 89u);

    // Room for four characters and the closing zero: 1001 fits, while 10001 goes to word instead,
    // as a text such as EFT does.
    char number[5];
    char word[32];
    TakeCheckNumber(" 1001 ", number, word, sizeof word);
    EXPECT_STREQ(number, "1001");
    EXPECT_STREQ(word, "");
    TakeCheckNumber("10001", number, word, sizeof word);
    EXPECT_STREQ(number, "");
    EXPECT_STREQ(word, "10001");
    TakeCheckNumber("EFT", number, word, sizeof word);
    EXPECT_STREQ(word, "EFT");
}

TEST(BankValues, TextsInWindows1252) {
    struct Case {
        const char* text;
        TextEncoding encoding;
        // With entities on, named and numbered ones are decoded and an unknown one such as &bogus;
        // stays as written; with entities off, &amp; is left alone.
        bool entities;
        const char* ansi;
        // Counts the characters that became a question mark: the six UTF-8 bytes of two Chinese
        // characters count 2, and a lone lead byte counts 1 while the blank after it is kept. A
        // tab turned into a blank is not counted.
        std::uint64_t replaced;
    } cases[] = {
        {"Caf\xC3\xA9", EncodingUtf8, false, "Caf\xE9", 0},
        {"\xE2\x82\xAC \xC5\x93 \xE2\x84\xA2", EncodingUtf8, false, "\x80 \x9C \x99", 0},
        {"\xE4\xB8\xAD\xE6\x96\x87", EncodingUtf8, false, "??", 2},
        {"bad \xC3 end", EncodingUtf8, false, "bad ? end", 1},
        {"\xC0\xAF", EncodingUtf8, false, "??", 2},     // an overlong form is no character
        {"tab\there", EncodingUtf8, false, "tab here", 0},
        {"Caf\xE9 \x81", EncodingAnsi, false, "Caf\xE9 ?", 1},
        {"&amp;&lt;&#233;&#x20AC;&#8594;&bogus;", EncodingAnsi, true, "&<\xE9\x80?&bogus;", 1},
        {"&amp;", EncodingAnsi, false, "&amp;", 0},
    };
    for (const Case& c : cases) {
        char out[64];
        std::uint64_t replaced = 0;
        DecodeText(c.text, std::strlen(c.text), c.encoding, c.entities, out, 0, sizeof out, replaced);
        EXPECT_STREQ(out, c.ansi) << c.text;
        EXPECT_EQ(replaced, c.replaced) << c.text;
    }
}

}  // namespace
