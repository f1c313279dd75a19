/*
 * Checks the conversion between dates as a user types them, the eight-digit text that is stored
 * and the short text that is displayed. SetDateFormat picks one of four orders of year, month and
 * day; ParseDate then reads typed text in that order and fills dateText and the number fields,
 * while DisplayDate writes a stored date back with a two-digit year. Tables cover single accepted
 * and refused inputs, and loops carry the days from 1980 to 2079 through both directions. The
 * remaining tests compare the messages and hints that are built from the converter's current
 * pattern and example.
 */
#include "ledger/date_converter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Rows that must fail leave dayOfYear at its default, since nothing compares it after a refusal.
struct ParseCase {
    int format;
    const char* text;
    const char* dateText;   // nullptr when the parse must fail
    int dayOfYear = 0;
};

TEST(DateConverterTest, ParseDateAcceptsAndRefuses) {
    // Two-digit years from 80 to 99 belong to the 1900s and those from 00 to 79 to the 2000s.
    // Accepted text has five to ten characters, which is why "11/11/" passes with an empty year
    // while "1/1/" is too short. A day number counts from 1 January: 3/1/04 is 31 + 29 + 1 = 61,
    // one more than 3/1/01. The same text can change meaning with the format: "04/12/31" is 31
    // December in format 2 but asks for month 31 in format 3.
    const ParseCase cases[] = {
        // Format 0, MM/DD/YY.
        {0, "12/31/04", "20041231", 366},
        {0, "01/05/04", "20040105", 5},
        {0, "1/5/4", "20040105", 5},
        {0, "1/1/1", "20010101", 1},          // five characters are enough
        {0, "2/29/00", "20000229", 60},       // 2000 is divisible by 4
        {0, "2/29/01", nullptr},
        {0, "2/28/01", "20010228", 59},
        {0, "3/1/01", "20010301", 60},
        {0, "3/1/04", "20040301", 61},
        {0, "12/31/01", "20011231", 365},
        {0, "2/29/96", "19960229", 60},
        {0, "2/29/97", nullptr},
        {0, "2/30/04", nullptr},
        {0, "4/31/04", nullptr},
        {0, "4/30/04", "20040430", 121},
        {0, "6/31/04", nullptr},
        {0, "9/31/04", nullptr},
        {0, "11/31/04", nullptr},
        {0, "1/31/04", "20040131", 31},
        {0, "12/32/04", nullptr},
        {0, "13/1/04", nullptr},
        {0, "1/0/04", nullptr},
        {0, "0/1/04", nullptr},
        {0, "1//04", nullptr},                // an empty day reads as 0
        {0, "/1/04", nullptr},
        {0, "11/11/", "20001111", 316},        // an empty year part reads as 0: 2000
        // The century window of two-digit years.
        {0, "1/1/80", "19800101", 1},
        {0, "12/31/99", "19991231", 365},
        {0, "1/1/00", "20000101", 1},
        {0, "1/1/79", "20790101", 1},
        // Four-digit years from 1980 to 2079 are taken as they stand; others are refused.
        {0, "1/1/2004", "20040101", 1},
        {0, "1/1/1980", "19800101", 1},
        {0, "1/1/2079", "20790101", 1},
        {0, "1/1/1979", nullptr},
        {0, "1/1/2080", nullptr},
        {0, "1/1/0004", nullptr},
        {0, "1/1/9999", nullptr},
        {0, "1/1/004", nullptr},              // three-digit years are refused
        {0, "1/1/199", nullptr},
        {0, "1/1/208", nullptr},
        // Ten characters: a four-digit year with a two-digit month and day.
        {0, "12/31/2026", "20261231", 365},
        {0, "01/02/2026", "20260102", 2},
        {0, "12/31/2004", "20041231", 366},
        {0, "01/01/1980", "19800101", 1},
        {0, "12/31/2079", "20791231", 365},
        {0, "12/31/1979", nullptr},
        {0, "01/01/2080", nullptr},
        {0, "02/29/2026", nullptr},
        {0, "02/29/2028", "20280229", 60},
        {0, "12/31/0026", nullptr},           // a four-digit year part is the year itself
        {0, "12/31/02026", nullptr},          // eleven characters
        {0, "12/31/20261", nullptr},
        {0, "012/31/2026", nullptr},
        {0, "12/031/026", nullptr},           // a three-digit year in ten characters
        {0, "0012/31/26", "20261231", 365},  // month and day read as numbers, as ever
        // Length, characters and slashes.
        {0, "", nullptr},
        {0, "1/1/", nullptr},
        {0, "123/1/04", nullptr},             // month 123
        {0, "12-31-04", nullptr},
        {0, " 1/1/04", nullptr},
        {0, "1/1/04 ", nullptr},
        {0, "1.1.04", nullptr},
        {0, "1/1/0/4", nullptr},
        {0, "1/1/04/", nullptr},
        {0, "11/1104", nullptr},
        {0, "12345678", nullptr},
        {0, "31/12/04", nullptr},             // month 31 in format 0
        // Format 1, DD/MM/YY.
        {1, "31/12/04", "20041231", 366},
        {1, "29/2/00", "20000229", 60},
        {1, "29/2/01", nullptr},
        {1, "12/31/04", nullptr},
        {1, "1/2/2004", "20040201", 32},
        {1, "31/12/2026", "20261231", 365},
        {1, "01/02/2026", "20260201", 32},
        {1, "31/12/1979", nullptr},
        {1, "31/12/208", nullptr},
        // Format 2, YY/MM/DD.
        {2, "04/12/31", "20041231", 366},
        {2, "04/2/30", nullptr},
        {2, "80/1/1", "19800101", 1},
        {2, "79/1/1", "20790101", 1},
        {2, "2004/1/2", "20040102", 2},
        {2, "1979/1/2", nullptr},
        {2, "004/1/2", nullptr},
        {2, "2026/12/31", "20261231", 365},
        {2, "1980/01/01", "19800101", 1},
        {2, "2080/01/01", nullptr},
        {2, "12/31/2026", nullptr},           // the year stands first in this format
        // Format 3, YY/DD/MM.
        {3, "04/31/12", "20041231", 366},
        {3, "04/12/31", nullptr},
        {3, "2004/1/2", "20040201", 32},
        {3, "00/29/2", "20000229", 60},
        {3, "2026/31/12", "20261231", 365},
        {3, "2079/31/12", "20791231", 365},
        {3, "1979/31/12", nullptr},
        {3, "2026/12/31", nullptr},           // day 12, month 31
    };
    for (const ParseCase& c : cases) {
        // Each row gets a fresh converter, so no row can pass on fields that an earlier one
        // filled.
        DateConverter converter;
        converter.SetDateFormat(c.format);
        // A known earlier date is put in place first; without it, a refused parse that cleared or
        // half wrote the field could not be told from one that left it alone.
        std::snprintf(converter.dateText, sizeof converter.dateText, "%s", "19991231");
        // The parser gets a copy, which can then be compared with the table's own text to show
        // that parsing changed nothing in it.
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.text);
        const bool ok = converter.ParseDate(text);
        EXPECT_STREQ(text, c.text) << "the typed text is left as it was";
        if (!c.dateText) {
            EXPECT_FALSE(ok) << "format " << c.format << " " << c.text;
            // A refused row ends here, because its expected date text is a null pointer and must
            // not reach the string comparisons below.
            EXPECT_STREQ(converter.dateText, "19991231") << "a failed parse keeps the last date text";
            continue;
        }
        ASSERT_TRUE(ok) << "format " << c.format << " " << c.text;
        EXPECT_STREQ(converter.dateText, c.dateText) << c.text;
        EXPECT_EQ(converter.dayOfYear, c.dayOfYear) << c.text;
        // The number fields describe the same day as the date text.
        char fromFields[24];
        // The fields are put together in the layout of the stored text, so a year left in two
        // digits or a swapped month and day shows as a difference.
        std::snprintf(fromFields, sizeof fromFields, "%04d%02d%02d", converter.year, converter.month, converter.day);
        EXPECT_STREQ(fromFields, c.dateText) << c.text;
    }
}

