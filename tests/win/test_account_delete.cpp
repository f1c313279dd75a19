// Delete Existing Account: picked from the list, verified, and never the open account.
#include "account_life_fixture.h"

using namespace account_test;

namespace {

// Each test queues its answers first and then sends the delete command, because the dialogs come
// up while the command runs. What they showed is compared with shown_ afterwards.
class DeleteAccountTest : public AccountLifeTest {
protected:
    // Household (CHECK1.BLF) open, Sample (SAMPLE.BLF) beside it.
    void OpenHousehold() {
        household_ = AccountBytes("Household", Entries(4));
        sample_ = AccountBytes("Sample", Entries(2));
        WriteSlot("CHECK1.BLF", household_);
        WriteSlot("SAMPLE.BLF", sample_);
        // Queued before the program starts, since the account list comes up during the start.
        // Index 0 picks Household, which the title check then confirms.
        AnswerList(0);
        StartProgram();
        ASSERT_EQ(Title(), "Brassleaf - [Household]");
        // The start-up list is dropped here, so a test compares only the dialogs of its own delete
        // commands.
        shown_.clear();
    }
    // The list in memory and the file on disk are compared separately, because a delete could
    // damage one and leave the other whole.
    void ExpectHouseholdStillOpen() {
        EXPECT_EQ(appState.accountOpen, 1);
        EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK1.BLF"));
        EXPECT_EQ(ListBytes(), RecordsOf(household_));
        EXPECT_EQ(ReadSlot("CHECK1.BLF"), household_);
        EXPECT_EQ(Title(), "Brassleaf - [Household]");
    }
    // The delete list: what it listed, then entry index chosen and button.
    void AnswerDeleteList(int index, int button, Names* listed = nullptr) {
        // The answer keeps only the pointer, so the Names it points to must live until the command
        // has run.
        AnswerList(index, button, [listed](HWND dialog) {
            if (listed) *listed = ListedNames(dialog);
        });
    }

    Bytes household_, sample_;
};

}  // namespace

TEST_F(DeleteAccountTest, TheOpenAccountIsRefusedWithItsMessage) {
    OpenHousehold();
    AnswerDeleteList(0, IDOK);
    Answer(IDOK);
    Command(IDM_DELETE_ACCOUNT);
    // kDeleteVerify is absent: the refusal comes straight after the list, before any verification.
    EXPECT_EQ(shown_, (Names{kDeleteList,
                             "Delete Account | The account you are trying to delete is the one you are using.\nOpen or "
                             "create another account if you want to delete this account."}));
    EXPECT_EQ(DataFiles(), (Names{"CHECK1.BLF", "SAMPLE.BLF"}));
    EXPECT_EQ(ReadSlot("SAMPLE.BLF"), sample_);
    ExpectHouseholdStillOpen();
}

TEST_F(DeleteAccountTest, CancelInTheListOrInTheVerificationDeletesNothing) {
    OpenHousehold();
    // Sample is selected even though the list is cancelled, so the button alone is what stops the
    // delete.
    AnswerDeleteList(1, IDCANCEL);
    Command(IDM_DELETE_ACCOUNT);
    AnswerDeleteList(1, IDOK);
    Answer(IDCANCEL);
    Command(IDM_DELETE_ACCOUNT);
    EXPECT_EQ(shown_, (Names{kDeleteList, kDeleteList, kDeleteVerify}));
    EXPECT_EQ(DataFiles(), (Names{"CHECK1.BLF", "SAMPLE.BLF"}));
    EXPECT_EQ(ReadSlot("SAMPLE.BLF"), sample_);
    ExpectHouseholdStillOpen();
}

TEST_F(DeleteAccountTest, OkInTheVerificationDeletesTheFileAndLeavesTheOpenAccountAlone) {
    OpenHousehold();
    Names listed;
    std::string name, fileName;
    AnswerDeleteList(1, IDOK, &listed);
    // The name and file name are read while the verification is up; after the command its controls
    // are gone.
    Answer(IDOK, [&](HWND dialog) {
        name = harness::WindowText(GetDlgItem(dialog, kAccountListId));
        fileName = harness::WindowText(GetDlgItem(dialog, kFileNameId));
    });
    Command(IDM_DELETE_ACCOUNT);
    EXPECT_EQ(shown_, (Names{kDeleteList, kDeleteVerify}));
    EXPECT_EQ(listed, (Names{"Household", "Sample"}));
    EXPECT_EQ(name, "Sample");
    EXPECT_EQ(fileName, "SAMPLE.BLF");
    EXPECT_EQ(DataFiles(), Names{"CHECK1.BLF"});
    ExpectHouseholdStillOpen();

    // The next list no longer shows it.
    AnswerDeleteList(0, IDCANCEL, &listed);
    Command(IDM_DELETE_ACCOUNT);
    EXPECT_EQ(listed, Names{"Household"});
}

TEST_F(DeleteAccountTest, AFileThatCannotBeDeletedIsReportedAndStaysListed) {
    OpenHousehold();
    HANDLE held = INVALID_HANDLE_VALUE;
    AnswerDeleteList(1, IDOK);
    // The file is opened only once the verification is up, so the list before it reads Sample
    // unhindered. Without FILE_SHARE_DELETE in the share mode, Windows refuses the delete while
    // this handle is open.
    Answer(IDOK, [&](HWND) {
        // Held open by another reader that does not share the right to delete it.
        held = CreateFileA(Slot("SAMPLE.BLF").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    });
    // The failure is said in a message over the verification, which then stays open.
    Answer(IDOK, [](HWND box) {
        // Posted rather than sent, so this answer returns at once and the message box can close.
        // Without this Cancel the verification would stay open and the command would not return.
        PostMessageA(GetWindow(box, GW_OWNER), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    Command(IDM_DELETE_ACCOUNT);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Released only after the command, so the file was held through the whole attempt to delete
    // it.
    CloseHandle(held);
    EXPECT_EQ(shown_, (Names{kDeleteList, kDeleteVerify,
                             "File Error | Unable to delete account " + Slot("SAMPLE.BLF") + "."}));
    EXPECT_EQ(ReadSlot("SAMPLE.BLF"), sample_);

    Names listed;
    AnswerDeleteList(0, IDCANCEL, &listed);
    Command(IDM_DELETE_ACCOUNT);
    EXPECT_EQ(listed, (Names{"Household", "Sample"}));
    ExpectHouseholdStillOpen();
}
