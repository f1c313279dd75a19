/*
 * Checks the byte layout of the 128-byte account header and the rules for accepting an account
 * file. Some tests write through the setters and compare raw bytes at fixed offsets. Others plant
 * raw bytes and read them back through the getters, so a layout error made alike in both
 * directions still shows. The last tests cover the free functions that judge a header by the bytes
 * delivered and a file by its size. Each test builds its own header, so their order does not
 * matter.
 */
#include "storage/format/account_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The braces pick the vector's iterator-range constructor, giving a copy of count bytes. Nothing
// checks the range, so offset plus count must stay within the header's bytes.
std::vector<unsigned char> BytesAt(const ACCOUNTDATA& header, size_t offset, size_t count) {
    return {header.bytes + offset, header.bytes + offset + count};
}

TEST(AccountDataTest, FieldsStandAtTheirFileOffsetsLittleEndian) {
    ACCOUNTDATA header;
    header.SetFileType();
    header.SetAccountName("FIRST NATIONAL");
    header.SetStatementBalance(1234.5);  // 0x40934A0000000000
    header.SetStatementDate("20070315");
    header.SetStatementYear(2007);       // 0x07D7
    header.SetStatementDayOfYear(74);    // 0x004A

    EXPECT_EQ(BytesAt(header, 0, 2), (std::vector<unsigned char>{254, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.bytes + 2)), "FIRST NATIONAL");
    EXPECT_EQ(BytesAt(header, 91, 8), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0x4A, 0x93, 0x40}));
    EXPECT_EQ(BytesAt(header, 99, 9), (std::vector<unsigned char>{'2', '0', '0', '7', '0', '3', '1', '5', 0}));
    EXPECT_EQ(BytesAt(header, 108, 4), (std::vector<unsigned char>{0xD7, 0x07, 0x4A, 0x00}));
    EXPECT_EQ(BytesAt(header, 112, 16), std::vector<unsigned char>(16, 0)) << "the reserved bytes are never set";

    EXPECT_EQ(header.StatementBalance(), 1234.5);
    EXPECT_EQ(header.StatementYear(), 2007);
    EXPECT_EQ(header.StatementDayOfYear(), 74);
}

// The balance at byte 91 is read from whatever bytes stand there, negative values included.
TEST(AccountDataTest, StatementBalanceIsReadFromItsUnalignedBytes) {
    ACCOUNTDATA header;
    const unsigned char minusFifty[8] = {0, 0, 0, 0, 0, 0, 0x49, 0xC0};  // -50.0
    // Offset 91 is no multiple of eight, so the bytes are copied in instead of being stored
    // through a double pointer.
    memcpy(header.bytes + 91, minusFifty, sizeof minusFifty);
    EXPECT_EQ(header.StatementBalance(), -50.0);
    // Bytes 90 and 99 border the balance. No setter has run, so their zeros come from constructing
    // the header.
    EXPECT_EQ(header.bytes[90], 0);
    EXPECT_EQ(header.bytes[99], 0);
}

TEST(AccountDataTest, TextsAreWrittenCutToTheirFieldAndKeepTheBytesBehindTheTerminator) {
    ACCOUNTDATA header;
    // The filler tells an untouched byte from a written terminator, which zeroed storage would
    // hide.
    memset(header.bytes, 0x55, sizeof header.bytes);
    header.SetAccountName(std::string(100, 'N').c_str());
    EXPECT_EQ(BytesAt(header, 2, 88), std::vector<unsigned char>(88, 'N'));
    EXPECT_EQ(header.bytes[90], 0) << "88 characters and the terminator fill the field";
    EXPECT_EQ(header.bytes[91], 0x55) << "the balance is not touched";

    // A shorter name writes just its letters and a terminator, so byte 6 still holds an N of the
    // longer one. Two headers with equal names can therefore differ in their raw bytes.
    header.SetAccountName("ABC");
    EXPECT_EQ(BytesAt(header, 2, 5), (std::vector<unsigned char>{'A', 'B', 'C', 0, 'N'}));
    char name[ACCOUNTDATA::kAccountNameSize];
    header.AccountName(name, sizeof name);
    EXPECT_STREQ(name, "ABC");

    header.SetStatementDate("2007031599");
    EXPECT_EQ(BytesAt(header, 99, 9), (std::vector<unsigned char>{'2', '0', '0', '7', '0', '3', '1', '5', 0}));
    EXPECT_EQ(header.bytes[108], 0x55);
}

// A damaged header without terminators: the readers stop at the end of the field.
TEST(AccountDataTest, ReadersStopAtTheEndOfTheirField) {
    ACCOUNTDATA header;
    memset(header.bytes, 'X', sizeof header.bytes);
    char name[200];
    // The output is larger than the field, so it is the field's size that must end the copy; with
    // small below, it is the output's size.
    header.AccountName(name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(89, 'X'));
    char date[200];
    header.StatementDate(date, sizeof date);
    EXPECT_EQ(std::string(date), std::string(9, 'X'));

    char small[5];
    header.AccountName(small, sizeof small);
    EXPECT_STREQ(small, "XXXX");
    char untouched[2] = {'u', 'u'};
    header.AccountName(untouched, 0);
    EXPECT_EQ(untouched[0], 'u') << "a zero-sized output is not written";
}

TEST(AccountDataTest, OnlyTheBytes254And0MakeAnAccountHeader) {
    struct Case {
        unsigned char first, second;
        bool accepted;
    };
    const Case cases[] = {{254, 0, true}, {254, 1, false}, {253, 0, false}, {0, 0, false},
                          {0, 254, false}, {254, 254, false}, {255, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        ACCOUNTDATA header;
        memset(header.bytes, 0xFF, sizeof header.bytes);  // whatever follows
        header.bytes[0] = c.first;
        header.bytes[1] = c.second;
        EXPECT_EQ(header.HasAccountFileType(), c.accepted);
        EXPECT_EQ(IsAcceptedAccountHeader(header, 128), c.accepted);
    }
}

// A file that supplies less than a whole header is no account file, whatever its first bytes.
TEST(AccountDataTest, AHeaderReadShortIsRefused) {
    ACCOUNTDATA header;
    header.SetFileType();
    // With 2 bytes delivered the file type is already complete, yet the header is refused.
    for (size_t delivered : {0, 1, 2, 127}) EXPECT_FALSE(IsAcceptedAccountHeader(header, delivered)) << delivered;
    EXPECT_TRUE(IsAcceptedAccountHeader(header, 128));
}

TEST(AccountDataTest, RecordCountFollowsFromTheFileSize) {
    struct Case {
        uint64_t size;
        uint64_t count;
        bool damaged;
    };
    // The count is (size - 128) / 128 rounded down: 639 bytes give 3. Sizes below 128 give 0
    // instead of wrapping around in unsigned arithmetic. An empty file and a partial last record
    // do not count as damage; 1 to 127 bytes do. The last case needs a count wider than 32 bits.
    const Case cases[] = {
        {0, 0, false},
        {1, 0, true},
        {127, 0, true},
        {128, 0, false},
        {255, 0, false},
        {256, 1, false},
        {128 + 128 * 3, 3, false},
        {128 + 128 * 3 + 1, 3, false},
        {128 + 128 * 3 + 127, 3, false},
        {(uint64_t{1} << 40) + 128, uint64_t{1} << 33, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(AccountRecordCount(c.size), c.count);
        EXPECT_EQ(IsDamagedAccountFileSize(c.size), c.damaged);
    }
}

}  // namespace
