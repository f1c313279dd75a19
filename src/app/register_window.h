#pragma once
#include <windows.h>

#include "register/register_layout.h"

// The register panel in the main window: the window class, the main window with the
// register's child windows, and the painted frame and headings.

// The panel's fixed size, from which the layout values follow.
constexpr int kPanelWidth = 800;      // the window width the panel was drawn for
constexpr int kPanelHeight = 546;     // the framed panel, from the top of the client area
constexpr int kMinTrackBaseWidth = 790;

// Layout values, taken from the system metrics when the main window is created.
extern int contentWidth;    // kPanelWidth - 2 x the sizing-frame width
extern int contentLeft;     // 0 while restored; the panel centred on the screen otherwise
extern int minTrackWidth;
extern int minTrackHeight;

extern HBITMAP introBitmap;  // the start-up dialog's cover, loaded with the main window

// A painted label of the panel (left and right are added to contentLeft).
struct PanelLabel {
    const char* text;
    int left, right, top, bottom;
    UINT alignment;
};
constexpr int kPanelLabelCount = 9;
extern const PanelLabel kPanelLabels[kPanelLabelCount];

void ComputeLayoutValues();
void RegisterMainClass(HINSTANCE instance);
bool CreateMainWindow(HINSTANCE instance, int showCommand);
void PlaceChildWindows();
void DrawRegisterFrame(HDC dc);
void DrawRegisterLabels(HDC dc);
