/*
 * Runs the program's modal dialogs from templates built in memory, and places an open dialog over
 * the main window in the program's font.
 */
#include "dialogs/show_dialog.h"

#include "common/fonts.h"
#include "common/message_box.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_table.h"
#include "dialogs/dialog_template.h"

int ShowDialog(HWND owner, int dialogNumber, DLGPROC procedure, LPARAM parameter) {
    HGLOBAL dialogTemplate = BuildDialogTemplate(dialogNumber);
    if (!dialogTemplate) {
        ShowMessage(owner, "Insufficient memory.", "Brass Leaf", MB_OK);
        return 0;
    }
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                                   static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner, procedure,
                                                   parameter);
    // The call above returns only once the dialog has ended, or could not be created, so nothing
    // needs the template any more.
    GlobalFree(dialogTemplate);
    return static_cast<int>(result);
}

void CenterDialog(HWND dialog, int dialogNumber, int offset) {
    RECT main{};
    RECT own{};
    GetWindowRect(dialogLook.owner, &main);
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // A main window from 100 to 900 and a dialog 300 wide give 100 + (800 - 300) / 2 = 350.
    const int left = main.left + (main.right - main.left - width) / 2;
    const int top = main.top + (main.bottom - main.top - height) / 2 + offset;
    MoveWindow(dialog, left, top, width, height, FALSE);
    // A negative number means a dialog outside the table, which is only moved.
    if (dialogNumber < 0) return;
    const DialogControlSpec* control = DialogControls(dialogNumber);
    // The table ends at the entry whose windowClass is null.
    for (; control && control->windowClass; ++control)
        SendDlgItemMessageA(dialog, control->id, WM_SETFONT, reinterpret_cast<WPARAM>(fontSet.dialogFont), FALSE);
}
