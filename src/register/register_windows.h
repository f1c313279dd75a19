#pragma once
#include <windows.h>

#include "register/register_layout.h"

// The register's windows, made by the main window when it is created: the 135 edit
// cells, the scroll bar, and the main window's title that names the account shown.

extern HWND cellWindows[kCellWindowCount];  // indexed by control id - 1030
extern HWND scrollBar;
extern WNDPROC editClassProc;               // the "edit" class's own procedure

// "Brassleaf - [account name]" with true, "Brassleaf" with false.
void SetWindowTitle(bool showAccount);
// The scroll bar's range 0 .. shown - 1 (one position an entry the view shows) and its
// thumb at position.
void ShowScrollPosition(int shown, int position);
