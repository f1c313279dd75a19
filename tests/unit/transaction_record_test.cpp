/*
 * Checks a transaction record whose memory layout is the 128-byte layout of the account file. Some
 * tests go through the setters and inspect raw bytes, others place raw bytes and read them through
 * the accessors, so the two directions are pinned independently. The rest cover the fixed-width
 * text fields, which are cut on writing and bounded on reading, the number derived from its text,
 * and the two questions whether a record holds anything the user typed.
 */
#include "ledger/transaction_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives tests a known starting point, so that bytes a setter does not touch can be compared as
// zero.
TransactionRecord ZeroRecord() {
    TransactionRecord record;
    record.Zero();
    return record;
}

// Copies the bytes from offset up to, but not including, offset + count. The sum must not exceed
// 128.
std::vector<unsigned char> BytesAt(const TransactionRecord& record, std::size_t offset, std::size_t count) {
    return {record.Bytes() + offset, record.Bytes() + offset + count};
}

TEST(TransactionRecordTest, ZeroRecordIsAll128BytesZero) {
    TransactionRecord record;
    // Filling with a non-zero pattern first means that a byte Zero skips stays visible.
    std::memset(&record, 0xAB, sizeof record);
    record.Zero();
    EXPECT_EQ(BytesAt(record, 0, 128), std::vector<unsigned char>(128, 0));
}

// Every numeric field lands at its file offset, little-endian.
TEST(TransactionRecordTest, FieldsAreWrittenAtTheirFileOffsetsLittleEndian) {
    TransactionRecord record = ZeroRecord();
    record.SetMark('R');
    // The text, the year and the day of the year are stored separately, and the caller supplies
    // all three. 31 December is day 366 because 2004 is a leap year.
    record.SetDate("20041231", 2004, 366);
    record.SetNumberText("4660");  // 0x1234
    record.SetDescription("RENT");
    record.SetPayment(12.5);       // 0x4029000000000000
    record.SetDeposit(-2.0);       // 0xC000000000000000: the layout does not care about sign

    const unsigned char* b = record.Bytes();
    EXPECT_EQ(b[0], 'R');
    EXPECT_EQ(b[1], 0);
    // Building a string from the pointer stops at the terminator, so this also shows that byte 10
    // is zero, just before the year at offset 11.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 2)), "20041231");
    // 2004 is 0x07D4, so the low byte D4 comes first; 366 is 0x016E and is stored as 6E 01.
    EXPECT_EQ(BytesAt(record, 11, 2), (std::vector<unsigned char>{0xD4, 0x07}));
    EXPECT_EQ(BytesAt(record, 13, 2), (std::vector<unsigned char>{0x6E, 0x01}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 15)), "4660");
    EXPECT_EQ(BytesAt(record, 20, 2), (std::vector<unsigned char>{0x34, 0x12}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 22)), "RENT");
    // The low-order bytes of 12.5 are zero and come first, which puts 0x29 and 0x40 at the end of
    // the field.
    EXPECT_EQ(BytesAt(record, 112, 8), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0x29, 0x40}));
    EXPECT_EQ(BytesAt(record, 120, 8), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
}

// A record as read from an account file: the accessors decode the raw bytes.
TEST(TransactionRecordTest, AccessorsReadRawFileBytes) {
    unsigned char file[128] = {};
    file[0] = 'R';
    // Nine bytes are the eight digits and the terminator.
    std::memcpy(file + 2, "19991231", 9);
    file[11] = 0xCF; file[12] = 0x07;   // 1999
    file[13] = 0x6D; file[14] = 0x01;   // 365
    file[20] = 0xFF; file[21] = 0xFF;   // 65535, a negative number typed as -1
    const unsigned char payment[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x6A, 0xF8, 0x40};  // 100000.0
    std::memcpy(file + 112, payment, 8);

    TransactionRecord record;
    // Overwrites the whole record, so no call to Zero is needed before it.
    std::memcpy(record.Bytes(), file, sizeof file);
    EXPECT_TRUE(record.IsReconciled());
    EXPECT_TRUE(record.HasDate());
    EXPECT_EQ(record.Year(), 1999);
    EXPECT_EQ(record.DayOfYear(), 365);
    EXPECT_EQ(record.Number(), 65535);
    EXPECT_EQ(record.Payment(), 100000.0);
    EXPECT_EQ(record.Deposit(), 0.0);
    // Amount is the deposit minus the payment, so a payment alone comes out negative.
    EXPECT_EQ(record.Amount(), -100000.0);
}

