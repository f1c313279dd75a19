/*
 * Builds the main window with its register cells and scroll bar, and draws the panel around them.
 * CreateMainWindow works out the layout, creates the window from the saved options, adds the
 * children and then shows it. Positions inside the panel are fixed and counted from its left edge;
 * contentLeft shifts them all together, so the children, the frame and the labels line up only if
 * they are placed and drawn with the same value. OnSize changes contentLeft and calls
 * PlaceChildWindows, and OnPaint calls the two drawing functions.
 */
#include "app/register_window.h"

#include "common/app_state.h"
#include "common/fonts.h"
#include "common/log.h"
#include "app/main_window.h"
#include "app/options.h"
#include "dialogs/dialog_look.h"
#include "register/cell_edit_proc.h"
#include "register/register_windows.h"

int contentWidth = 0;
int contentLeft = 0;
int minTrackWidth = 0;
int minTrackHeight = 0;

HBITMAP introBitmap = nullptr;

// The numbers are left, right, top and bottom, counted from the panel's left edge. Each heading
// ends where the next begins, as Date does at 87 where Num starts, so a change of column width
// must be made on both sides and in the cells' places too.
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

// The control id is kFirstCellId plus the index; OnCommand and FocusedCellIndex subtract it again
// to find the cell. The parent is appState.mainWindow, which must be set before this runs.
HWND CreateCell(int cellIndex) {
    const ChildPlace place = PlaceOfChild(cellIndex);
    HWND cell = CreateWindowExA(0, "edit", nullptr, kCommonCellStyle | place.style, contentLeft + place.x, place.y,
                                place.width, place.height, appState.mainWindow,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstCellId + cellIndex)),
                                programInstance, nullptr);
    // Each cell takes exactly what its field stores: typing beyond it is refused by the
    // cell itself, so nothing it shows is ever cut when the row is stored.
    SendMessageA(cell, EM_LIMITTEXT, CellCharLimit(cellIndex), 0);
    return cell;
}

void CreateChildWindows() {
    for (int index = 0; index < kCellWindowCount; ++index) cellWindows[index] = CreateCell(index);
    const ChildPlace bar = kScrollBarPlace;
    scrollBar = CreateWindowExA(0, "scrollbar", nullptr, WS_CHILD | WS_VISIBLE | bar.style, contentLeft + bar.x, bar.y,
                                bar.width, bar.height, appState.mainWindow,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), programInstance, nullptr);
    // An empty range until an account is shown, since there is nothing to scroll through yet.
    SetScrollRange(scrollBar, SB_CTL, 0, 0, FALSE);
    SetScrollPos(scrollBar, SB_CTL, 0, TRUE);
}

void InstallCellProcedure() {
    // All cells are of the same window class, so the first one's procedure serves for all. It must
    // be read before the loop replaces it, or CellEditProc would be kept as its own original.
    editClassProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(cellWindows[0], GWLP_WNDPROC));
    for (HWND cell : cellWindows) SetWindowLongPtrA(cell, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CellEditProc));
}

// Leaves the pen selected in dc; DrawRegisterFrame puts the earlier one back at the end.
void DrawPolyline(HDC dc, HPEN pen, const POINT* points, int count) {
    SelectObject(dc, pen);
    Polyline(dc, points, count);
}

}  // namespace

void ComputeLayoutValues() {
    contentWidth = kPanelWidth - 2 * GetSystemMetrics(SM_CXFRAME);
    // Centred for the maximized state in which the window is created; OnSize sets it to 0 when the
    // window is restored.
    contentLeft = (GetSystemMetrics(SM_CXSCREEN) - contentWidth) / 2;
    // The vertical frame metric on purpose: the panel's minimum width has always used it.
    minTrackWidth = kMinTrackBaseWidth + 2 * GetSystemMetrics(SM_CYFRAME);
    minTrackHeight = kPanelHeight + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME);
}

void RegisterMainClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    // Repaints the whole window after a change of size, which is needed because the panel may
    // shift sideways and its old frame must not remain.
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
    // Comes before CreateWindowExA, because messages sent during creation already use the minimum
    // sizes and the panel width.
    ComputeLayoutValues();
    LogMessage("CreateWindow 1");
    const OptionsRecord& options = optionsInit.options;
    HWND window = CreateWindowExA(0, "CheckClass", "Brassleaf", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, options.WindowLeft,
                                  options.WindowTop, options.WindowWidth, options.WindowHeight, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return false;
    // Set before CreateChildWindows, which uses it as the parent of every cell and of the scroll
    // bar.
    appState.mainWindow = window;
    LogMessage("CreateWindow 2");
    CreateChildWindows();
    InstallCellProcedure();
    // Created maximized: 1 shows it restored to the saved rectangle, 3 maximized.
    ShowWindow(window, options.StartShow);
    optionsInit.SetShowState(showCommand);
    // Held until OnDestroy deletes it; dialogLook gets the same handle, not a copy.
    introBitmap = LoadBitmapA(instance, "IntroScr");
    dialogLook.introBitmap = introBitmap;
    return true;
}

// Moves every child to the current contentLeft: with contentLeft at 132, a child whose place
// starts at 21 goes to 153.
void PlaceChildWindows() {
    for (int index = 0; index < kCellWindowCount; ++index) {
        const ChildPlace place = PlaceOfChild(index);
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
    const int X = contentLeft, W = contentWidth, H = kPanelHeight;

    // Five points for four sides, because the first is repeated to close the outline. The lines
    // inside it lie one and two pixels further in, light at the left and top and dark at the right
    // and bottom, which gives the raised edge.
    const POINT outer[] = {{X, H}, {X, 0}, {X + W, 0}, {X + W, H}, {X, H}};
    const POINT innerLight[] = {{X + 1, H - 1}, {X + 1, 1}, {X + W - 1, 1}};
    const POINT innerDark[] = {{X + W - 1, 1}, {X + W - 1, H - 1}, {X + 1, H - 1}};
    const POINT bevelLight[] = {{X + 2, H - 2}, {X + 2, 2}, {X + W - 2, 2}};
    const POINT bevelDark[] = {{X + W - 2, 2}, {X + W - 2, H - 2}, {X + 2, H - 2}};
    const POINT balanceRule[] = {{X + 3, 484}, {X + W - 3, 484}};
    const POINT headingRule[] = {{X + 3, 26}, {X + W - 3, 26}};
    DrawPolyline(dc, black, outer, 5);
    DrawPolyline(dc, lightGray, innerLight, 3);
    DrawPolyline(dc, black, innerDark, 3);
    DrawPolyline(dc, white, bevelLight, 3);
    DrawPolyline(dc, darkGray, bevelDark, 3);
    DrawPolyline(dc, darkGray, balanceRule, 2);
    DrawPolyline(dc, darkGray, headingRule, 2);

    // The earlier pen goes back first, because a pen that is still selected into a device context
    // cannot be deleted. Without the deletions every paint would leave four pens behind.
    SelectObject(dc, previousPen);
    DeleteObject(white);
    DeleteObject(lightGray);
    DeleteObject(darkGray);
    DeleteObject(black);
}

void DrawRegisterLabels(HDC dc) {
    // The same light gray as the window class's background brush, so the text leaves no visible
    // box behind it.
    SetBkColor(dc, RGB(192, 192, 192));
    for (const PanelLabel& label : kPanelLabels) {
        RECT box = {contentLeft + label.left, label.top, contentLeft + label.right, label.bottom};
        DrawTextA(dc, label.text, -1, &box, label.alignment | DT_SINGLELINE | DT_VCENTER);
    }
}
