#pragma once
#include <windows.h>

#include "register/register_grid.h"

// The register panel: the main window, its 135 edit cells and scroll bar, the painted
// frame and headings, and the window title and scroll-bar upkeep.

// Layout values, taken from the system metrics when the main window is created.
extern int contentWidth;    // 800 - 2 x the sizing-frame width
extern int contentLeft;     // 0 while restored; the panel centred on the screen otherwise
extern int minTrackWidth;
extern int minTrackHeight;

extern HWND cellWindows[kCellWindowCount];  // indexed by control id - 1030
extern HWND scrollBar;
extern WNDPROC editClassProc;               // the "edit" class's own procedure
extern HBITMAP introBitmap;

// One child window of the panel: x is added to contentLeft; a cell's y to 24 x its row.
struct ChildPlace {
    int x, y, width, height;
    DWORD style;  // beyond the common bits
};
extern const ChildPlace kCellPlaces[kColumnCount];
extern const ChildPlace kOpeningBalancePlace;
extern const ChildPlace kEndingBalancePlace;
extern const ChildPlace kScrollBarPlace;
constexpr DWORD kCommonCellStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr int kRowPitch = 24;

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
void SetWindowTitle(bool showAccount);
void UpdateScrollRange();
void SyncScrollPos();
