// The program's save, in a process of its own that the kill test ends at any moment:
// it makes the account of 100,000 entries in the program's list, edits one entry and
// saves through SaveAccount to the path it is given. It signals the event named
// "<prefix>.saving" just before the save and "<prefix>.saved" after a save that
// succeeded. Exit code 0 when saved, 1 when the save failed, 2 on a wrong start.
#include <windows.h>

#include <cstdio>

#include "common/app_state.h"
#include "kill_test_account.h"
#include "ledger/program_ledger.h"
#include "storage/format/account_data.h"
#include "storage/save_account.h"

bool loggingEnabled = false;

namespace {

HANDLE OpenNamedEvent(const char* prefix, const char* suffix) {
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%s.%s", prefix, suffix);
    return OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int written = snprintf(appState.accountPath, sizeof appState.accountPath, "%s", argv[1]);
    if (written <= 0 || static_cast<size_t>(written) >= sizeof appState.accountPath) return 2;
    HANDLE saving = OpenNamedEvent(argv[2], "saving");
    HANDLE saved = OpenNamedEvent(argv[2], "saved");
    if (!saving || !saved) return 2;
    if (!kill_test::MakeAccount(transactionList, accountData)) return 2;
    TransactionNode* edited = kill_test::Edit(transactionList);
    if (!edited) return 2;
    appState.accountOpen = 1;
    appState.accountModified = true;
    appState.viewMode = ViewCurrent;
    SetEvent(saving);
    if (!SaveAccount(edited)) return 1;
    SetEvent(saved);
    return 0;
}