// Every day from 1980 to 2079 shows in two-digit years and reads back as the same day in
// every format; day numbers run 1..365 or 1..366 without gaps.
TEST(DateConverterTest, EveryAcceptedDayRoundTripsThroughItsDisplayText) {
    // Two converters are needed: one reads the generated text, whose order is fixed, and the other
    // displays and rereads the day in the format under test.
    for (int format = 0; format < 4; ++format) {
        DateConverter typed;
        DateConverter reread;
        typed.SetDateFormat(DateFormatYearMonthDay);
        reread.SetDateFormat(format);
        for (int year = 1980; year <= 2079; ++year) {
            // Counts the days accepted so far in this year. It goes up by one for each, so a day
            // wrongly refused or accepted puts the later day numbers or the total at the end of
            // the year out of step.
            int expectedDay = 0;
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= 31; ++day) {
                    char text[16];
                    // Only the last two digits of the year are typed, so the century has to come
                    // back from the parser: 1980 is typed as 80 and 2079 as 79.
                    std::snprintf(text, sizeof text, "%02d/%d/%d", year % 100, month, day);
                    // The loop offers 31 days in each month and leaves it to the parser to refuse
                    // those that don't exist, such as 30 February.
                    if (!typed.ParseDate(text)) continue;
                    ++expectedDay;
                    ASSERT_EQ(typed.year, year) << text;
                    ASSERT_EQ(typed.dayOfYear, expectedDay) << text;
                    char shown[kDisplayDateSize];
                    // The stored text comes from one converter and the display order from the
                    // other: DisplayDate works on the text it is given, not on the date its own
                    // converter parsed last.
                    reread.DisplayDate(typed.dateText, shown, sizeof shown);
                    ASSERT_TRUE(reread.ParseDate(shown)) << shown << " in format " << format;
                    ASSERT_STREQ(reread.dateText, typed.dateText) << shown << " in format " << format;
                    ASSERT_EQ(reread.dayOfYear, typed.dayOfYear);
                }
            }
            // Divisibility by 4 is the whole leap year rule in this range: 2000 is a leap year
            // under the full rule as well, and 2100 lies outside.
            ASSERT_EQ(expectedDay, year % 4 == 0 ? 366 : 365) << year;
        }
    }
}

