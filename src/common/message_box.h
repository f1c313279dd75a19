#pragma once
#include <windows.h>

// Every message box of the program goes through here: one place that owns the look of
// the program's messages and that the tests answer.
int ShowMessage(HWND owner, const char* text, const char* title, UINT buttonsAndIcon);

// The common kinds: information with OK, and "Are you sure?" with Yes and No.
void ShowInfo(HWND owner, const char* text, const char* title);
bool AskAreYouSure(HWND owner, const char* title);
