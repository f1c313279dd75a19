/*
 * Answers the messages of the print range dialog and of the notice shown while a job runs. Both
 * keep the caller's struct as the dialog's parameter on opening and fetch it again on a later
 * command, so that struct must outlive the dialog. OK reads the fields into a local range and
 * copies it out only after the checks have passed. The notice hands back nothing but a flag, which
 * the print job polls.
 */
#include "print/print_dialogs.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/edit_limits.h"
#include "dialogs/dialog_common.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "ledger/program_ledger.h"
#include "register/date_error.h"

namespace {

// A range field holds no more than a typed date (a four-digit year included): a longer
// text could otherwise be cut into another valid date (12/31/20261 into 12/31/2026).
constexpr int kRangeFieldChars = static_cast<int>(kTypedDateSize) - 1;

// The state of both buttons and both fields is set together here, because plain radio buttons do
// not clear each other.
void ChooseRange(HWND dialog, bool range) {
    CheckDlgButton(dialog, kPrintAllId, range ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog, kPrintRangeId, range ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kRangeFromId), range);
    EnableWindow(GetDlgItem(dialog, kRangeToId), range);
}

INT_PTR OpenPrintRange(HWND dialog, PrintRangeChoice* choice) {
    KeepParameter(dialog, reinterpret_cast<LPARAM>(choice));
    CenterDialog(dialog, PrintRangeDialog, 0);
    for (int id : {kRangeFromId, kRangeToId}) {
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, kRangeFieldChars, 0);
        RefuseOverlongPastes(GetDlgItem(dialog, id));
    }
    SetDlgItemTextA(dialog, kRangeFromId, choice->fromText);
    SetDlgItemTextA(dialog, kRangeToId, choice->toText);
    ChooseRange(dialog, false);
    // No control of the dialog has a tab stop while the fields are disabled.
    SetFocus(GetDlgItem(dialog, IDOK));
    // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control itself.
    return FALSE;
}

void FocusField(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// Reads one range field into a stored date; on failure says why, owned by the dialog.
bool ReadRangeDate(HWND dialog, int id, int errorVariant, char* dateText) {
    char text[kTypedDateSize] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    if (dateConverter.ParseDate(text)) {
        // ParseDate leaves its result in the shared converter, so it is copied out before the To
        // field is parsed over it.
        std::snprintf(dateText, kDateTextSize, "%s", dateConverter.dateText);
        return true;
    }
    FocusField(dialog, id);
    ShowDateError(dialog, errorVariant);
    return false;
}

void ConfirmPrintRange(HWND dialog) {
    PrintRangeChoice* choice = Parameter<PrintRangeChoice>(dialog);
    PrintRange range;
    // Anything but a checked Range button counts as All, and the fields are then not read,
    // whatever they hold.
    range.all = IsDlgButtonChecked(dialog, kPrintRangeId) != BST_CHECKED;
    if (!range.all) {
        if (!ReadRangeDate(dialog, kRangeFromId, 2, range.fromDate)) return;
        if (!ReadRangeDate(dialog, kRangeToId, 3, range.toDate)) return;
        // Stored dates are YYYYMMDD text, so text order is date order: 20261231 sorts before
        // 20270101. Equal dates pass and give a range of one day.
        if (std::strcmp(range.fromDate, range.toDate) > 0) {
            FocusField(dialog, kRangeToId);
            ShowDateError(dialog, 3);
            return;
        }
    }
    choice->range = range;
    EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK PrintRangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenPrintRange(dialog, reinterpret_cast<PrintRangeChoice*>(lParam));
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kPrintAllId: ChooseRange(dialog, false); return TRUE;
                case kPrintRangeId:
                    // The fields must be enabled first, since a disabled one cannot take the
                    // focus.
                    ChooseRange(dialog, true);
                    FocusField(dialog, kRangeFromId);
                    return TRUE;
                case IDOK: ConfirmPrintRange(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, 2); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

INT_PTR CALLBACK PrintingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: {
            auto* state = reinterpret_cast<PrintingState*>(lParam);
            KeepParameter(dialog, lParam);
            CenterDialog(dialog, PrintingDialog, 0);
            SetDlgItemTextA(dialog, kPrintingNameId, state->documentName);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) != IDCANCEL) return FALSE;
            Parameter<PrintingState>(dialog)->cancelled = true;
            // The job may take a while to notice the flag; the greyed button shows that the press
            // was taken.
            EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
            return TRUE;
        default: return FALSE;
    }
}
