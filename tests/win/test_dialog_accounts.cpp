// The account list dialogs and the delete verification, driven with the list, the
// mouse and the buttons.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/app_state.h"
#include "dialogs/account_choice.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "focus_recorder.h"
#include "harness.h"

using harness::MainWindowTest;
using harness::WindowText;

namespace {

// Runs the account dialogs through ShowDialog while a callback queued with answerer_.Expect acts
// inside the open dialog. The callback is queued first, because Show returns only when the dialog
// has ended; it copies what it reads from the controls into locals, and the checks follow
// afterwards. Both fixtures hand their AccountChoice to the dialog procedure as the LPARAM, so a
// selection the picker writes there can be checked once Show returns.
HWND List(HWND dialog) { return GetDlgItem(dialog, kAccountListId); }

std::vector<std::string> ListedNames(HWND dialog) {
    std::vector<std::string> names;
    const LRESULT count = SendMessageA(List(dialog), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT takes no buffer length, so the buffer must hold the longest name with its
        // terminator: the fixture's names have at most 89 bytes, which 128 covers.
        char name[128] = {};
        SendMessageA(List(dialog), LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
        names.push_back(name);
    }
    return names;
}

// A double click on a list item, as the mouse delivers it.
void DoubleClickItem(HWND dialog, int index) {
    HWND list = List(dialog);
    RECT item{};
    // The rectangle comes in the list's client coordinates, the same ones the mouse messages
    // carry, so its centre needs no conversion.
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // Windows makes a WM_LBUTTONDBLCLK only out of real mouse input; with sent messages the second
    // press has to be given as the double click itself.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
}

// The picker's lists as the account picker keeps them: fixed entries, the file names in
// entries of their own size. The names are not in alphabetical order.
class AccountPickerTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitDialogTable();
        const char* names[] = {"Zeta Checking", "Alpha Savings", "Middle Account"};
        const char* files[] = {"CHECK1.BLF", "CHECK2.BLF", "SAMPLE.BLF"};
        // Name i goes into row i + 1 and row 0 stays empty, since selections count from 1: "Alpha
        // Savings" (i = 1) is in names_[2] and is reported as selected 2.
        for (int i = 0; i < 3; ++i) {
            snprintf(names_[i + 1], sizeof names_[i + 1], "%s", names[i]);
            snprintf(fileNames_[i + 1], sizeof fileNames_[i + 1], "%s", files[i]);
        }
        choice_.count = 3;
        // These are plain character pointers to row 1 and carry no row length, so the row sizes
        // 89, 772 and 256 of the arrays must match the steps by which the dialog walks from one
        // entry to the next.
        choice_.names = names_[1];
        choice_.paths = paths_[1];
        choice_.fileNames = fileNames_[1];
    }

    // The open and the delete list share AccountPickerProc and differ here only in the dialog
    // number.
    int Show(int number) {
        return ShowDialog(appState.mainWindow, number, AccountPickerProc, reinterpret_cast<LPARAM>(&choice_));
    }

    char names_[4][89] = {};
    char paths_[4][772] = {};
    char fileNames_[4][256] = {};
    AccountChoice choice_;
    harness::FocusRecorder focus_;
};

}  // namespace

TEST_F(AccountPickerTest, OpensWithEveryNameInListOrderAndTheFirstChosen) {
    std::vector<std::string> listed;
    std::string fileName;
    // -1 is no valid row, so the check for row 0 cannot pass unless the callback has run.
    LRESULT selection = -1;
    bool listFocused = false;
    answerer_.Expect(IDOK, [&](HWND dialog) {
        listed = ListedNames(dialog);
        fileName = WindowText(GetDlgItem(dialog, kFileNameId));
        selection = SendMessageA(List(dialog), LB_GETCURSEL, 0, 0);
        listFocused = focus_.LastIn(dialog) == List(dialog);
    });
    // 0 stands for no row, as rows count from 1; the 1 expected afterwards must therefore have
    // been written by the dialog.
    choice_.selected = 0;
    EXPECT_EQ(Show(OpenAccountDialog), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"Zeta Checking", "Alpha Savings", "Middle Account"}));
    EXPECT_EQ(fileName, "CHECK1.BLF");
    EXPECT_EQ(selection, 0);
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(choice_.selected, 1) << "OK at once picks the first account";
    EXPECT_EQ(answerer_.Seen()[0].caption, "Open Existing Account");
}

