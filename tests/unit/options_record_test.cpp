/*
 * Pins the saved options as seven little-endian 32-bit integers, 28 bytes in all. Expected bytes
 * are written out by hand, so a change of field order or width fails here even if encoding and
 * decoding still agree with each other. The remaining tests cover the file size accepted for
 * reading and the repair of saved show states.
 */
#include "storage/format/options_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> Encoded(const OptionsRecord& record) {
    unsigned char bytes[kOptionsFileSize];
    // Filling with 0xAA first makes a byte that EncodeOptions leaves unwritten stand out, where a
    // zeroed buffer could hide it.
    memset(bytes, 0xAA, sizeof bytes);
    EncodeOptions(record, bytes);
    return {bytes, bytes + sizeof bytes};
}

TEST(OptionsRecordTest, DefaultsAreTheBytesOfAFirstStart) {
    // Read in groups of four: date format 0, both show states 1, left and top 0, then 0x0320 = 800
    // wide and 0x0258 = 600 high.
    const std::vector<unsigned char> expected = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0, 0x20, 3, 0, 0, 0x58, 2, 0, 0};
    EXPECT_EQ(Encoded(DefaultOptions(0)), expected);
    EXPECT_EQ(DefaultOptions(2).DateFormat, 2);
}

TEST(OptionsRecordTest, FieldsAreSigned32BitLittleEndianInFileOrder) {
    OptionsRecord record;
    record.DateFormat = 1;
    record.CmdShow = 3;
    // Four different bytes expose the byte order: they must be stored as 4, 3, 2, 1.
    record.StartShow = 0x01020304;
    record.WindowLeft = -1;
    record.WindowTop = INT32_MIN;
    record.WindowWidth = INT32_MAX;
    record.WindowHeight = -800;  // 0xFFFFFCE0
    const std::vector<unsigned char> expected = {1,    0,    0,    0,    3,    0,    0,    0,    4,    3,
                                                 2,    1,    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0x80,
                                                 0xFF, 0xFF, 0xFF, 0x7F, 0xE0, 0xFC, 0xFF, 0xFF};
    const std::vector<unsigned char> bytes = Encoded(record);
    ASSERT_EQ(bytes, expected);

    unsigned char raw[kOptionsFileSize];
    memcpy(raw, bytes.data(), sizeof raw);
    const OptionsRecord back = DecodeOptions(raw);
    EXPECT_EQ(back.DateFormat, 1);
    EXPECT_EQ(back.CmdShow, 3);
    EXPECT_EQ(back.StartShow, 0x01020304);
    EXPECT_EQ(back.WindowLeft, -1);
    EXPECT_EQ(back.WindowTop, INT32_MIN);
    EXPECT_EQ(back.WindowWidth, INT32_MAX);
    EXPECT_EQ(back.WindowHeight, -800);
}

TEST(OptionsRecordTest, OnlyAFileOfOneRecordIsRead) {
    // 27 and 29 miss the size by one byte; 56 shows that two whole records are refused too.
    for (uint64_t size : {0, 1, 27, 29, 56}) EXPECT_FALSE(IsWholeOptionsFile(size)) << size;
    EXPECT_TRUE(IsWholeOptionsFile(28));
}

TEST(OptionsRecordTest, AShowStateOtherThanNormalOrMaximizedIsTakenAsNormal) {
    struct Case {
        int32_t saved, kept;
    };
    const Case cases[] = {{1, 1}, {3, 3}, {0, 1}, {2, 1}, {7, 1}, {-1, 1}, {INT32_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        OptionsRecord record = DefaultOptions(3);
        record.CmdShow = c.saved;
        record.StartShow = c.saved;
        record.WindowLeft = 100;
        KeepWindowShown(record);
        EXPECT_EQ(record.CmdShow, c.kept);
        EXPECT_EQ(record.StartShow, c.kept);
        // The repair must leave the other fields alone, so the date format, the moved left edge
        // and the default width are checked.
        EXPECT_EQ(record.DateFormat, 3);
        EXPECT_EQ(record.WindowLeft, 100);
        EXPECT_EQ(record.WindowWidth, 800);
    }
}

}  // namespace
