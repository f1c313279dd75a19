#pragma once
#include <windows.h>

// The window procedure of all 135 cells; hands on what it does not keep to the edit
// control's own procedure.
LRESULT CALLBACK CellEditProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam);
