// Whatever a person pastes into a cell of the register: over-long text, control
// characters, characters above 0x7E, nothing, blanks around a value. Each cell either
// takes it (and the file then holds what the row shows) or refuses it with its own one
// message and leaves the file as it was; nothing ever crashes.
#include "register_fixture.h"

#include <set>
#include <string>

#include "resources/resource_ids.h"

using register_test::Entries;
using register_test::FileLabels;
using register_test::RegisterTest;

namespace {

class RegisterBadInput : public RegisterTest {};

// The messages each column may answer with.
const std::set<std::string> kCaptions[] = {
    {"Entry Error"},
    {"Incorrect Date Format"},
    {},
    {},
    {"Amount Error", "Data Entry Error"},
    {"Amount Error", "Data Entry Error"},
};

}  // namespace

TEST_F(RegisterBadInput, EveryCellTakesOrRefusesWhatIsPasted) {
    const std::string inputs[] = {
        std::string(10000, '7'), std::string(10000, 'R'), "\x01\x02\x1b\x7f", "\xe9\xfc\xa3\xff", "", "  12.50  ",
        "  01/15/04 ", "R\tX",
    };
    for (int column = 0; column <= 5; ++column) {
        for (const std::string& input : inputs) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", " << input.size() << " characters: "
                                            << input.substr(0, 12));
            Open(Entries(3));
            registerGrid.SetCurrentCell(1, column);
            SendMessageA(CellWindow(1, column), EM_SETSEL, 0, -1);
            if (input.empty()) {
                SendMessageA(CellWindow(1, column), WM_CLEAR, 0, 0);
            } else {
                PutOnClipboard(input);
                SendMessageA(CellWindow(1, column), WM_PASTE, 0, 0);
            }
            Pump();
            const std::string shown = Cell(1, column);
            EXPECT_LE(shown.size(), static_cast<size_t>(kColumnCharLimits[column])) << "a cell holds what its field stores";
            const size_t seen = answerer_.Seen().size();
            answerer_.Expect(IDOK);
            Press({VK_UP});
            const size_t messages = answerer_.Seen().size() - seen;
            ASSERT_LE(messages, 1u) << "one message at most";
            if (messages == 1) {
                EXPECT_TRUE(kCaptions[column].count(answerer_.Seen().back().caption))
                    << answerer_.Seen().back().caption;
                EXPECT_TRUE(FileUnchanged()) << "nothing refused reaches the file";
                EXPECT_EQ(FocusedCell(), At(1, column)) << "the cursor stays in the cell refused";
                // Out of the way for the next case: the row as it was.
                registerGrid.RefillAt(appState.topIndex, registerGrid.currentRow, registerGrid.currentColumn);
            } else {
                // Taken: saved, and the file holds the same three entries.
                EXPECT_FALSE(appState.accountModified);
                EXPECT_EQ(FileLabels(File()).size(), 3u);
                // The answer queued for a message that did not come goes to the About box.
                Command(IDM_ABOUT);
            }
            EXPECT_EQ(answerer_.Pending(), 0u);
            ExpectEachEntryOnce();
        }
    }
}
