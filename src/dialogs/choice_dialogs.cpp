// The dialogs that only offer buttons: the start-up choice, the reminder that an
// account is needed, and the About box.
#include "dialogs/dialog_common.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"

namespace {

// Where the start-up dialog shows its pictures, in client pixels (they are not scaled).
constexpr RECT kCoverPlace = {24, 16, 24 + 291, 16 + 162};
constexpr RECT kNoticePlace = {10, 178, 10 + 320, 178 + 50};

void CopyBitmap(HDC target, HDC memory, HBITMAP bitmap, const RECT& place) {
    SelectObject(memory, bitmap);
    BitBlt(target, place.left, place.top, place.right - place.left, place.bottom - place.top, memory, 0, 0, SRCCOPY);
}

// The cover stays loaded for the whole run (the main window owns it); the notice is
// loaded for each paint and released again.
void PaintStartupPictures(HDC dc) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ original = GetCurrentObject(memory, OBJ_BITMAP);
    if (dialogLook.introBitmap) CopyBitmap(dc, memory, dialogLook.introBitmap, kCoverPlace);
    HBITMAP notice = LoadBitmapA(GetModuleHandleA(nullptr), "CopyRight");
    if (notice) CopyBitmap(dc, memory, notice, kNoticePlace);
    SelectObject(memory, original);
    DeleteDC(memory);
    if (notice) DeleteObject(notice);
}

void PaintStartupDialog(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    PaintStartupPictures(dc);
    EndPaint(dialog, &paint);
}

// Opening steps shared by the button dialogs.
INT_PTR OpenButtonDialog(HWND dialog, int number) {
    CenterDialog(dialog, number, 0);
    return TRUE;
}

}  // namespace

INT_PTR CALLBACK StartupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenButtonDialog(dialog, StartupDialog);
        // Left to the dialog manager afterwards as well (not handled).
        case WM_PAINT: PaintStartupDialog(dialog); return FALSE;
        // The same pictures into a given context, so the dialog can be printed or captured.
        case WM_PRINTCLIENT: PaintStartupPictures(reinterpret_cast<HDC>(wParam)); return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: EndDialog(dialog, 1); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

namespace {

// A dialog with an OK and a Cancel button and nothing to hand back: 1 for OK, 2 otherwise.
INT_PTR OkCancelDialog(HWND dialog, UINT message, WPARAM wParam, int dialogNumber) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenButtonDialog(dialog, dialogNumber);
        case WM_COMMAND: return EndOnOkOrCancel(dialog, wParam);
        default: return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK NoAccountProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return OkCancelDialog(dialog, message, wParam, NoAccountDialog);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return OkCancelDialog(dialog, message, wParam, AboutDialog);
}
