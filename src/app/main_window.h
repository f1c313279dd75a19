#pragma once
#include <windows.h>

// The main window procedure: the window's life cycle, the scroll bar, and the one
// dispatcher of menu and accelerator commands.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Rebuilds the register's view of the list after a change of view or date format.
void RefreshRegister();

extern bool firstPaint;       // cleared at the first paint of the main window
extern RECT keptWindowRect;   // the size the main window is held to
