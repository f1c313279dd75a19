/*
 * Shows the program's message boxes, with the two common kinds built on ShowMessage.
 */
#include "common/message_box.h"

int ShowMessage(HWND owner, const char* text, const char* title, UINT buttonsAndIcon) {
    return MessageBoxA(owner, text, title, buttonsAndIcon);
}

void ShowInfo(HWND owner, const char* text, const char* title) {
    ShowMessage(owner, text, title, MB_OK | MB_ICONINFORMATION);
}

// Anything but Yes counts as no, even a box that could not open (0).
bool AskAreYouSure(HWND owner, const char* title) {
    return ShowMessage(owner, "Are you sure?", title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
