// The dialog table turned into in-memory templates: the bytes as Windows reads them.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/dialog_table.h"
#include "dialogs/dialog_template.h"
#include "dialog_golden.h"

using dialog_golden::Golden;
using dialog_golden::GoldenControl;
using dialog_golden::GoldenDialog;

namespace {

// A template read back the way the dialog manager reads it.
struct ParsedItem {
    // Counted from the start of the template after the padding is skipped, so it is the item's
    // true start and can be tested against the four-byte rule.
    size_t offset = 0;
    std::uint32_t style = 0, extendedStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::wstring windowClass, text;
    // Parse reads this count but no bytes after it, so the items that follow are found correctly
    // only while it is 0.
    std::uint16_t creationDataSize = 0;
};

struct ParsedTemplate {
    std::uint32_t style = 0, extendedStyle = 0;
    std::uint16_t itemCount = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::wstring menu, windowClass, caption;
    std::vector<ParsedItem> items;
    // The offset just past the last item read, which makes it the number of bytes in use and not
    // the size of the allocation.
    size_t end = 0;
    // Both flags start true and are only ever cleared, so one bad byte or one ordinal anywhere in
    // the template still shows after the whole parse.
    bool allPaddingZero = true;
    bool namesNotOrdinals = true;
};

// A cursor over raw bytes that knows no end: the caller has to ask for fields in the order they
// were written, and each text must have its terminator.
class Reader {
public:
    explicit Reader(const BYTE* bytes) : bytes_(bytes) {}
    template <typename T>
    T Get() {
        T value;
        // Copying the bytes puts no alignment demand on the address, so any position can be read.
        // T has to be a plain type for this.
        memcpy(&value, bytes_ + at, sizeof value);
        at += sizeof value;
        return value;
    }
    // A 16-bit text; 0xFFFF would introduce an ordinal instead of a name.
    std::wstring Text(bool* isName) {
        std::wstring text;
        if (Peek16() == 0xFFFF) *isName = false;
        // The terminator is consumed but not stored, which leaves the cursor on the next field. A
        // leading 0xFFFF clears the flag above and is then read on as an ordinary character.
        for (std::uint16_t c; (c = Get<std::uint16_t>()) != 0;) text += static_cast<wchar_t>(c);
        return text;
    }
    // The cursor stays put, so the loop in Text still sees this value as its first character.
    std::uint16_t Peek16() const {
        std::uint16_t value;
        memcpy(&value, bytes_ + at, sizeof value);
        return value;
    }
    // Public because Parse computes the padding from it and records item offsets and the end.
    size_t at = 0;

private:
    const BYTE* bytes_;
};

// The handle itself is taken as the address of the bytes, which holds only for fixed global
// memory, and it must not be null. Everything is copied into the result, so the block may be freed
// afterwards.
ParsedTemplate Parse(HGLOBAL block) {
    ParsedTemplate parsed;
    Reader reader(static_cast<const BYTE*>(block));
    parsed.style = reader.Get<std::uint32_t>();
    parsed.extendedStyle = reader.Get<std::uint32_t>();
    parsed.itemCount = reader.Get<std::uint16_t>();
    parsed.x = reader.Get<std::int16_t>();
    parsed.y = reader.Get<std::int16_t>();
    parsed.cx = reader.Get<std::int16_t>();
    parsed.cy = reader.Get<std::int16_t>();
    parsed.menu = reader.Text(&parsed.namesNotOrdinals);
    parsed.windowClass = reader.Text(&parsed.namesNotOrdinals);
    // The items are expected right after the caption. A template with DS_SETFONT would carry a
    // font size and face name here, and this function does not read them.
    parsed.caption = reader.Text(&parsed.namesNotOrdinals);
    for (int i = 0; i < parsed.itemCount; ++i) {
        // Each item starts on a multiple of four from the template's start. After a text ending at
        // offset 58, two bytes are skipped and checked for zero; at 60 none are.
        while (reader.at % 4 != 0)
            if (reader.Get<BYTE>() != 0) parsed.allPaddingZero = false;
        ParsedItem item;
        item.offset = reader.at;
        item.style = reader.Get<std::uint32_t>();
        item.extendedStyle = reader.Get<std::uint32_t>();
        item.x = reader.Get<std::int16_t>();
        item.y = reader.Get<std::int16_t>();
        item.cx = reader.Get<std::int16_t>();
        item.cy = reader.Get<std::int16_t>();
        item.id = reader.Get<std::uint16_t>();
        item.windowClass = reader.Text(&parsed.namesNotOrdinals);
        item.text = reader.Text(&parsed.namesNotOrdinals);
        item.creationDataSize = reader.Get<std::uint16_t>();
        parsed.items.push_back(item);
    }
    parsed.end = reader.at;
    return parsed;
}

// Owns the block for one scope. A failed ASSERT returns from the test at once, and the destructor
// still frees the memory. Do not copy an object, since both copies would free the same block.
struct Template {
    // With the default 8 and 16 the scaling factors are 8 / 8 and 16 / 16, so table values come
    // through unchanged.
    explicit Template(int number, int baseX = 8, int baseY = 16) : block(BuildDialogTemplate(number, baseX, baseY)) {}
    ~Template() {
        if (block) GlobalFree(block);
    }
    HGLOBAL block;
};

class DialogTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { InitDialogTable(); }
};

