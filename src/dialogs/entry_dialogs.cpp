// The entry dialogs: account name, ending balance and statement date of a new account,
// and the statement balance of reconciliation. Each has one entry field (2120) whose
// text is checked on OK and handed back in the caller's storage.
#include "common/edit_limits.h"
#include "dialogs/dialog_common.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "ledger/amounts.h"
#include "ledger/program_ledger.h"
#include "register/date_error.h"

namespace {

// What sets one entry dialog apart from the others.
struct EntryDialog {
    int number;
    int maxChars;                 // the most the field holds and the storage receives
    int (*check)(char* storage);  // 0 accepts (the storage may be rewritten), 1 refuses
    void (*refuse)(HWND dialog);  // says what is expected
    void (*prepare)(HWND dialog); // further setup when the dialog opens, or null
};

int CheckAccountName(char* name) { return name[0] == '\0' ? 1 : 0; }

int CheckOpeningAmount(char* amount) {
    return CheckSignedAmountChars(amount) != 0 || CleanOpeningAmount(amount) != 0 ? 1 : 0;
}

int CheckStatementAmount(char* amount) {
    return CheckSignedAmountChars(amount) != 0 || CleanStatementAmount(amount) != 0 ? 1 : 0;
}

int CheckStatementDate(char* date) { return dateConverter.ParseDate(date) ? 0 : 1; }

void RefuseAccountName(HWND dialog) { RefuseEntry(dialog, "Account must have a name.", "Name Error"); }

void RefuseOpeningAmount(HWND dialog) {
    RefuseEntry(dialog, "Enter a valid amount in the following\nformat 000,000.00.", "Amount Error");
}

void RefuseStatementAmount(HWND dialog) {
    RefuseEntry(dialog, "Enter a valid amount in the following\nformat 0,000,000.00.", "Amount Error");
}

void RefuseStatementDate(HWND dialog) {
    SetFocus(GetDlgItem(dialog, kEntryFieldId));
    ShowDateError(dialog, 1);
}

constexpr int Chars(std::size_t storage) { return static_cast<int>(storage) - 1; }

const EntryDialog accountName = {AccountNameDialog, Chars(kAccountNameStorage), CheckAccountName,
                                 RefuseAccountName, nullptr};
const EntryDialog endingBalance = {EndingBalanceDialog, Chars(kEndingBalanceStorage), CheckOpeningAmount,
                                   RefuseOpeningAmount, nullptr};
const EntryDialog statementBalance = {StatementBalanceDialog, Chars(kStatementBalanceStorage),
                                      CheckStatementAmount, RefuseStatementAmount, nullptr};
const EntryDialog statementDate = {StatementDateDialog, Chars(kStatementDateStorage), CheckStatementDate,
                                   RefuseStatementDate, FillStatementDateHints};

// The field takes no more than the storage receives, so the text that is checked is
// always the text the user sees (a longer one would be cut and then read as another
// amount or date: 12/31/20261 as 12/31/2026); a paste that does not fit is refused whole.
INT_PTR OpenEntry(HWND dialog, const EntryDialog& entry, char* storage) {
    KeepParameter(dialog, reinterpret_cast<LPARAM>(storage));
    CenterDialog(dialog, entry.number, 0);
    SendDlgItemMessageA(dialog, kEntryFieldId, EM_LIMITTEXT, entry.maxChars, 0);
    RefuseOverlongPastes(GetDlgItem(dialog, kEntryFieldId));
    SetDlgItemTextA(dialog, kEntryFieldId, storage);
    if (entry.prepare) entry.prepare(dialog);
    return TRUE;
}

void ConfirmEntry(HWND dialog, const EntryDialog& entry) {
    char* storage = Parameter<char>(dialog);
    GetDlgItemTextA(dialog, kEntryFieldId, storage, entry.maxChars + 1);
    if (entry.check(storage) == 0) EndDialog(dialog, 1);
    else entry.refuse(dialog);
}

INT_PTR EntryProc(const EntryDialog& entry, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenEntry(dialog, entry, reinterpret_cast<char*>(lParam));
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: ConfirmEntry(dialog, entry); return TRUE;
                case IDCANCEL: EndDialog(dialog, 2); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

void FillStatementDateHints(HWND dialog) {
    char text[128];
    StatementDateFormatHint(dateConverter, text, sizeof text);
    SetDlgItemTextA(dialog, kDateHintPatternId, text);
    StatementDateExampleHint(dateConverter, text, sizeof text);
    SetDlgItemTextA(dialog, kDateHintExampleId, text);
}

INT_PTR CALLBACK AccountNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return EntryProc(accountName, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK EndingBalanceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return EntryProc(endingBalance, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK StatementBalanceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return EntryProc(statementBalance, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK StatementDateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return EntryProc(statementDate, dialog, message, wParam, lParam);
}
