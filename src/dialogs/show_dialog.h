#pragma once
#include <windows.h>

// Builds a dialog of the table and runs it modally. Returns what the procedure passed
// to EndDialog; 0 when the template could not be made ("Insufficient memory." has been
// shown then); -1 when the system could not create the dialog. Every caller passes the
// main window as owner; the procedure receives parameter with WM_INITDIALOG.
int ShowDialog(HWND owner, int dialogNumber, DLGPROC procedure, LPARAM parameter);

// Moves an open dialog, keeping its size, so that it stands centred over the main
// window (offset pixels lower), even where that puts part of it off the screen. Then,
// for a dialog number of the table, gives every control of that dialog the program's
// dialog font, without redrawing.
void CenterDialog(HWND dialog, int dialogNumber, int offset);
