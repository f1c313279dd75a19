// Changes that cannot be saved are never lost silently: the operations that would leave
// them behind do not go on, and the end of the program asks before it quits without them.
#include "account_life_fixture.h"

using namespace account_test;

namespace {

class UnsavedChangesTest : public AccountLifeTest {
protected:
    // Household open with three entries, the first edited in memory (as the register
    // stores a changed row) and not yet saved.
    void OpenAndEdit() {
        original_ = AccountBytes("Household", Entries(3));
        WriteSlot("CHECK1.BLF", original_);
        AnswerOpenAtStart();
        StartProgram();
        ASSERT_EQ(appState.accountOpen, 1);
        ASSERT_NE(transactionList.head, nullptr);
        transactionList.head->record->SetDescription("EDITED");
        appState.accountModified = true;
        std::vector<Entry> edited = Entries(3);
        edited[0].description = "EDITED";
        edited_ = AccountBytes("Household", edited);
        shown_.clear();
    }
    std::string Description() const {
        char text[96] = {};
        if (transactionList.head) transactionList.head->record->GetDescription(text, sizeof text);
        return text;
    }
    // The question a failed save leads to offers Yes and No.
    void AnswerLoseChanges(int button) {
        Answer(button, [this](HWND box) {
            questionButtons_ = GetDlgItem(box, IDYES) != nullptr && GetDlgItem(box, IDNO) != nullptr;
        });
    }

    Bytes original_, edited_;
    bool questionButtons_ = false;
};

}  // namespace

// The disk is full: Open, Create, Delete, Exit answered No and the close box answered No
// all keep the edit; once the disk has room, the next command saves it.
TEST_F(UnsavedChangesTest, AFailedSaveKeepsTheEditThroughEveryCommandUntilASaveSucceeds) {
    OpenAndEdit();
    calls_.failingWrite = 1;
    const std::string saveFailure = SaveFailure(Slot("CHECK1.BLF"));

    for (int command : {IDM_OPEN_ACCOUNT, IDM_CREATE_ACCOUNT, IDM_DELETE_ACCOUNT}) {
        SCOPED_TRACE(command);
        shown_.clear();
        Answer(IDOK);
        Command(command);
        EXPECT_EQ(shown_, Names{saveFailure}) << "no list and no creation dialog";
        EXPECT_EQ(appState.accountOpen, 1);
        EXPECT_TRUE(appState.accountModified);
        EXPECT_EQ(Description(), "EDITED");
        EXPECT_EQ(ReadSlot("CHECK1.BLF"), original_);
    }

    shown_.clear();
    Answer(IDOK);
    AnswerLoseChanges(IDNO);
    Command(IDM_EXIT);
    Answer(IDOK);
    AnswerLoseChanges(IDNO);
    SendMessageA(appState.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(shown_, (Names{saveFailure, kLoseChangesQuestion, saveFailure, kLoseChangesQuestion}));
    EXPECT_TRUE(questionButtons_);
    EXPECT_TRUE(IsWindow(appState.mainWindow)) << "No keeps the program open";
    EXPECT_TRUE(appState.accountModified);
    EXPECT_EQ(Description(), "EDITED");
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), original_);
    EXPECT_EQ(DataFiles(), Names{"CHECK1.BLF"});

    calls_.Heal();
    shown_.clear();
    AnswerList(0, IDCANCEL);
    Command(IDM_OPEN_ACCOUNT);
    EXPECT_EQ(shown_, Names{kOpenList});
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), edited_);
    EXPECT_EQ(appState.accountOpen, 1) << "Cancel brings the saved account back";
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(Description(), "EDITED");
}

namespace {

// Exit, or the close box: Yes to the question ends the program without asking again.
class GivingUpChangesTest : public UnsavedChangesTest, public ::testing::WithParamInterface<bool> {
protected:
    void End() {
        if (GetParam()) Command(IDM_EXIT);
        else SendMessageA(appState.mainWindow, WM_CLOSE, 0, 0);
        harness::Pump(100);
    }
};

}  // namespace

TEST_P(GivingUpChangesTest, YesQuitsWithoutTheChangesAndWithoutAnotherQuestion) {
    OpenAndEdit();
    calls_.failingWrite = 1;
    Answer(IDOK);
    AnswerLoseChanges(IDYES);
    End();
    EXPECT_EQ(shown_, (Names{SaveFailure(Slot("CHECK1.BLF")), kLoseChangesQuestion}));
    EXPECT_FALSE(IsWindow(appState.mainWindow));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), original_);
}

// Without a failure nothing is asked beyond Exit's own question, and the edit is saved.
TEST_P(GivingUpChangesTest, ASaveThatSucceedsAsksNothingMore) {
    OpenAndEdit();
    if (GetParam()) Answer(IDYES);
    End();
    EXPECT_EQ(shown_, GetParam() ? Names{kQuitQuestion} : Names{});
    EXPECT_FALSE(IsWindow(appState.mainWindow));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), edited_);
}

INSTANTIATE_TEST_SUITE_P(ExitOrCloseBox, GivingUpChangesTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Exit" : "CloseBox"; });

// A new account whose file cannot be made (its folder is gone) lives on in memory: it is
// saved by the next command once the folder is back, and the end asks before losing it.
TEST_F(AccountLifeTest, ANewAccountWhoseFileCannotBeMadeIsKeptUntilASaveSucceeds) {
    harness::RemoveTree(dataFolder_);
    const std::string saveFailure = SaveFailure(Slot("CHECK1.BLF"));
    AnswerEntry(IDOK, "Household");
    AnswerEntry(IDOK, "1,234.56");
    AnswerEntry(IDOK, "03/01/07");
    Answer(IDOK);  // the save failure
    Answer(IDOK);  // the notice
    StartProgram();
    ASSERT_EQ(shown_, (Names{kNameDialog, kBalanceDialog, kDateDialog, saveFailure, kOutstandingNotice}));
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_TRUE(appState.accountModified);
    EXPECT_EQ(Title(), "Brassleaf - [Household]");

    shown_.clear();
    Answer(IDOK);
    Answer(IDNO);
    Command(IDM_EXIT);
    // The cursor is on the blank entry waiting for the first outstanding one: Exit tries
    // the save again and asks, rather than asking for that entry's date.
    ASSERT_EQ(shown_, (Names{saveFailure, kLoseChangesQuestion}));
    EXPECT_TRUE(IsWindow(appState.mainWindow));

    ASSERT_TRUE(CreateDirectoryA(dataFolder_.c_str(), nullptr));
    shown_.clear();
    AnswerList(0, IDCANCEL);
    Command(IDM_OPEN_ACCOUNT);
    EXPECT_EQ(shown_, Names{kOpenList});
    EXPECT_EQ(DataFiles(), Names{"CHECK1.BLF"});
    const Bytes file = ReadSlot("CHECK1.BLF");
    ASSERT_EQ(file.size(), 256u);
    EXPECT_EQ(file[0], 0xFE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[150])), "OPENING BALANCE");
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_FALSE(appState.accountModified);
}
