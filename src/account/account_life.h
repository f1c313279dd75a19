#pragma once
// The life of the open account: one is made from the user's last bank statement or opened
// from its file, written back as the register commits changes, and closed when another
// one takes its place. The start-up loop does not let the user past the first screen
// without an open account.
#include "storage/format/account_data.h"

// Asks for the name, ending balance and date of the last statement and makes the new
// account in the first free slot, its file holding the header and the "OPENING BALANCE"
// entry. The open account is committed and saved first; where that fails nothing changes.
// Any Cancel, and a full set of slots, go back to the account that was open before.
void CreateAccount(ACCOUNTDATA& header);

// Opens the account named by appState.pendingPath: "new" opens nothing, an empty path lets
// the user pick one (after committing and closing the open account), any other path is
// opened. A file that cannot be read leaves no account open.
void OpenAccount();

// The start-up loop, run once at the main window's first paint: it ends with an account
// open, or with the program closing because the user chose to quit.
void PromptForAccount();


// True, with appState.accountPath set to it, for the first slot for new accounts (in
// table order) whose file does not exist; false when every such slot is taken.
bool FindFreeAccountSlot();
// The number of account slots whose file (or a folder of that name) exists.
int CountAccountFiles();

// The register, the window title, the list and the account state let go of the open
// account; its file is not touched.
void CloseOpenAccount();

// The commit step before another account is made, opened or deleted: when the open account
// has changes, the register stores its rows and the account is saved. False when the
// register refused a row or the save failed (both have been shown); the account then stays
// open and modified.
bool CommitOpenAccount();

inline constexpr const char kNewAccountMarker[] = "new";
inline constexpr const char kCreateAccountTitle[] = "Create New Account";
inline constexpr const char kAllSlotsTakenText[] =
    "All account files are in use. Delete an account before you create another one.";
inline constexpr const char kOutstandingEntriesText[] =
    "You will now need to enter any outstanding transactions that are not shown on your last statement for this "
    "checking account.";