// A shorter text overwrites only its own characters and one terminator: what a longer
// earlier text left behind stays in the field (and so in the file), unseen by readers.
TEST(TransactionRecordTest, ShorterTextKeepsTheOldBytesBehindItsTerminator) {
    TransactionRecord record = ZeroRecord();
    record.SetDescription("ABCDEFGHI");
    record.SetDescription("xyz");
    const char expected[10] = {'x', 'y', 'z', 0, 'E', 'F', 'G', 'H', 'I', 0};
    EXPECT_EQ(std::memcmp(record.description, expected, sizeof expected), 0);
    char shown[90];
    EXPECT_EQ(record.GetDescription(shown, sizeof shown), 3u);
    EXPECT_STREQ(shown, "xyz");

    record.SetNumberText("1234");
    record.SetNumberText("7");
    // The 7 and its terminator cover the 1 and the 2 of the earlier text; the 3, the 4 and the old
    // terminator remain.
    const char number[5] = {'7', 0, '3', '4', 0};
    EXPECT_EQ(std::memcmp(record.numberText, number, sizeof number), 0);
}

TEST(TransactionRecordTest, TextsAreCutToTheirFields) {
    TransactionRecord record = ZeroRecord();
    const std::string longText(120, 'd');
    // The description has 90 bytes, 89 characters and a terminator. It starts at offset 22 and
    // ends right before payment at 112, so a longer copy would damage the amount.
    record.SetDescription(longText.c_str());
    EXPECT_EQ(record.description[88], 'd');
    EXPECT_EQ(record.description[89], 0);
    EXPECT_EQ(record.payment[0], 0) << "the description must not spill into payment";

    // Ten characters meet a field for eight and a terminator. The two extra ones would otherwise
    // run into the year that follows directly.
    record.SetDate("2004123199", 2004, 366);
    EXPECT_EQ(std::string(record.dateText), "20041231");
    EXPECT_EQ(record.Year(), 2004) << "the year behind dateText is untouched by the cut";
}

struct NumberCase {
    const char* typed;
    const char* storedText;
    unsigned number;
};

// number is numberText read as the standard text-to-integer conversion reads it.
TEST(TransactionRecordTest, NumberFollowsTheStoredNumberText) {
    const NumberCase cases[] = {
        {"101", "101", 101},    {"9999", "9999", 9999}, {" 42", " 42", 42}, {"+7", "+7", 7},
        {"-1", "-1", 65535},    {"-999", "-999", 64537}, {"ATM", "ATM", 0}, {"12ab", "12ab", 12},
        {"", "", 0},            {"12345", "1234", 1234},  {"0101", "0101", 101},
    };
    for (const NumberCase& c : cases) {
        TransactionRecord record = ZeroRecord();
        record.SetNumberText(c.typed);
        char text[8];
        record.GetNumberText(text, sizeof text);
        EXPECT_STREQ(text, c.storedText) << c.typed;
        EXPECT_EQ(record.Number(), c.number) << c.typed;
    }
}

