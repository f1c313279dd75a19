#pragma once
// Picking an account by its name from the list of account files, for opening or for
// deleting it, and the deletion itself.
#include "dialogs/account_choice.h"
#include "storage/folders.h"
#include "storage/format/account_data.h"

// The last pick, kept until the next one; the delete verification shows them.
extern char selectedAccountName[ACCOUNTDATA::kAccountNameSize];
extern char selectedFileName[256];

// Made for one pick: lists every account slot whose file exists and can be opened, in
// slot order, under the name its header holds (whatever kind of file it is).
class AccountPicker {
public:
    // The lists are used from entry 1; entry 0 stays empty.
    static constexpr int kEntries = kAccountSlotCount + 1;
    static constexpr int kNameSize = ACCOUNTDATA::kAccountNameSize;
    static constexpr int kFileNameSize = 256;

    explicit AccountPicker(const char* captionText);
    AccountPicker(const AccountPicker&) = delete;
    AccountPicker& operator=(const AccountPicker&) = delete;

    void Refresh();
    // The list dialog (1 for opening, 3 for deleting), or "There are no accounts to
    // select. Create an account first." when nothing is listed.
    void Show();
    // Entry `selected`: its path into path (kPathRecordSize bytes), its name and file
    // name into the program's last pick. An entry outside the list gives empty texts.
    void GetSelection(char* path);

    struct Candidate {
        char path[kPathRecordSize];
        char fileName[kFileNameSize];
        ACCOUNTDATA header;
    };

    char caption[30];
    Candidate candidates[kEntries];
    AccountChoice choice;
    char names[kEntries][kNameSize];
    char paths[kEntries][kPathRecordSize];
    char fileNames[kEntries][kFileNameSize];
    int result = kCancelled;  // kPicked or kCancelled
    int selected = 1;
    int count = 1;

    static constexpr int kPicked = 1;
    static constexpr int kCancelled = 3;
};

inline constexpr const char kOpenPickerCaption[] = "OPEN EXISTING ACCOUNT";
inline constexpr const char kDeletePickerCaption[] = "DELETE EXISTING ACCOUNT";

// True when an account was picked; its path is then in appState.accountPath. Otherwise
// accountPath is emptied.
bool PickAccountToOpen();
// True when an account was picked; its path is then in appState.pendingPath. Otherwise
// nothing changes.
bool PickAccountToDelete();

// 0 when the working folder can be searched, -1 after "The disk is not ready." ("Disk Error").
int CheckDisk();

// The Delete Existing Account command: commits and saves the open account, lets the user
// pick an account other than the open one, and deletes its file once the user confirms.
void DeleteAccount();
