#include "account/account_life.h"

#include <cstdio>
#include <cstring>

#include "account/account_picker.h"
#include "common/app_state.h"
#include "common/message_box.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "ledger/program_ledger.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "register/row_checks.h"
#include "register/view_balances.h"
#include "resources/resource_ids.h"
#include "storage/data_file.h"
#include "storage/folders.h"

namespace {

// Every path of the account's life is a whole path record; one that does not fit is
// refused, never cut (a cut path names another file).
bool CopyPath(char* out, const char* path) { return CopyWholePath(out, kPathRecordSize, path); }

bool IsNewMarker(const char* path) { return strcmp(path, kNewAccountMarker) == 0; }

// Every account opens, and every new one is shown, in the Current view.
void ChooseCurrentView() {
    HMENU menu = GetMenu(appState.mainWindow);
    CheckMenuItem(menu, IDM_VIEW_ALL, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, IDM_VIEW_CURRENT, MF_BYCOMMAND | MF_CHECKED);
    appState.viewMode = ViewCurrent;
    appState.viewMenuId = IDM_VIEW_CURRENT;
}

// Reads appState.accountPath into the list and shows it; a file that cannot be read has
// been reported and leaves no account open (the path stays, as the one that failed).
void LoadAccount() {
    if (dataFile.ReadAccountFile(appState.accountPath, accountData, transactionList) != AccountRead) return;
    ChooseCurrentView();
    ShowBalanceError(appState.mainWindow, RecalculateBalances(), true);
    appState.topIndex = RegisterGrid::TopIndexForLastEntries(appState.transactionCount);
    SetWindowTitle(true);
    appState.accountOpen = 1;
    appState.accountModified = false;
    registerGrid.ShowLoadedAccount();
}

// Back to the account that was open before a creation that did not happen.
void GoBackTo(const char* previousPath) {
    transactionList.Clear();
    SetWindowTitle(false);
    CopyPath(appState.accountPath, previousPath);
    CopyPath(appState.pendingPath, previousPath);
    OpenAccount();
}

// The three creation dialogs, filling header; false on any Cancel.
bool AskForStatement(ACCOUNTDATA& header) {
    HWND owner = appState.mainWindow;
    char name[kAccountNameStorage] = {};
    if (ShowDialog(owner, AccountNameDialog, AccountNameProc, reinterpret_cast<LPARAM>(name)) != 1) return false;
    header.SetAccountName(name);

    char balance[kEndingBalanceStorage];
    snprintf(balance, sizeof balance, "%s", "0.00");
    if (ShowDialog(owner, EndingBalanceDialog, EndingBalanceProc, reinterpret_cast<LPARAM>(balance)) != 1) return false;
    header.SetStatementBalance(AmountFromText(balance));

    char today[kDateTextSize];
    dateConverter.TodayText(today, sizeof today);
    char date[kStatementDateStorage];
    dateConverter.DisplayDate(today, date, sizeof date);
    if (ShowDialog(owner, StatementDateDialog, StatementDateProc, reinterpret_cast<LPARAM>(date)) != 1) return false;
    // The dialog has left the parsed date in the converter.
    header.SetStatementDate(dateConverter.dateText);
    header.SetStatementYear(static_cast<uint16_t>(dateConverter.year));
    header.SetStatementDayOfYear(static_cast<uint16_t>(dateConverter.dayOfYear));
    return true;
}

// The new account's first entry: the statement it was made from, already reconciled.
bool AppendOpeningEntry(const ACCOUNTDATA& header) {
    TransactionNode* node = transactionList.Append();
    if (!node) return false;
    TransactionRecord& record = *node->record;
    record.SetMark(TransactionRecord::kReconciledMark);
    char date[ACCOUNTDATA::kStatementDateSize];
    header.StatementDate(date, sizeof date);
    record.SetDate(date, header.StatementYear(), header.StatementDayOfYear());
    record.SetDescription("OPENING BALANCE");
    const double balance = header.StatementBalance();
    if (balance > 0) record.SetDeposit(balance);
    else if (balance < 0) record.SetPayment(-balance);
    return true;
}

// Makes the new account's file at appState.accountPath, moving on to the next free slot
// when a file has appeared at the chosen one. AccountSlotTaken: no slot is left.
int MakeNewAccountFile(const ACCOUNTDATA& header) {
    for (int attempt = 0; attempt < kAccountSlotCount; ++attempt) {
        const int made = dataFile.CreateAccountFile(appState.accountPath, header, transactionList);
        if (made != AccountSlotTaken || !FindFreeAccountSlot()) return made;
    }
    return AccountSlotTaken;
}

}  // namespace

bool FindFreeAccountSlot() {
    for (int slot = 0; slot < kSampleSlot; ++slot) {
        if (!AccountSlotKnown(slot) || dataFile.FileExists(accountSlots[slot])) continue;
        CopyPath(appState.accountPath, accountSlots[slot]);
        return true;
    }
    return false;
}

