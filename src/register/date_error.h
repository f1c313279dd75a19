#pragma once
#include <windows.h>

// Shows the date error message for the format in use, owned by owner ("Incorrect Date
// Format", information icon, OK). Variant 0: a register row's date, 1: the statement
// date of a new account, 2 and 3: the "Range From" and "Range To" dates of printing.
// Any other variant shows nothing.
void ShowDateError(HWND owner, int variant);
