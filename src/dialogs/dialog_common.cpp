/*
 * Holds the drawing data shared by the dialogs and the small steps their procedures have in
 * common.
 */
#include "dialogs/dialog_common.h"

#include "common/message_box.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_table.h"

DialogLook dialogLook;

INT_PTR DialogBackground() { return reinterpret_cast<INT_PTR>(dialogLook.dialogBrush); }

void KeepParameter(HWND dialog, LPARAM parameter) { SetWindowLongPtrA(dialog, DWLP_USER, parameter); }

void RefuseEntry(HWND dialog, const char* text, const char* title) {
    // The focus moves before the box opens, so the dialog returns to this field when the box
    // closes.
    SetFocus(GetDlgItem(dialog, kEntryFieldId));
    ShowInfo(dialog, text, title);
}

INT_PTR EndOnOkOrCancel(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        default: return FALSE;
    }
}