TEST_F(AccountPickerTest, DoubleClickOnTheThirdNameEndsWithIt) {
    std::string fileName;
    answerer_.Expect(IDCANCEL, [&](HWND dialog) {
        // List box rows count from 0, so index 2 is the third name and comes back as selected 3.
        DoubleClickItem(dialog, 2);
        fileName = WindowText(GetDlgItem(dialog, kFileNameId));
    });
    EXPECT_EQ(Show(OpenAccountDialog), 1) << "the double click, not the Cancel after it, ends the dialog";
    EXPECT_EQ(choice_.selected, 3);
    EXPECT_EQ(fileName, "SAMPLE.BLF");
}

// From the first row, Down, Down and Up lead over rows 2 and 3 back to row 2. Cancel does not undo
// selected, so a caller has to look at the result before using it; the 2 from Show means Cancel,
// while the 2 in selected is a row.
TEST_F(AccountPickerTest, ChangingTheSelectionShowsItsFileNameAndCancelGivesTwo) {
    std::vector<std::string> shown;
    answerer_.Expect(IDCANCEL, [&](HWND dialog) {
        HWND list = List(dialog);
        // The key is sent, not posted, so the list has dealt with it before the next line reads
        // the file name.
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        shown.push_back(WindowText(GetDlgItem(dialog, kFileNameId)));
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        shown.push_back(WindowText(GetDlgItem(dialog, kFileNameId)));
        SendMessageA(list, WM_KEYDOWN, VK_UP, 0);
        shown.push_back(WindowText(GetDlgItem(dialog, kFileNameId)));
    });
    EXPECT_EQ(Show(DeleteAccountDialog), 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"CHECK2.BLF", "SAMPLE.BLF", "CHECK2.BLF"}));
    EXPECT_EQ(choice_.selected, 2) << "the selection is written as it changes";
    EXPECT_EQ(answerer_.Seen()[0].caption, "Delete Existing Account");
}

TEST_F(AccountPickerTest, DeleteListRunsTheSameWayAsTheOpenList) {
    answerer_.Expect(IDOK, [&](HWND dialog) { SendMessageA(List(dialog), WM_KEYDOWN, VK_END, 0); });
    EXPECT_EQ(Show(DeleteAccountDialog), 1);
    EXPECT_EQ(choice_.selected, 3);
}

TEST_F(AccountPickerTest, ASingleAccountIsListedWithItsFileName) {
    // Only row 1 is replaced. Rows 2 and 3 still hold the names from SetUp, so a list of one name
    // shows that the dialog goes by count.
    snprintf(names_[1], sizeof names_[1], "Sample");
    snprintf(fileNames_[1], sizeof fileNames_[1], "SAMPLE.BLF");
    choice_.count = 1;
    std::vector<std::string> listed;
    std::string fileName;
    answerer_.Expect(IDOK, [&](HWND dialog) {
        listed = ListedNames(dialog);
        fileName = WindowText(GetDlgItem(dialog, kFileNameId));
    });
    EXPECT_EQ(Show(OpenAccountDialog), 1);
    EXPECT_EQ(listed, std::vector<std::string>{"Sample"});
    EXPECT_EQ(fileName, "SAMPLE.BLF");
    EXPECT_EQ(choice_.selected, 1);
}