// A null text gives an empty string. The step through unsigned char keeps bytes above 127 in the
// range 128 to 255; a signed 0xE9 would otherwise widen to 0xFFE9.
std::wstring Wide(const char* text) {
    std::wstring wide;
    for (; text && *text; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

}  // namespace

TEST_F(DialogTemplateTest, EveryDialogHasItsCaptionSizeStyleAndControlsInOrder) {
    // The loop runs over the expected list, so without this check a dialog absent from that list
    // would go untested.
    ASSERT_EQ(Golden().size(), static_cast<size_t>(kDialogCount));
    for (const GoldenDialog& expected : Golden()) {
        SCOPED_TRACE(expected.number);
        Template made(expected.number);
        // Stops before Parse would read through a null pointer.
        ASSERT_NE(made.block, nullptr);
        const ParsedTemplate parsed = Parse(made.block);
        EXPECT_EQ(parsed.caption, Wide(expected.caption));
        EXPECT_EQ(parsed.cx, expected.width);
        EXPECT_EQ(parsed.cy, expected.height);
        EXPECT_EQ(parsed.style, expected.style);
        EXPECT_EQ(parsed.extendedStyle, 0u);
        EXPECT_EQ(parsed.x, 0);
        EXPECT_EQ(parsed.y, 0);
        EXPECT_EQ(parsed.menu, L"");
        EXPECT_EQ(parsed.windowClass, L"");
        std::vector<int> ids, expectedIds;
        // Comparing the ids as whole lists catches a missing, an extra and a swapped control
        // alike. Order counts, because the dialog manager takes the tab order from it.
        for (const ParsedItem& item : parsed.items) ids.push_back(item.id);
        for (const GoldenControl& control : expected.controls) expectedIds.push_back(control.id);
        EXPECT_EQ(ids, expectedIds);
        // No dialog has a system menu: it ends only through its buttons.
        EXPECT_EQ(parsed.style & WS_SYSMENU, 0u);
    }
}

TEST_F(DialogTemplateTest, ItemsSitOnFourByteBoundariesAndEveryControlIsAChild) {
    for (int number = 0; number < kDialogCount; ++number) {
        SCOPED_TRACE(number);
        Template made(number);
        ASSERT_NE(made.block, nullptr);
        const ParsedTemplate parsed = Parse(made.block);
        EXPECT_TRUE(parsed.allPaddingZero);
        EXPECT_TRUE(parsed.namesNotOrdinals) << "classes and texts are written as names";
        // Guards the call to back() below, which needs at least one item.
        ASSERT_FALSE(parsed.items.empty());
        for (const ParsedItem& item : parsed.items) {
            SCOPED_TRACE(item.id);
            EXPECT_EQ(item.offset % 4, 0u);
            EXPECT_NE(item.style & WS_CHILD, 0u);
            EXPECT_NE(item.style & WS_VISIBLE, 0u);
            EXPECT_EQ(item.extendedStyle, 0u);
            EXPECT_EQ(item.creationDataSize, 0u);
            EXPECT_FALSE(item.windowClass.empty());
        }
        // Control 845, the white corner mark, closes every dialog.
        const ParsedItem& last = parsed.items.back();
        EXPECT_EQ(last.id, 845);
        EXPECT_EQ(last.windowClass, L"static");
        EXPECT_EQ(last.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_WHITERECT));
        EXPECT_EQ(last.x, 0);
        EXPECT_EQ(last.y, 0);
        EXPECT_EQ(last.cx, 1);
        EXPECT_EQ(last.cy, 1);
        EXPECT_LT(parsed.end, 800u);
    }
}

