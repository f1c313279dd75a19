#include "account/account_picker.h"

#include <cstdio>
#include <cstring>

#include "account/account_life.h"
#include "common/app_state.h"
#include "common/message_box.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "storage/data_file.h"

char selectedAccountName[ACCOUNTDATA::kAccountNameSize];
char selectedFileName[256];

namespace {

template <size_t N>
void CopyText(char (&out)[N], const char* text) {
    snprintf(out, N, "%s", text);
}

}  // namespace

AccountPicker::AccountPicker(const char* captionText) : caption{}, candidates{}, names{}, paths{}, fileNames{} {
    CopyText(caption, captionText);
    choice.nameSize = kNameSize;
    choice.fileNameSize = kFileNameSize;
    choice.count = 0;
    choice.selected = 0;
    choice.names = names[1];
    choice.paths = paths[1];
    choice.fileNames = fileNames[1];
}

void AccountPicker::Refresh() {
    for (int entry = 1; entry < kEntries; ++entry) names[entry][0] = paths[entry][0] = fileNames[entry][0] = '\0';
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        Candidate& candidate = candidates[slot + 1];
        candidate.path[0] = candidate.fileName[0] = '\0';
        candidate.header = ACCOUNTDATA{};
        // A slot whose path did not fit at start is never listed.
        if (!AccountSlotKnown(slot) || !dataFile.FileExists(accountSlots[slot])) continue;
        // A file that cannot be opened has been reported by the opening and is not listed.
        if (!dataFile.OpenFileForReading(accountSlots[slot])) continue;
        // Whatever the file holds is listed under the name its bytes give; its kind is
        // checked only when it is opened as an account.
        dataFile.ReadACCOUNTDATA(candidate.header);
        CopyWholePath(candidate.path, sizeof candidate.path, accountSlots[slot]);
        CopyText(candidate.fileName, kAccountFileNames[slot]);
        dataFile.CloseFile();
    }
    int listed = 0;
    for (int slot = 1; slot < kEntries; ++slot) {
        const Candidate& candidate = candidates[slot];
        if (candidate.path[0] == '\0') continue;
        ++listed;
        candidate.header.AccountName(names[listed], sizeof names[listed]);
        CopyWholePath(paths[listed], sizeof paths[listed], candidate.path);
        CopyText(fileNames[listed], candidate.fileName);
    }
    count = listed;
}

void AccountPicker::Show() {
    if (count == 0) {
        ShowInfo(appState.mainWindow, "There are no accounts to select. Create an account first.",
                 "No Accounts Found");
        return;
    }
    choice.count = count;
    result = 0;
    const int dialog = strcmp(caption, kOpenPickerCaption) == 0 ? OpenAccountDialog : DeleteAccountDialog;
    const int ended = ShowDialog(appState.mainWindow, dialog, AccountPickerProc, reinterpret_cast<LPARAM>(&choice));
    result = ended == 1 ? kPicked : kCancelled;
    selected = choice.selected;
}

void AccountPicker::GetSelection(char* path) {
    const bool listed = selected >= 1 && selected <= count;
    CopyWholePath(path, kPathRecordSize, listed ? paths[selected] : "");
    CopyText(selectedAccountName, listed ? names[selected] : "");
    CopyText(selectedFileName, listed ? fileNames[selected] : "");
}

namespace {

// The pick's path into target; false when nothing was picked.
bool Pick(const char* caption, char* target) {
    AccountPicker picker(caption);
    picker.Refresh();
    picker.Show();
    if (picker.result != AccountPicker::kPicked) return false;
    char path[kPathRecordSize];
    picker.GetSelection(path);
    if (path[0] == '\0') return false;
    return CopyWholePath(target, kPathRecordSize, path);
}

}  // namespace

bool PickAccountToOpen() {
    if (Pick(kOpenPickerCaption, appState.accountPath)) return true;
    appState.accountPath[0] = '\0';
    return false;
}

bool PickAccountToDelete() { return Pick(kDeletePickerCaption, appState.pendingPath); }

int CheckDisk() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*.*", &found);
    if (search == INVALID_HANDLE_VALUE) {
        ShowInfo(appState.mainWindow, "The disk is not ready.", "Disk Error");
        return -1;
    }
    FindClose(search);
    return 0;
}

void DeleteAccount() {
    // A change that cannot be saved now is not left behind by a deletion either.
    if (!CommitOpenAccount()) return;
    if (!PickAccountToDelete()) return;
    if (strcmp(appState.pendingPath, appState.accountPath) == 0) {
        ShowInfo(appState.mainWindow,
                 "The account you are trying to delete is the one you are using.\nOpen or create another account if "
                 "you want to delete this account.",
                 "Delete Account");
        return;
    }
    AccountChoice verify;
    verify.names = selectedAccountName;
    verify.paths = appState.pendingPath;
    verify.fileNames = selectedFileName;
    // On OK the verification deletes the file, or says that it could not and stays open.
    ShowDialog(appState.mainWindow, DeleteVerifyDialog, DeleteVerifyProc, reinterpret_cast<LPARAM>(&verify));
}