namespace {

class DeleteVerifyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitDialogTable();
        path_ = folder_.File("CHECK2.BLF");
        // CREATE_NEW fails if the file exists already, so the test works only on a file it made
        // itself. A failed ASSERT in SetUp keeps the test body from running.
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, "header", 6, &written, nullptr);
        // The file was opened without any sharing; left open, this handle would make the deletion
        // in the dialog fail.
        CloseHandle(file);
        snprintf(appState.pendingPath, sizeof appState.pendingPath, "%s", path_.c_str());
        choice_.names = name_;
        choice_.paths = appState.pendingPath;
        choice_.fileNames = fileName_;
    }

    int Show() {
        return ShowDialog(appState.mainWindow, DeleteVerifyDialog, DeleteVerifyProc, reinterpret_cast<LPARAM>(&choice_));
    }
    // Asks the disk, not the dialog; a path whose attributes cannot be read counts as gone.
    bool FileIsThere() const { return GetFileAttributesA(path_.c_str()) != INVALID_FILE_ATTRIBUTES; }

    harness::TempFolder folder_;
    std::string path_;
    char name_[89] = "Alpha Savings";
    char fileName_[256] = "CHECK2.BLF";
    AccountChoice choice_;
};

}  // namespace

TEST_F(DeleteVerifyTest, ShowsTheAccountAndDeletesItsFileOnOk) {
    std::string name, fileName, warning;
    answerer_.Expect(IDOK, [&](HWND dialog) {
        // The id that belongs to the list in the picker belongs here to a control whose window
        // text is the one account name.
        name = WindowText(GetDlgItem(dialog, kAccountListId));
        fileName = WindowText(GetDlgItem(dialog, kFileNameId));
        warning = WindowText(GetDlgItem(dialog, 2502));
    });
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(name, "Alpha Savings");
    EXPECT_EQ(fileName, "CHECK2.BLF");
    EXPECT_EQ(warning, "Deletion of this account is permanent.");
    EXPECT_FALSE(FileIsThere());
    EXPECT_EQ(answerer_.Seen()[0].caption, "Delete Account Verification");
}

TEST_F(DeleteVerifyTest, CancelDeletesNothing) {
    answerer_.Expect(IDCANCEL);
    EXPECT_EQ(Show(), 2);
    EXPECT_TRUE(FileIsThere());
}

TEST_F(DeleteVerifyTest, DeletionThatFailsIsReportedAndTheDialogStaysOpen) {
    // Held open without sharing the right to delete, the file cannot be deleted.
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    bool stayedOpen = false;
    HWND owner = nullptr, dialogWindow = nullptr;
    answerer_.Expect(IDCANCEL, [&](HWND dialog) {
        dialogWindow = dialog;
        ShowWindow(dialog, SW_SHOWNA);  // as in the entry dialogs: an ended dialog is hidden
        // This click returns only after the error box has been answered, because the box runs its
        // own loop inside the call. The Cancel queued with this callback then ends the dialog,
        // which gives the 2 below.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        stayedOpen = IsWindowVisible(dialog) != FALSE;
    });
    // Answers the error box, the second window to appear, and so is queued second; Seen() lists
    // the dialog at 0 and the box at 1.
    answerer_.Expect(IDOK, [&](HWND box) { owner = GetWindow(box, GW_OWNER); });
    EXPECT_EQ(Show(), 2);
    // Released before the next ASSERT, which leaves the test at once when it fails and would keep
    // the file locked.
    CloseHandle(held);
    ASSERT_EQ(answerer_.Seen().size(), 2u);
    EXPECT_EQ(answerer_.Seen()[1].caption, "File Error");
    EXPECT_EQ(answerer_.Seen()[1].text, "Unable to delete account " + path_ + ".");
    EXPECT_EQ(owner, dialogWindow);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(FileIsThere()) << "the account stays listed";
}

// A missing file makes the deletion fail just as a locked one does: same message, and the dialog
// waits for Cancel, hence 2.
TEST_F(DeleteVerifyTest, FileThatIsAlreadyGoneIsReportedToo) {
    DeleteFileA(path_.c_str());
    answerer_.Expect(IDCANCEL, [](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    });
    answerer_.Expect(IDOK);
    EXPECT_EQ(Show(), 2);
    ASSERT_EQ(answerer_.Seen().size(), 2u);
    EXPECT_EQ(answerer_.Seen()[1].text, "Unable to delete account " + path_ + ".");
}