// With base units of 8 by 16 every value is written as it is described.
TEST_F(DialogTemplateTest, BaseUnitsOfEightBySixteenLeaveTheTableValues) {
    for (const GoldenDialog& golden : Golden()) {
        SCOPED_TRACE(golden.number);
        Template made(golden.number);
        ASSERT_NE(made.block, nullptr);
        const ParsedTemplate parsed = Parse(made.block);
        EXPECT_EQ(parsed.cx, golden.width);
        EXPECT_EQ(parsed.cy, golden.height);
        // Equal lengths are required before one index is used for both lists.
        ASSERT_EQ(parsed.items.size(), golden.controls.size()) << "every control of the list is in the template";
        for (size_t index = 0; index < parsed.items.size(); ++index) {
            const ParsedItem& item = parsed.items[index];
            const GoldenControl& control = golden.controls[index];
            SCOPED_TRACE(control.id);
            EXPECT_EQ(item.id, control.id);
            EXPECT_EQ(item.x, control.x);
            EXPECT_EQ(item.y, control.y);
            EXPECT_EQ(item.cx, control.width);
            EXPECT_EQ(item.cy, control.height);
            // WS_CHILD is added here, so the expected styles need not contain it.
            EXPECT_EQ(item.style, control.style | WS_CHILD);
            EXPECT_EQ(item.windowClass, Wide(control.windowClass));
            // A null expected text means that the wording is not fixed by the list; it only has to
            // be present.
            if (control.text) EXPECT_EQ(item.text, Wide(control.text));
            else EXPECT_FALSE(item.text.empty()) << "a particular of the maker or the product";
        }
    }
}

TEST_F(DialogTemplateTest, OtherBaseUnitsScaleAndDropTheRemainder) {
    Template made(AccountNameDialog, 7, 14);
    const ParsedTemplate parsed = Parse(made.block);
    EXPECT_EQ(parsed.cx, 139);  // 122 x 8 / 7 = 139.4
    EXPECT_EQ(parsed.cy, 113);  // 99 x 16 / 14 = 113.1
    const ParsedItem& field = parsed.items[0];
    // Makes sure that the four numbers below are compared with the control they were worked out
    // for.
    ASSERT_EQ(field.id, 2120);
    // Rounding to nearest would give 6, 21, 127 and 14 for these four, so they tell dropping the
    // remainder apart from rounding.
    EXPECT_EQ(field.x, 5);     // 5 x 8 / 7 = 5.7
    EXPECT_EQ(field.y, 20);    // 18 x 16 / 14 = 20.6
    EXPECT_EQ(field.cx, 126);  // 111 x 8 / 7 = 126.9
    EXPECT_EQ(field.cy, 13);   // 12 x 16 / 14 = 13.7

    // A large base unit shrinks: 10 by 20 turns 122 into 97 and 99 into 79.
    Template wide(AccountNameDialog, 10, 20);
    const ParsedTemplate shrunk = Parse(wide.block);
    // 976 / 10 is 97.6, so this value too would differ if it were rounded.
    EXPECT_EQ(shrunk.cx, 97);
    EXPECT_EQ(shrunk.cy, 79);
}

