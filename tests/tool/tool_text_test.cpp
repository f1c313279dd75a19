// The ANSI texts of account files in UTF-8, and output that must not be lost silently.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ledger/amounts.h"

#include "exchange/ansi_text.h"
#include "exchange/export_entries.h"
#include "tool_test_files.h"

namespace {

TEST(AnsiToUtf8, ConvertsWindows1252) {
    struct TextCase {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xE9", "caf\xC3\xA9"},                       // e acute
        {"\x80 5", "\xE2\x82\xAC 5"},                      // euro sign
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x96\x97", "\xE2\x80\x93\xE2\x80\x94"},          // en and em dash
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},                  // S caron, Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},   // undefined: same value
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    };
    for (const TextCase& c : cases) {
        char out[kUtf8TextSize];
        const std::size_t length = AnsiToUtf8(c.ansi, std::strlen(c.ansi), out, sizeof out);
        EXPECT_STREQ(out, c.utf8) << c.ansi;
        EXPECT_EQ(length, std::strlen(c.utf8));
    }
}

TEST(AnsiToUtf8, StopsAtTheLengthTheTerminatorOrAWholeCharacter) {
    char out[kUtf8TextSize];
    EXPECT_EQ(AnsiToUtf8("abcdef", 3, out, sizeof out), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(AnsiToUtf8("ab\0cd", 5, out, sizeof out), 2u);
    EXPECT_STREQ(out, "ab");
    // Three bytes of room after "a": the euro sign's three would not leave room for the 0.
    char small[4];
    EXPECT_EQ(AnsiToUtf8("a\x80", 2, small, sizeof small), 1u);
    EXPECT_STREQ(small, "a");
    // A whole field of the largest characters fits the buffer made for it.
    char field[89];
    std::memset(field, 0x80, sizeof field);
    EXPECT_EQ(AnsiToUtf8(field, sizeof field, out, sizeof out), 89u * 3);
}

// The exports' money texts are those of "%.2f" after rounding to cents, however they are
// made: halves away from zero, no "-0.00", and the standard text beyond the common range.
TEST(ExportMoneyText, IsTheTwoDecimalTextOfTheRoundedValue) {
    struct MoneyCase {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.00"},          {-0.0, "0.00"},        {-0.004, "0.00"},      {0.005, "0.01"},
        {-0.005, "-0.01"},      {0.5, "0.50"},         {-0.5, "-0.50"},       {1234.56, "1234.56"},
        {-45.1, "-45.10"},      {99.9995, "100.00"},   {1e11, "100000000000.00"},
        {1e12, "1000000000000.00"}, {-2.5e13, "-25000000000000.00"},
    };
    for (const MoneyCase& c : cases) {
        char text[kMoneyTextSize];
        ExportMoneyText(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    // Every cent up to a thousand, and sums with their rounding noise.
    double sum = 0.0;
    for (int cents = -100000; cents <= 100000; cents += 7) {
        const double value = cents / 100.0;
        sum += value;
        for (double v : {value, sum}) {
            char fast[kMoneyTextSize];
            char standard[kMoneyTextSize];
            ExportMoneyText(v, fast, sizeof fast);
            snprintf(standard, sizeof standard, "%.2f", RoundToCents(v));
            ASSERT_STREQ(fast, standard) << v;
        }
    }
}

bool FailingWriter(void*, const char*, std::size_t) { return false; }

TEST(OutputSink, AFailedWriteIsReported) {
    OutputSink sink(FailingWriter, nullptr);
    sink.Append("text");
    EXPECT_FALSE(sink.Finish());
}

TEST(OutputSink, LongOutputArrivesWholeAndInOrder) {
    std::string collected;
    std::string expected;
    OutputSink sink(CollectText, &collected);
    for (int i = 0; i < 20000; ++i) {
        sink.Printf("line %d,", i);
        sink.AppendChar(';');
        expected += "line " + std::to_string(i) + ",;";
    }
    const std::string big(100000, 'z');
    sink.Append(big.data(), big.size());
    expected += big;
    EXPECT_TRUE(sink.Finish());
    EXPECT_EQ(collected, expected);
}

}  // namespace