// The same day typed with its year in four digits, in each order, is the day its
// two-digit display names: both forms are stored alike and show alike.
TEST(DateConverterTest, FourDigitYearsAreTheDayTheirDisplayShows) {
    for (int format = 0; format < 4; ++format) {
        DateConverter converter;
        converter.SetDateFormat(format);
        for (int year = 1980; year <= 2079; ++year) {
            for (const int month : {1, 2, 12}) {
                // Picks the first day of the year, the last day of February and the last day of
                // December, where a wrong leap year or a swapped day and month would show.
                const int day = month == 2 ? (year % 4 == 0 ? 29 : 28) : (month == 1 ? 1 : 31);
                char stored[kDateTextSize];
                // The expected text is written straight from the numbers, so it does not depend on
                // the parser it is later compared with.
                std::snprintf(stored, sizeof stored, "%04d%02d%02d", year, month, day);
                char shown[kDisplayDateSize];
                converter.DisplayDate(stored, shown, sizeof shown);
                // The display text with its two-digit year part widened to the full year.
                const std::string display = shown;
                const std::string full = std::to_string(year);
                // In formats 0 and 1 the year comes last: "12/31/26" keeps its first six
                // characters and becomes "12/31/2026". In the other two it comes first, so the two
                // leading digits are replaced and "26/12/31" becomes "2026/12/31".
                std::string typed = format <= 1 ? display.substr(0, 6) + full : full + display.substr(2);
                // The constant counts the terminator as well, so the longest typed date has ten
                // characters.
                ASSERT_EQ(typed.size(), kTypedDateSize - 1) << typed;
                ASSERT_TRUE(converter.ParseDate(typed.c_str())) << typed << " in format " << format;
                ASSERT_STREQ(converter.dateText, stored) << typed << " in format " << format;
                char again[kDisplayDateSize];
                // Displaying the parsed date again must give the text the loop started from,
                // though the year was typed in four digits in between.
                converter.DisplayDate(converter.dateText, again, sizeof again);
                ASSERT_EQ(display, again) << typed;
            }
        }
        // Just outside the years that two digits show, a four-digit year is refused.
        for (const char* outside : {"1979", "2080", "1900", "2100"}) {
            // The first of January reads the same with day and month swapped, so the year is the
            // only reason left for a refusal in each format.
            const std::string typed = format <= 1 ? std::string("01/01/") + outside : std::string(outside) + "/01/01";
            EXPECT_FALSE(converter.ParseDate(typed.c_str())) << typed << " in format " << format;
        }
    }
}

