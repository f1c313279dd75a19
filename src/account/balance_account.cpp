/*
 * Asks whether to reconcile, takes the statement balance as text from a dialog, refreshes the
 * totals and reports the outcome; a refusal or a cancelled dialog ends it early.
 */
#include "account/balance_account.h"

#include <cstdio>

#include "common/app_state.h"
#include "common/message_box.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "ledger/reconciliation.h"
#include "register/view_balances.h"

void BalanceAccount() {
    HWND owner = appState.mainWindow;
    if (ShowMessage(owner, kReconcileQuestion, kReconcileTitle, MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        ShowInfo(owner, kReconcileHelpHint, kReconcileTitle);
        return;
    }
    // Carries the starting text into the dialog and the user's entry back out, so it must outlive
    // the call.
    char statement[kStatementBalanceStorage];
    snprintf(statement, sizeof statement, "%s", kStatementBalanceStart);
    if (ShowDialog(owner, StatementBalanceDialog, StatementBalanceProc, reinterpret_cast<LPARAM>(&statement[0])) != 1)
        return;
    // The total of the marked entries as the list holds them now.
    RecalculateBalances();
    char outcome[160];
    // The marked total is not passed here, so the recalculation has to come first.
    BuildReconciliationText(StatementBalanceFromText(statement), appState.openingBalance, outcome, sizeof outcome);
    ShowInfo(owner, outcome, kReconcileTitle);
}
