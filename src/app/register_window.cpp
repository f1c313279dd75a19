#include "app/register_window.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/fonts.h"
#include "app/log.h"
#include "app/main_window.h"
#include "app/options.h"
#include "register/cell_edit_proc.h"
#include "storage/format/account_data.h"

int contentWidth = 0;
int contentLeft = 0;
int minTrackWidth = 0;
int minTrackHeight = 0;

HWND cellWindows[kCellWindowCount];
HWND scrollBar = nullptr;
WNDPROC editClassProc = nullptr;
HBITMAP introBitmap = nullptr;

const ChildPlace kCellPlaces[kColumnCount] = {
    {3, 27, 22, 22, ES_CENTER | ES_UPPERCASE},  // reconciled mark
    {24, 27, 67, 22, 0},                        // date
    {90, 27, 39, 22, ES_RIGHT},                 // check number
    {128, 27, 385, 22, 0},                      // description
    {512, 27, 81, 22, ES_RIGHT},                // payment
    {592, 27, 81, 22, ES_RIGHT},                // deposit
    {672, 27, 91, 22, ES_RIGHT},                // running balance
};
const ChildPlace kOpeningBalancePlace = {125, 507, 92, 20, ES_RIGHT};
const ChildPlace kEndingBalancePlace = {550, 507, 92, 20, ES_RIGHT};
const ChildPlace kScrollBarPlace = {764, 27, 23, 457, SBS_VERT};

const PanelLabel kPanelLabels[kPanelLabelCount] = {
    {" R", 0, 21, 3, 27, DT_CENTER},
    {"Date", 21, 87, 3, 27, DT_CENTER},
    {"Num", 87, 125, 3, 27, DT_CENTER},
    {"Transaction Description", 125, 509, 3, 27, DT_CENTER},
    {"Payment", 509, 589, 3, 27, DT_CENTER},
    {"Deposit", 589, 669, 3, 27, DT_CENTER},
    {"Balance", 669, 759, 3, 27, DT_CENTER},
    {"Opening Balance ", 17, 122, 505, 529, DT_RIGHT},
    {"Ending Balance  ", 400, 547, 505, 529, DT_RIGHT},
};

namespace {

HINSTANCE programInstance = nullptr;

// Where a child window of the panel stands: its cell index (0..134) or the scroll bar (-1).
ChildPlace PlaceOf(int cellIndex) {
    if (cellIndex == -1) return kScrollBarPlace;
    if (cellIndex == kOpeningBalanceCell) return kOpeningBalancePlace;
    if (cellIndex == kEndingBalanceCell) return kEndingBalancePlace;
    ChildPlace place = kCellPlaces[cellIndex % kColumnCount];
    place.y += kRowPitch * (cellIndex / kColumnCount);
    return place;
}

HWND CreateCell(int cellIndex) {
    const ChildPlace place = PlaceOf(cellIndex);
    return CreateWindowExA(0, "edit", nullptr, kCommonCellStyle | place.style, contentLeft + place.x, place.y,
                           place.width, place.height, appState.mainWindow,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstCellId + cellIndex)), programInstance,
                           nullptr);
}

void CreateChildWindows() {
    for (int index = 0; index < kCellWindowCount; ++index) cellWindows[index] = CreateCell(index);
    const ChildPlace bar = kScrollBarPlace;
    scrollBar = CreateWindowExA(0, "scrollbar", nullptr, WS_CHILD | WS_VISIBLE | bar.style, contentLeft + bar.x, bar.y,
                                bar.width, bar.height, appState.mainWindow,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), programInstance, nullptr);
    SetScrollRange(scrollBar, SB_CTL, 0, 0, FALSE);
    SetScrollPos(scrollBar, SB_CTL, 0, TRUE);
}

void InstallCellProcedure() {
    editClassProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(cellWindows[0], GWLP_WNDPROC));
    for (HWND cell : cellWindows) SetWindowLongPtrA(cell, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CellEditProc));
}

void DrawPolyline(HDC dc, HPEN pen, const POINT* points, int count) {
    SelectObject(dc, pen);
    Polyline(dc, points, count);
}

}  // namespace

void ComputeLayoutValues() {
    contentWidth = 800 - 2 * GetSystemMetrics(SM_CXFRAME);
    contentLeft = (GetSystemMetrics(SM_CXSCREEN) - contentWidth) / 2;
    // The vertical frame metric on purpose: the panel's minimum width has always used it.
    minTrackWidth = 790 + 2 * GetSystemMetrics(SM_CYFRAME);
    minTrackHeight = 546 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME);
}

void RegisterMainClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "CheckIcon");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszMenuName = "CheckMenu";
    windowClass.lpszClassName = "CheckClass";
    RegisterClassA(&windowClass);
}

bool CreateMainWindow(HINSTANCE instance, int showCommand) {
    programInstance = instance;
    ComputeLayoutValues();
    LogMessage("CreateWindow 1");
    const OptionsRecord& options = optionsInit.options;
    HWND window = CreateWindowExA(0, "CheckClass", "Brassleaf", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, options.WindowLeft,
                                  options.WindowTop, options.WindowWidth, options.WindowHeight, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return false;
    appState.mainWindow = window;
    LogMessage("CreateWindow 2");
    CreateChildWindows();
    InstallCellProcedure();
    // Created maximized: 1 shows it restored to the saved rectangle, 3 maximized.
    ShowWindow(window, options.StartShow);
    optionsInit.SetShowState(showCommand);
    introBitmap = LoadBitmapA(instance, "IntroScr");
    return true;
}

void PlaceChildWindows() {
    for (int index = 0; index < kCellWindowCount; ++index) {
        const ChildPlace place = PlaceOf(index);
        MoveWindow(cellWindows[index], contentLeft + place.x, place.y, place.width, place.height, TRUE);
    }
    const ChildPlace bar = kScrollBarPlace;
    MoveWindow(scrollBar, contentLeft + bar.x, bar.y, bar.width, bar.height, TRUE);
}

void DrawRegisterFrame(HDC dc) {
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN lightGray = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    HPEN darkGray = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ previousPen = GetCurrentObject(dc, OBJ_PEN);
    const int X = contentLeft, W = contentWidth;

    const POINT outer[] = {{X, 546}, {X, 0}, {X + W, 0}, {X + W, 546}, {X, 546}};
    const POINT innerLight[] = {{X + 1, 545}, {X + 1, 1}, {X + W - 1, 1}};
    const POINT innerDark[] = {{X + W - 1, 1}, {X + W - 1, 545}, {X + 1, 545}};
    const POINT bevelLight[] = {{X + 2, 544}, {X + 2, 2}, {X + W - 2, 2}};
    const POINT bevelDark[] = {{X + W - 2, 2}, {X + W - 2, 544}, {X + 2, 544}};
    const POINT balanceRule[] = {{X + 3, 484}, {X + W - 3, 484}};
    const POINT headingRule[] = {{X + 3, 26}, {X + W - 3, 26}};
    DrawPolyline(dc, black, outer, 5);
    DrawPolyline(dc, lightGray, innerLight, 3);
    DrawPolyline(dc, black, innerDark, 3);
    DrawPolyline(dc, white, bevelLight, 3);
    DrawPolyline(dc, darkGray, bevelDark, 3);
    DrawPolyline(dc, darkGray, balanceRule, 2);
    DrawPolyline(dc, darkGray, headingRule, 2);

    SelectObject(dc, previousPen);
    DeleteObject(white);
    DeleteObject(lightGray);
    DeleteObject(darkGray);
    DeleteObject(black);
}

void DrawRegisterLabels(HDC dc) {
    SetBkColor(dc, RGB(192, 192, 192));
    for (const PanelLabel& label : kPanelLabels) {
        RECT box = {contentLeft + label.left, label.top, contentLeft + label.right, label.bottom};
        DrawTextA(dc, label.text, -1, &box, label.alignment | DT_SINGLELINE | DT_VCENTER);
    }
}

void SetWindowTitle(bool showAccount) {
    if (!showAccount) {
        SetWindowTextA(appState.mainWindow, "Brassleaf");
        return;
    }
    char name[ACCOUNTDATA::kAccountNameSize];
    accountData.AccountName(name, sizeof name);
    char title[128];
    snprintf(title, sizeof title, "Brassleaf - [%.89s]", name);
    SetWindowTextA(appState.mainWindow, title);
}

void UpdateScrollRange() {
    SetScrollRange(scrollBar, SB_CTL, 0, appState.transactionCount - 1, FALSE);
    SetScrollPos(scrollBar, SB_CTL, appState.transactionCount - 1, TRUE);
}

void SyncScrollPos() {
    const int position = appState.transactionCount < 18 ? registerGrid.currentRow
                                                        : appState.topIndex + registerGrid.currentRow;
    SetScrollPos(scrollBar, SB_CTL, position, TRUE);
}