struct DisplayCase {
    int format;
    const char* stored;
    const char* shown;
};

TEST(DateConverterTest, DisplayDateShowsTheStoredDateInEachFormat) {
    // The display uses the last two digits of the stored year and never its century. An empty date
    // shows as empty text and not as zeros, while "2004" has its year but lacks month and day,
    // which gives "00/00/04".
    const DisplayCase cases[] = {
        {0, "20041231", "12/31/04"}, {1, "20041231", "31/12/04"}, {2, "20041231", "04/12/31"},
        {3, "20041231", "04/31/12"}, {0, "20040105", "01/05/04"}, {0, "19800101", "01/01/80"},
        {0, "", ""},                 {3, "", ""},
        // A damaged date text: missing digits show as 0, and no more than eight are read.
        {0, "2004", "00/00/04"},     {0, "2004123199", "12/31/04"},
    };
    for (const DisplayCase& c : cases) {
        DateConverter converter;
        converter.SetDateFormat(c.format);
        char shown[kDisplayDateSize];
        // The buffer starts full of question marks, so a missing terminator can't go unnoticed,
        // above all where the result is empty.
        std::memset(shown, '?', sizeof shown);
        converter.DisplayDate(c.stored, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown) << c.format << " " << c.stored;
    }
}

TEST(DateConverterTest, DisplayDateReadsNoMoreThanTheDateField) {
    // The x stands where a terminator would be. Reading must stop after eight characters by count,
    // since no zero byte ends this array.
    const char field[9] = {'2', '0', '0', '4', '1', '2', '3', '1', 'x'};  // no terminator
    DateConverter converter;
    char shown[kDisplayDateSize];
    converter.DisplayDate(field, shown, sizeof shown);
    EXPECT_STREQ(shown, "12/31/04");
}

TEST(DateConverterTest, SetDateFormatTakesOnlyTheFourFormats) {
    const struct {
        int value;
        int stored;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) {
        DateConverter converter;
        // The format is first set to 2, so an unknown value that is merely ignored would leave 2
        // behind. The expected 0 shows that it selects the first format instead.
        converter.SetDateFormat(2);
        converter.SetDateFormat(c.value);
        EXPECT_EQ(converter.dateFormat, c.stored) << c.value;
    }
}

// A converter can be used without calling SetDateFormat first; other tests here rely on it
// starting in month, day, year order.
TEST(DateConverterTest, NewConverterIsAllZeroAndUsesTheFirstFormat) {
    DateConverter converter;
    EXPECT_EQ(converter.dateFormat, 0);
    EXPECT_EQ(converter.year, 0);
    EXPECT_EQ(converter.dateText[0], 0);
    EXPECT_STREQ(converter.GetFormatPattern().pattern, "MM/DD/YY");
}