// A damaged record may have no terminator in a field: a reader stops at the field's end
// and at its own buffer's end.
TEST(TransactionRecordTest, ReadingAnUnterminatedFieldStopsAtTheFieldEnd) {
    TransactionRecord record;
    // With no zero byte anywhere, a reader that relied on a terminator would run on into the next
    // field. The results 90, 9 and 5 are the full widths of the three fields.
    std::memset(&record, 'x', sizeof record);
    char big[200];
    EXPECT_EQ(record.GetDescription(big, sizeof big), 90u);
    EXPECT_EQ(std::string(big), std::string(90, 'x'));
    EXPECT_EQ(record.GetDateText(big, sizeof big), 9u);
    EXPECT_EQ(record.GetNumberText(big, sizeof big), 5u);

    // A buffer of four takes three characters, because one place is kept for the terminator.
    char small[4];
    EXPECT_EQ(record.GetDescription(small, sizeof small), 3u);
    EXPECT_STREQ(small, "xxx");
    // With a size of 0 there is no room even for a terminator, so the buffer must not be written
    // at all.
    char none[1] = {'?'};
    EXPECT_EQ(record.GetDescription(none, 0), 0u);
    EXPECT_EQ(none[0], '?');
}

TEST(TransactionRecordTest, MarkIsOneCharacterText) {
    TransactionRecord record;
    // The pattern puts a non-zero byte behind the mark, so SetMark has to write the terminator
    // itself.
    std::memset(&record, 0x55, sizeof record);
    record.SetMark('R');
    EXPECT_TRUE(record.IsReconciled());
    EXPECT_EQ(record.markEnd[0], 0);
    record.SetMark(0);
    EXPECT_FALSE(record.IsReconciled());
    EXPECT_EQ(record.Mark(), 0);
}

// Only what the user could have typed counts: a mark of any kind, a date, a number, a
// description or an amount. What is left behind a text's terminator, and the numeric date
// and number fields alone, do not. HoldsNoTransaction decides the same with the mark aside.
TEST(TransactionRecordTest, HoldsNothingOnlyWithoutAnyTypedField) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own change.
        void (*change)(TransactionRecord&);
        bool holdsNothing;
        bool holdsNoTransaction;
    };
    const Case cases[] = {
        {"zero record", [](TransactionRecord&) {}, true, true},
        {"mark R", [](TransactionRecord& r) { r.SetMark('R'); }, false, true},
        {"another mark", [](TransactionRecord& r) { r.SetMark('x'); }, false, true},
        {"date", [](TransactionRecord& r) { r.SetDate("20040101", 2004, 1); }, false, false},
        {"number text", [](TransactionRecord& r) { r.SetNumberText("7"); }, false, false},
        {"description", [](TransactionRecord& r) { r.SetDescription("RENT"); }, false, false},
        {"payment", [](TransactionRecord& r) { r.SetPayment(0.01); }, false, false},
        {"deposit", [](TransactionRecord& r) { r.SetDeposit(5.0); }, false, false},
        {"negative payment", [](TransactionRecord& r) { r.SetPayment(-1.0); }, false, false},
        {"not-a-number deposit", [](TransactionRecord& r) { r.SetDeposit(std::nan("")); }, false, false},
        {"minus zero amounts",
         [](TransactionRecord& r) {
             // Minus zero sets the sign bit but compares equal to 0.0. The amounts must therefore
             // be compared as numbers; a test for zero bytes would take this record for a used
             // one.
             r.SetPayment(-0.0);
             r.SetDeposit(-0.0);
         },
         true, true},
        {"texts deleted again",
         [](TransactionRecord& r) {
             // Deleting writes a terminator over the R and leaves ENT behind it, so only the first
             // character may decide whether a text is present.
             r.SetDescription("RENT");
             r.SetDescription("");
             r.SetNumberText("12");
             r.SetNumberText("");
         },
         true, true},
        {"year and day without a date text",
         [](TransactionRecord& r) {
             // Only the numeric fields are filled here; the date counts as typed only when its
             // text is there.
             r.year[0] = 0xD4;
             r.dayOfYear[0] = 1;
         },
         true, true},
        {"number without its text", [](TransactionRecord& r) { r.number[0] = 3; }, true, true},
        {"mark terminator", [](TransactionRecord& r) { r.markEnd[0] = 'Q'; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each row keeps one change from affecting the next.
        TransactionRecord record = ZeroRecord();
        c.change(record);
        EXPECT_EQ(record.HoldsNothing(), c.holdsNothing);
        EXPECT_EQ(record.HoldsNoTransaction(), c.holdsNoTransaction);
    }
}

}  // namespace
