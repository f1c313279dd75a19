#pragma once
#include <windows.h>

// Steps that every dialog procedure of the program shares.

// The white background of the dialogs and their labels, answered to WM_CTLCOLORDLG and
// WM_CTLCOLORSTATIC.
INT_PTR DialogBackground();
inline bool IsBackgroundQuery(UINT message) { return message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC; }

// The caller's parameter, kept with the dialog while it is open.
void KeepParameter(HWND dialog, LPARAM parameter);
template <typename T>
T* Parameter(HWND dialog) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Puts the focus back into the entry field and shows why its text was refused; the
// message belongs to the dialog, which stays open.
void RefuseEntry(HWND dialog, const char* text, const char* title);

// The command of a dialog whose OK ends it with 1 and whose Cancel ends it with 2: TRUE
// for those two, FALSE (not handled) for any other.
INT_PTR EndOnOkOrCancel(HWND dialog, WPARAM wParam);