TEST(DateConverterTest, FormatPatternsAndExamples) {
    const struct {
        const char* pattern;
        const char* example;
    } expected[] = {{"MM/DD/YY", "12/31/04"}, {"DD/MM/YY", "31/12/04"}, {"YY/MM/DD", "04/12/31"},
                    {"YY/DD/MM", "04/31/12"}};
    for (int format = 0; format < 4; ++format) {
        DateConverter converter;
        converter.SetDateFormat(format);
        const DatePattern p = converter.GetFormatPattern();
        EXPECT_STREQ(p.pattern, expected[format].pattern);
        EXPECT_STREQ(p.example, expected[format].example);
        // The example is 31 December 2004 in that format.
        ASSERT_TRUE(converter.ParseDate(p.example)) << p.example;
        // Day 31 can't be read as a month, so an example written in the wrong order for its
        // pattern would fail to parse instead of giving another date.
        EXPECT_STREQ(converter.dateText, "20041231");
    }
}

TEST(DateConverterTest, TodayIsAnEightDigitDateThatParses) {
    DateConverter converter;
    char today[kDateTextSize];
    converter.TodayText(today, sizeof today);
    ASSERT_EQ(std::strlen(today), 8u);
    char shown[kDisplayDateSize];
    converter.DisplayDate(today, shown, sizeof shown);
    // The display drops the century and the parser puts it back, so this round trip holds while
    // the clock's year lies between 1980 and 2079.
    ASSERT_TRUE(converter.ParseDate(shown)) << shown;
    EXPECT_STREQ(converter.dateText, today);
}

struct ErrorTextCase {
    int format;
    int variant;
    const char* text;
};

