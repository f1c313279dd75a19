#pragma once
#include <windows.h>

// The program's edit controls take exactly what their fields store (EM_LIMITTEXT): a key
// beyond that is refused by the control itself. A paste beyond it would be cut to the
// limit by the control and shown as a text nobody chose ("12/31/20261" as 12/31/2026, a
// valid date), so every field of the program refuses such a paste whole, with a beep.

// Whether the clipboard's text, as a one-line edit control pastes it (up to its first
// line break), fits into the control in place of its selection.
bool PasteFits(HWND edit);

// Gives a dialog's entry field the whole-paste rule (the control keeps its own procedure
// for everything else). Called once, when the dialog opens.
void RefuseOverlongPastes(HWND edit);
