// The account list dialogs (open and delete) and the verification before a deletion.
#include <cstdio>

#include "common/app_state.h"
#include "common/message_box.h"
#include "dialogs/account_choice.h"
#include "dialogs/dialog_common.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"

namespace {

// The entries lie end to end in one block: with a size of 89, index 2 starts 178 bytes after the
// first. A null block gives null rather than an offset from null.
const char* EntryAt(const char* first, int size, int index) {
    return first ? first + static_cast<std::ptrdiff_t>(size) * index : nullptr;
}

// The parameter is stored first, because SelectionChanged needs it long after WM_INITDIALOG has
// returned.
INT_PTR OpenPicker(HWND dialog, AccountChoice* choice) {
    KeepParameter(dialog, reinterpret_cast<LPARAM>(choice));
    // Both list dialogs have the same controls; the table's entry 1 names them.
    CenterDialog(dialog, OpenAccountDialog, 0);
    HWND list = GetDlgItem(dialog, kAccountListId);
    // The list box style has no LBS_SORT, so row i stays entry i; SelectionChanged relies on that.
    for (int i = 0; i < choice->count; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EntryAt(choice->names, choice->nameSize, i)));
    SetDlgItemTextA(dialog, kFileNameId, choice->fileNames);
    // LB_SETCURSEL sends no LBN_SELCHANGE, which is why the first file name and `selected` are set
    // by hand here.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    choice->selected = 1;
    return TRUE;
}

void SelectionChanged(HWND dialog, AccountChoice* choice) {
    const LRESULT index = SendDlgItemMessageA(dialog, kAccountListId, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 when no row is selected; the earlier choice then stands.
    if (index < 0 || index >= choice->count) return;
    // Row 2 becomes choice 3, while the file name is still fetched with the row number, 512 bytes
    // in.
    choice->selected = static_cast<int>(index) + 1;
    SetDlgItemTextA(dialog, kFileNameId, EntryAt(choice->fileNames, choice->fileNameSize, static_cast<int>(index)));
}

INT_PTR PickerCommand(HWND dialog, int id, int notification) {
    switch (id) {
        case kAccountListId: {
            // Null until WM_INITDIALOG has stored it, hence the test before use.
            AccountChoice* choice = Parameter<AccountChoice>(dialog);
            if (notification == LBN_SELCHANGE && choice) SelectionChanged(dialog, choice);
            else if (notification == LBN_DBLCLK) EndDialog(dialog, 1);
            return TRUE;
        }
        // OK reads nothing from the list, since `selected` has followed every change of selection.
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        default: return FALSE;
    }
}

// A deletion that fails leaves the account listed; the user is told so rather than
// left to believe it is gone.
void DeleteChosenAccount(HWND dialog) {
    // The path comes from appState, not from the dialog's parameter, so pendingPath must name the
    // account before the dialog opens.
    if (DeleteFileA(appState.pendingPath)) {
        EndDialog(dialog, 1);
        return;
    }
    // The fixed words take 26 characters, so even a path of 771 fits with its 0 byte.
    char text[sizeof appState.pendingPath + 40];
    snprintf(text, sizeof text, "Unable to delete account %s.", appState.pendingPath);
    ShowInfo(dialog, text, "File Error");
}

}  // namespace

INT_PTR CALLBACK AccountPickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Colour queries are answered with the brush as the direct return value, not with TRUE or
    // FALSE, so they are handled ahead of the switch.
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenPicker(dialog, reinterpret_cast<AccountChoice*>(lParam));
        case WM_COMMAND: return PickerCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        default: return FALSE;
    }
}

INT_PTR CALLBACK DeleteVerifyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: {
            const AccountChoice* choice = reinterpret_cast<const AccountChoice*>(lParam);
            CenterDialog(dialog, DeleteVerifyDialog, 0);
            // In this dialog kAccountListId is a plain label, so the name is set as its text.
            SetDlgItemTextA(dialog, kAccountListId, choice->names);
            SetDlgItemTextA(dialog, kFileNameId, choice->fileNames);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: DeleteChosenAccount(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, 2); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}