TEST(DateConverterTest, DateErrorTextsNameThePatternAndExample) {
    // The variant chooses the sentence and the converter's format fills in pattern and example.
    // Variant 0 also offers to delete the transaction, 1 is the plain request, and 2 and 3 name
    // the end of a date range that is wrong.
    const ErrorTextCase cases[] = {
        {0, 0, "Enter a valid date in the following format MM/DD/YY (i.e. 12/31/04) or delete this transaction."},
        {0, 1, "Enter a valid date in the following format MM/DD/YY (i.e. 12/31/04)."},
        {0, 2, "Enter a valid \"Range From\" date in the following format MM/DD/YY (i.e. 12/31/04)."},
        {0, 3, "Enter a valid \"Range To\" date in the following format MM/DD/YY (i.e. 12/31/04)."},
        {1, 1, "Enter a valid date in the following format DD/MM/YY (i.e. 31/12/04)."},
        {3, 0, "Enter a valid date in the following format YY/DD/MM (i.e. 04/31/12) or delete this transaction."},
    };
    for (const ErrorTextCase& c : cases) {
        DateConverter converter;
        converter.SetDateFormat(c.format);
        char text[200];
        EXPECT_TRUE(DateErrorText(converter, c.variant, text, sizeof text));
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_STREQ(kDateErrorTitle, "Incorrect Date Format");
}

TEST(DateConverterTest, DateErrorTextRefusesUnknownVariantsAndStaysInItsBuffer) {
    DateConverter converter;
    // The old content shows that a refusal empties the buffer and doesn't leave an earlier message
    // to be displayed.
    char text[200] = "old";
    // The known variants are 0 to 3, so 4 and -1 are the nearest values outside on either side.
    EXPECT_FALSE(DateErrorText(converter, 4, text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(DateErrorText(converter, -1, text, sizeof text));

    char small[12];
    std::memset(small, '?', sizeof small);
    DateErrorText(converter, 0, small, sizeof small);
    // Twelve bytes hold eleven characters and the terminator, so the message is cut after "Enter a
    // val" and still ends properly.
    EXPECT_STREQ(small, "Enter a val");
}

TEST(DateConverterTest, StatementDateHintsKeepTheirSpacing) {
    DateConverter converter;
    char format[200];
    char example[50];
    StatementDateFormatHint(converter, format, sizeof format);
    StatementDateExampleHint(converter, example, sizeof example);
    // The two spaces before and after "Format:" belong to the text and are compared like any other
    // character.
    EXPECT_STREQ(format, "Enter the date from your last statement for this checking account.  Format:  MM/DD/YY");
    EXPECT_STREQ(example, "(i.e. 12/31/04).");

    // Both hints are built again from the format set at the time of the call, so the same
    // converter gives new texts after a change of format.
    converter.SetDateFormat(2);
    StatementDateFormatHint(converter, format, sizeof format);
    StatementDateExampleHint(converter, example, sizeof example);
    EXPECT_STREQ(format, "Enter the date from your last statement for this checking account.  Format:  YY/MM/DD");
    EXPECT_STREQ(example, "(i.e. 04/12/31).");
}

// The display text is written by hand; it stays the one the standard conversion gives
// for any eight bytes a file may hold (digits or not, cut short by a 0 anywhere), in
// every date order.
TEST(DateConverterTest, DisplayDateIsTheStandardConversionsText) {
    // The fixed start value makes each run test the same bytes, so a failure can be repeated. The
    // arithmetic is unsigned, where overflow wraps around by definition.
    unsigned state = 12345;
    // Callers shift the result right by 16 bits, because the low bits of a generator of this kind
    // repeat after a short cycle.
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    // Mixes digits with a slash, a space, a letter, a control character and a byte above the ASCII
    // range. The draw below uses the size less one, so the terminator is never picked.
    const char pool[] = "0123456789/ A\x7f\xe9";
    for (int format = 0; format < 4; ++format) {
        DateConverter converter;
        converter.SetDateFormat(format);
        for (int trial = 0; trial < 5000; ++trial) {
            char stored[9] = {};
            // The length runs from 0 to 8, taken from the trial number at first and drawn
            // afterwards. The array was zeroed, so a shorter text is ended by the bytes left over.
            const int length = trial < 9 ? trial : static_cast<int>(next() >> 16) % 9;
            for (int i = 0; i < length; ++i) stored[i] = pool[(next() >> 16) % (sizeof pool - 1)];
            // One trial in three is replaced by a real date, because random bytes would seldom
            // form one. Days stop at 28 so that they exist in every month.
            if (trial % 3 == 0) std::snprintf(stored, sizeof stored, "%04d%02d%02d", 1980 + trial % 100,
                                              1 + trial % 12, 1 + trial % 28);
            int shownLength = 0;
            while (shownLength < 8 && stored[shownLength] != 0) ++shownLength;
            std::string expected;
            if (shownLength > 0) {
                // Positions after the end of the text count as the character 0, while other bytes
                // are passed on unchanged even if they are no digits.
                auto digit = [&](int i) { return i < shownLength ? stored[i] : '0'; };
                const std::string yy{digit(2), digit(3)}, mm{digit(4), digit(5)}, dd{digit(6), digit(7)};
                const std::string orders[4] = {mm + "/" + dd + "/" + yy, dd + "/" + mm + "/" + yy,
                                               yy + "/" + mm + "/" + dd, yy + "/" + dd + "/" + mm};
                // Set only when there is at least one character; for an empty stored date the
                // expected display stays empty.
                expected = orders[format];
            }
            char shown[kDisplayDateSize];
            std::memset(shown, 'x', sizeof shown);
            converter.DisplayDate(stored, shown, sizeof shown);
            ASSERT_EQ(std::string(shown), expected) << "format " << format << ", stored " << stored;
            // Room for four characters and the terminator: "12/31/04" must come out as "12/3", and
            // an empty date must stay empty here as well.
            char cut[5];
            converter.DisplayDate(stored, cut, sizeof cut);
            ASSERT_EQ(std::string(cut), expected.substr(0, 4));
        }
    }
}

}  // namespace
