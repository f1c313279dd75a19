#pragma once
#include <windows.h>

// What the dialogs draw with and stand over, handed to the dialog layer by the main
// window: it sets these when it is created and clears the bitmap when it is destroyed.
struct DialogLook {
    HWND owner = nullptr;           // the main window: dialogs are centred over it
    HBRUSH dialogBrush = nullptr;   // the white background of every dialog and label
    HBITMAP introBitmap = nullptr;  // the cover that the start-up dialog paints
};

extern DialogLook dialogLook;