TEST_F(DialogTemplateTest, StartupDialogHasASingleZeroCharacterAsCaption) {
    Template made(StartupDialog);
    const BYTE* bytes = static_cast<const BYTE*>(made.block);
    // Header of 18 bytes, then menu, class and caption: three single 0 characters.
    const BYTE expected[6] = {0, 0, 0, 0, 0, 0};
    // The raw bytes are compared because the offset 18 is the sum of two 32-bit and five 16-bit
    // header fields: 8 + 10.
    EXPECT_EQ(memcmp(bytes + 18, expected, sizeof expected), 0);
    const ParsedTemplate parsed = Parse(made.block);
    EXPECT_EQ(parsed.caption, L"");
    // 18 + 6 is 24, already a multiple of four, so no padding comes before the first item.
    EXPECT_EQ(parsed.items[0].offset, 24u);
    EXPECT_EQ(parsed.items[0].text, L"&Open Existing Account");
}

TEST_F(DialogTemplateTest, TextsEndWithTheirTerminator) {
    Template made(AccountNameDialog);
    const ParsedTemplate parsed = Parse(made.block);
    EXPECT_EQ(parsed.caption, L"Create New Account");
    // The caption's characters and its 0 right after the header's two empty texts.
    const BYTE* bytes = static_cast<const BYTE*>(made.block);
    // 18 for the header, 2 for each empty text and 2 x 18 for the caption's characters give 58.
    const size_t captionEnd = 18 + 2 + 2 + 2 * wcslen(L"Create New Account");
    // Starts as something other than 0, so the value tested can only have come from the template.
    std::uint16_t terminator = 0xFFFF;
    memcpy(&terminator, bytes + captionEnd, sizeof terminator);
    EXPECT_EQ(terminator, 0);
    // The 2 steps over the terminator and the 3 rounds up: (58 + 2 + 3) / 4 * 4 is 60.
    EXPECT_EQ(parsed.items[0].offset, (captionEnd + 2 + 3) / 4 * 4);
    EXPECT_EQ(parsed.items[4].text,
              L"Enter a name for this checking account.  Examples:  Tom's Checking, State Bank.");
}

TEST_F(DialogTemplateTest, NumbersOutsideTheTableGiveNoTemplate) {
    // One below the first number, one past the last, and a valid number with a horizontal base
    // unit of 0, which could not serve as a divisor.
    EXPECT_EQ(BuildDialogTemplate(-1, 8, 16), nullptr);
    EXPECT_EQ(BuildDialogTemplate(kDialogCount, 8, 16), nullptr);
    EXPECT_EQ(BuildDialogTemplate(AboutDialog, 0, 16), nullptr);
}

TEST_F(DialogTemplateTest, SystemBaseUnitsAreUsedWithoutArguments) {
    // The horizontal unit is in the low word and the vertical one in the high word.
    const LONG units = GetDialogBaseUnits();
    HGLOBAL block = BuildDialogTemplate(AccountNameDialog);
    ASSERT_NE(block, nullptr);
    const ParsedTemplate parsed = Parse(block);
    // The parsed values are copies, so the block can go before the checks.
    GlobalFree(block);
    // Multiplying before dividing matters in whole numbers: with a base of 7, 122 * 8 / 7 is 139,
    // while 8 / 7 taken first would leave 122.
    EXPECT_EQ(parsed.cx, 122 * 8 / LOWORD(units));
    EXPECT_EQ(parsed.cy, 99 * 16 / HIWORD(units));
}