int CountAccountFiles() {
    int count = 0;
    for (int slot = 0; slot < kAccountSlotCount; ++slot)
        if (AccountSlotKnown(slot) && dataFile.FileExists(accountSlots[slot])) ++count;
    return count;
}

void CloseOpenAccount() {
    appState.transactionCount = 0;
    // The register forgets its entries before the list releases them.
    registerGrid.EmptyRegister();
    SetWindowTitle(false);
    transactionList.Clear();
    appState.accountOpen = 0;
    appState.accountModified = false;
}

bool CommitOpenAccount() {
    if (!appState.accountModified) return true;
    // Cells typed into while no account is open hold nothing that could be saved.
    if (!appState.accountOpen) {
        appState.accountModified = false;
        return true;
    }
    return registerGrid.CommitAllRows() && registerGrid.SaveOpenAccount();
}

void CreateAccount(ACCOUNTDATA& header) {
    char previousPath[kPathRecordSize];
    CopyPath(previousPath, appState.accountPath);
    CopyPath(appState.pendingPath, previousPath);
    if (!CommitOpenAccount()) return;
    CloseOpenAccount();
    appState.accountPath[0] = '\0';
    if (!FindFreeAccountSlot()) {
        ShowInfo(appState.mainWindow, kAllSlotsTakenText, kCreateAccountTitle);
        GoBackTo(previousPath);
        return;
    }
    if (!AskForStatement(header)) {
        GoBackTo(previousPath);
        return;
    }
    SetWindowTitle(true);
    header.SetFileType();
    if (!AppendOpeningEntry(header)) {
        ShowInfo(appState.mainWindow, "Insufficient memory.", kCreateAccountTitle);
        GoBackTo(previousPath);
        return;
    }
    // The header and the opening entry go into the file together, or not at all.
    const int made = MakeNewAccountFile(header);
    if (made == AccountSlotTaken) {
        ShowInfo(appState.mainWindow, kAllSlotsTakenText, kCreateAccountTitle);
        GoBackTo(previousPath);
        return;
    }
    appState.accountOpen = 1;
    // A file that could not be made leaves the account in memory, unsaved: the next
    // commit tries again, and the end of the program asks before losing it.
    appState.accountModified = made != AccountFileMade;
    ShowInfo(appState.mainWindow, kOutstandingEntriesText, kCreateAccountTitle);
    appState.viewMode = ViewAll;
    appState.topIndex = 0;
    transactionList.Locate(0, ViewAll);
    ShowBalanceError(appState.mainWindow, RecalculateBalances(), true);
    ChooseCurrentView();
    appState.topIndex = 0;
    registerGrid.ShowLoadedAccount();
}

void OpenAccount() {
    if (IsNewMarker(appState.pendingPath)) return;
    if (appState.pendingPath[0] != '\0') {
        char path[kPathRecordSize];
        if (!CopyPath(path, appState.pendingPath)) {
            ShowAccountOpenFailure(appState.pendingPath);
            return;
        }
        CopyPath(appState.accountPath, path);
        LoadAccount();
        return;
    }
    if (!CommitOpenAccount()) return;
    CopyPath(appState.pendingPath, appState.accountPath);
    CloseOpenAccount();
    appState.accountPath[0] = '\0';
    if (CheckDisk() != 0) return;
    if (!PickAccountToOpen()) {
        CopyPath(appState.accountPath, appState.pendingPath);
        // Nothing to go back to ("new", or empty after a disk error): no account is open.
        if (IsNewMarker(appState.accountPath) || appState.accountPath[0] == '\0') return;
    }
    LoadAccount();
}

void PromptForAccount() {
    if (appState.accountOpen == 1) return;
    CopyPath(appState.accountPath, kNewAccountMarker);
    HWND window = appState.mainWindow;
    for (bool firstRound = true;; firstRound = false) {
        // The program may be closing while a dialog of the loop is open.
        if (!IsWindow(window)) return;
        const int files = CountAccountFiles();
        bool create = files == 0;
        // Only the first round goes straight to the list: afterwards the user may also
        // choose to create an account, for example when no listed file could be opened.
        if (!create && !(files >= 2 && firstRound))
            create = ShowDialog(window, StartupDialog, StartupProc, 0) != 1;
        if (create) {
            CopyPath(appState.accountPath, kNewAccountMarker);
            CreateAccount(accountData);
        } else {
            appState.pendingPath[0] = '\0';
            OpenAccount();
        }
        if (appState.accountOpen == 1 || !IsWindow(window)) return;
        const int insist = ShowDialog(window, NoAccountDialog, NoAccountProc, 0);
        if (insist == 1) continue;
        // A reminder that cannot even be shown ends the program rather than loop.
        if (insist <= 0 || AskAreYouSure(window, "Quit")) {
            SendMessageA(window, WM_COMMAND, IDM_CLOSE_PROGRAM, 0);
            return;
        }
    }
}
