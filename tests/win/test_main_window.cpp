// The main window as the program makes it: its children, painting, menu, commands.
#include <windows.h>

#include <algorithm>
#include <map>

#include "common/app_state.h"
#include "common/fonts.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/register_window.h"
#include "register/register_windows.h"
#include "harness.h"
#include "resources/resource_ids.h"

using harness::MainWindowTest;
using harness::Pump;

namespace {

// GetWindowRect answers in screen coordinates. Mapping from the null window, which stands for the
// screen, turns them into client coordinates of the main window; the RECT is passed as two points,
// its top left and bottom right corners.
RECT ChildRectInClient(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, appState.mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// One row of the expected layout. index is the position in cellWindows, x counts from contentLeft
// while y counts from the top of the client area, and styleBeyondCommon holds the alignment, upper
// case and scrolling bits in which the controls differ.
struct ExpectedChild {
    int index;
    int id;
    int x, y, width, height;
    DWORD styleBeyondCommon;
};

// The styles of the edit controls as they were created, by control id.
std::map<int, DWORD> createdStyles;
// Set only around the creation of the main window; SetUp needs the handle again to remove the
// hook.
HHOOK styleHook = nullptr;

// A CBT hook runs before the new window gets its first message, so the style seen here is the one
// passed to the creating call. For a child window hMenu carries the control id, which becomes the
// key of createdStyles.
LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        // The class may be given as an atom instead of a string; such a value is no pointer to
        // text and must not reach _stricmp. The comparison ignores case, as Windows does with
        // class names.
        if (create->lpszClass && !IS_INTRESOURCE(create->lpszClass) && _stricmp(create->lpszClass, "edit") == 0)
            createdStyles[static_cast<int>(reinterpret_cast<INT_PTR>(create->hMenu))] = static_cast<DWORD>(create->style);
    }
    // A nonzero answer to HCBT_CREATEWND would stop the window from being created, so the result
    // is left to the next hook.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ChildWindowTest : public MainWindowTest {
protected:
    // The hook has to stand before the base SetUp, which makes the main window and its children.
    // It covers this thread only, so no module handle is needed.
    void SetUp() override {
        styleHook = SetWindowsHookExA(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
        MainWindowTest::SetUp();
        // Removed at once, so that edit controls made later cannot overwrite the recorded styles.
        UnhookWindowsHookEx(styleHook);
    }
};

}  // namespace

TEST_F(ChildWindowTest, ChildWindowsStandWhereTheTableSays) {
    // Neighbouring cells overlap by one pixel and so share a border line: the first column covers
    // 3 to 24 and the second starts at 24. The last one ends before 672 + 91 = 763.
    const int cellColumnX[] = {3, 24, 90, 128, 512, 592, 672};
    const int cellWidth[] = {22, 67, 39, 385, 81, 81, 91};
    // The cells that are typed into scroll, so that each takes all its field holds.
    const DWORD cellStyle[] = {ES_CENTER | ES_UPPERCASE,     ES_LEFT | ES_AUTOHSCROLL,  ES_RIGHT | ES_AUTOHSCROLL,
                               ES_LEFT | ES_AUTOHSCROLL,      ES_RIGHT | ES_AUTOHSCROLL, ES_RIGHT | ES_AUTOHSCROLL,
                               ES_RIGHT};
    // Cells are numbered row by row, seven to a row, and the ids run in step from 1030. Row 2,
    // column 3 is index 17, id 1047, at x 128 and y 27 + 48 = 75.
    std::vector<ExpectedChild> expected;
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 7; ++c)
            expected.push_back({7 * r + c, 1030 + 7 * r + c, cellColumnX[c], 27 + 24 * r, cellWidth[c], 22, cellStyle[c]});
    // 19 rows of 7 use up the indexes 0 to 132, so these two fields below the table follow as 133
    // and 134.
    expected.push_back({133, 1163, 125, 507, 92, 20, ES_RIGHT});
    expected.push_back({134, 1164, 550, 507, 92, 20, ES_RIGHT});

    for (const ExpectedChild& child : expected) {
        SCOPED_TRACE(child.index);
        HWND window = cellWindows[child.index];
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(GetParent(window), appState.mainWindow);
        EXPECT_EQ(GetDlgCtrlID(window), child.id);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        EXPECT_STREQ(className, "Edit");
        const RECT rect = ChildRectInClient(window);
        // Only the horizontal position moves with contentLeft; the top is the same whether or not
        // the panel is centred.
        EXPECT_EQ(rect.left, contentLeft + child.x);
        EXPECT_EQ(rect.top, child.y);
        EXPECT_EQ(rect.right - rect.left, child.width);
        EXPECT_EQ(rect.bottom - rect.top, child.height);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        // The edit control takes WS_BORDER over as its own frame: check the style it was made with.
        const DWORD created = createdStyles[child.id];
        const DWORD common = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
        EXPECT_EQ(created & common, common);
        // No bit outside the two known groups may be set, so a style added to a cell makes this
        // fail until it is listed here.
        EXPECT_EQ(created & ~(common | ES_CENTER | ES_RIGHT | ES_UPPERCASE | ES_AUTOHSCROLL), 0u);
        // ES_LEFT is zero, so a left-aligned cell is recognised by having neither ES_CENTER nor
        // ES_RIGHT.
        EXPECT_EQ(created & (ES_CENTER | ES_RIGHT | ES_UPPERCASE | ES_AUTOHSCROLL), child.styleBeyondCommon);
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT | ES_UPPERCASE | ES_AUTOHSCROLL), child.styleBeyondCommon);
        EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        // The cell must run a window procedure other than the one held in editClassProc.
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == editClassProc, false);
    }
    // The last row ends at y = 481.
    EXPECT_EQ(ChildRectInClient(cellWindows[132]).bottom, 481);

    // The bar begins one pixel right of the last column's end at 763. It ends at 27 + 457 = 484,
    // so its last pixel row lies directly above the balance rule that the frame test probes at y =
    // 484.
    ASSERT_TRUE(IsWindow(scrollBar));
    const RECT bar = ChildRectInClient(scrollBar);
    EXPECT_EQ(bar.left, contentLeft + 764);
    EXPECT_EQ(bar.top, 27);
    EXPECT_EQ(bar.right - bar.left, 23);
    EXPECT_EQ(bar.bottom - bar.top, 457);
    const DWORD barStyle = static_cast<DWORD>(GetWindowLongA(scrollBar, GWL_STYLE));
    EXPECT_EQ(barStyle & (WS_BORDER | WS_TABSTOP), 0u);
    EXPECT_EQ(barStyle & SBS_VERT, static_cast<DWORD>(SBS_VERT));
    // The start values are impossible results, so a call that fills in nothing cannot pass for an
    // empty range.
    int low = -5, high = -5;
    GetScrollRange(scrollBar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

TEST_F(MainWindowTest, LayoutValuesComeFromTheSystemMetrics) {
    // Frame and caption sizes differ between systems, so the expected values are worked out from
    // the metrics at run time. A frame 4 pixels wide, for example, gives a content width of 800 -
    // 8 = 792.
    EXPECT_EQ(contentWidth, 800 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(minTrackWidth, 790 + 2 * GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(minTrackHeight, 546 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(contentLeft, 0) << "restored: the panel stands at the left of the client area";
    char className[32] = {};
    GetClassNameA(appState.mainWindow, className, sizeof className);
    EXPECT_STREQ(className, "CheckClass");
    EXPECT_EQ(harness::WindowText(appState.mainWindow), "Brassleaf");
    EXPECT_EQ(GetClassLongPtrA(appState.mainWindow, GCLP_HBRBACKGROUND), reinterpret_cast<LONG_PTR>(GetStockObject(LTGRAY_BRUSH)));
    // Both bits are needed for the whole client area to be repainted when its width or height
    // changes.
    EXPECT_EQ(GetClassLongA(appState.mainWindow, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_NE(GetClassLongPtrA(appState.mainWindow, GCLP_HICON), 0);
}

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kLightGray = RGB(192, 192, 192), kDarkGray = RGB(128, 128, 128),
                   kBlack = RGB(0, 0, 0);

// The panel painted by the program's own drawing into a white bitmap.
class PaintedPanel {
public:
    // Draws into memory instead of reading the screen, so other windows cannot cover the result. A
    // DIB section gives direct access to its pixels through bits_.
    PaintedPanel() {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so that row 0 is the top one. With 32
        // bits a pixel the rows have no padding, and At() can index with y * kWidth + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        // The bitmap that was selected before is kept, because ours cannot be deleted while the
        // device context still holds it.
        old_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, kWidth, kHeight};
        // A new bitmap is black, which is also a pen colour here; on white, a pixel that no
        // drawing touched can be told from a black line.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The labels are drawn with whatever font the device context holds, so the register font
        // has to be selected before the drawing calls.
        SelectObject(dc_, fontSet.registerFont);
        DrawRegisterFrame(dc_);
        DrawRegisterLabels(dc_);
        // GDI may hold drawing calls back in a batch. They must be carried out before the pixels
        // are read through the pointer.
        GdiFlush();
    }
    // The order matters: the old bitmap goes back first, which frees ours for deletion, and the
    // device context goes last.
    ~PaintedPanel() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A pixel lies in memory as 0x00RRGGBB, while a COLORREF is 0x00BBGGRR, so the channels are
    // taken apart and put together again. 0x00C08040 becomes RGB(0xC0, 0x80, 0x40).
    COLORREF At(int x, int y) const {
        const DWORD pixel = bits_[y * kWidth + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Larger than the frame, so that probes just outside it, at contentWidth + 1 and at y = 547,
    // still fall inside the bitmap.
    static constexpr int kWidth = 820, kHeight = 560;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, FramePensStandOnTheirPixelLines) {
    PaintedPanel panel;
    // The right side of the frame depends on the system metrics, so its probes are given relative
    // to this width and not as fixed numbers.
    const int W = contentWidth;
    struct Probe { int x, y; COLORREF colour; const char* what; };
    // Three lines are nested from the outside in: pixel 0 is black all round; pixel 1 is light
    // gray at the left and top but black at the right and bottom; pixel 2 is white and dark gray
    // in the same way. The "inner left end" probe fixes the corner where two lines meet: light
    // gray wins there.
    const Probe probes[] = {
        {0, 300, kBlack, "outer left"}, {W, 300, kBlack, "outer right"}, {300, 0, kBlack, "outer top"},
        {300, 546, kBlack, "outer bottom"}, {0, 546, kBlack, "outer corner"},
        {1, 300, kLightGray, "inner left"}, {300, 1, kLightGray, "inner top"}, {1, 545, kLightGray, "inner left end"},
        {W - 1, 300, kBlack, "inner right"}, {300, 545, kBlack, "inner bottom"},
        {2, 300, kWhite, "bevel left"}, {300, 2, kWhite, "bevel top"},
        {W - 2, 300, kDarkGray, "bevel right"}, {300, 544, kDarkGray, "bevel bottom"},
        {3, 484, kDarkGray, "balance rule start"}, {W - 4, 484, kDarkGray, "balance rule end"},
        {3, 26, kDarkGray, "heading rule start"}, {W - 4, 26, kDarkGray, "heading rule end"},
        {400, 485, kWhite, "under the balance rule"}, {400, 25, kWhite, "above the heading rule"},
        {W + 1, 300, kWhite, "outside the frame"}, {300, 547, kWhite, "below the frame"},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(panel.At(probe.x, probe.y), probe.colour) << probe.what << " at " << probe.x << "," << probe.y;
    // The polylines stop one pixel short of their last point.
    EXPECT_NE(panel.At(W - 3, 484), kDarkGray);
    EXPECT_NE(panel.At(W - 3, 26), kDarkGray);
}

TEST_F(MainWindowTest, LabelsAreCentredInTheirRectangles) {
    PaintedPanel panel;
    for (const PanelLabel& label : kPanelLabels) {
        SCOPED_TRACE(label.text);
        // The minima start above and the maxima below any possible pixel, so the first dark pixel
        // sets all four. If none is found, inkRight stays -1 and the assertion after the loops
        // reports an empty label.
        int inkLeft = 10000, inkRight = -1, inkTop = 10000, inkBottom = -1, background = 0;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x) {
                const COLORREF colour = panel.At(x, y);
                // The bitmap began white, so light gray inside the rectangle must come from
                // drawing the label.
                if (colour == kLightGray) ++background;
                // Smoothed letters have gray edges. Only pixels with each channel below 96 count
                // as ink, which also leaves out the light gray background.
                if (GetRValue(colour) < 96 && GetGValue(colour) < 96 && GetBValue(colour) < 96) {
                    inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                }
            }
        ASSERT_GE(inkRight, 0) << "nothing drawn";
        EXPECT_GT(background, 0) << "the text is drawn on the light gray of the panel";
        // The letters seldom fill the line height evenly, so the middle of the ink may lie up to 3
        // pixels from the middle of the rectangle.
        EXPECT_NEAR((inkTop + inkBottom) / 2.0, (label.top + label.bottom) / 2.0, 3.0);
        if (label.alignment == DT_CENTER) {
            // " R" has a leading blank, which shifts its letter right by half a blank.
            EXPECT_NEAR((inkLeft + inkRight) / 2.0, (label.left + label.right) / 2.0, label.text[0] == ' ' ? 4.0 : 2.0);
        } else {
            // Right-aligned with trailing blanks: the ink ends a blank or two before the edge.
            EXPECT_LT(inkRight, label.right - 2);
            // Together with the check above, this keeps the end of the ink in a narrow band: for a
            // right edge at 200 it must lie between 187 and 197.
            EXPECT_GT(inkRight, label.right - 14);
        }
    }
    // The blanks in these texts take part in the placement measured above, so they are compared
    // literally.
    EXPECT_STREQ(kPanelLabels[0].text, " R");
    EXPECT_STREQ(kPanelLabels[7].text, "Opening Balance ");
    EXPECT_STREQ(kPanelLabels[8].text, "Ending Balance  ");
}

TEST_F(MainWindowTest, MenuHasEveryItemInOrder) {
    struct Item { int menu; int position; const char* text; int id; };  // id 0: separator, -1: submenu
    const Item items[] = {
        {0, 0, "Create &New Account...", 1002}, {0, 1, "&Open Existing Account...", 1003},
        {0, 2, "&Delete Existing Account...", 1004}, {0, 3, "&Import Bank File...", 1005}, {0, 4, "", 0},
        {0, 5, "&Print...", 1007}, {0, 6, "", 0}, {0, 7, "E&xit Brassleaf", 1023},
        {1, 0, "&New Transaction", 1008}, {1, 1, "&Delete Transaction", 1009}, {1, 2, "", 0},
        {1, 3, "&Insert Date\tAlt+D", 1017}, {1, 4, "", 0}, {1, 5, "&Calculator\tF2", 1022}, {1, 6, "", 0},
        {1, 7, "&Balance Brassleaf...", 1010},
        {2, 0, "&Current", 1012}, {2, 1, "&All", 1011},
        {3, 0, "&Date Format", -1},
        {4, 0, "&About...", 1000},
    };
    HMENU bar = GetMenu(appState.mainWindow);
    ASSERT_EQ(GetMenuItemCount(bar), 5);
    const char* titles[] = {"&File", "&Edit", "&View", "&Options", "&About"};
    for (int i = 0; i < 5; ++i) {
        char text[64] = {};
        GetMenuStringA(bar, i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
    }
    const int counts[] = {8, 8, 2, 1, 1};
    // Separators count as items. The table above has as many rows for each menu as the count given
    // here, so an item added to a menu shows up even if the others stay in place.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, i)), counts[i]);
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        HMENU menu = GetSubMenu(bar, item.menu);
        const UINT state = GetMenuState(menu, item.position, MF_BYPOSITION);
        // A separator has neither text nor command, so only its state is looked at.
        if (item.id == 0) {
            EXPECT_TRUE(state & MF_SEPARATOR);
            continue;
        }
        char text[64] = {};
        GetMenuStringA(menu, item.position, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, item.text);
        // An item that opens a submenu has no command id of its own; only its text is compared,
        // and its entries are checked after this loop.
        if (item.id > 0) {
            EXPECT_EQ(static_cast<int>(GetMenuItemID(menu, item.position)), item.id);
        }
    }
    // The formats are one level deeper, in the submenu behind the single item of the Options menu.
    HMENU formats = GetSubMenu(GetSubMenu(bar, 3), 0);
    const char* formatTexts[] = {"MM/DD/YY", "DD/MM/YY", "YY/MM/DD", "YY/DD/MM"};
    for (int i = 0; i < 4; ++i) {
        char text[32] = {};
        GetMenuStringA(formats, i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, formatTexts[i]);
        // The four ids are consecutive and in the order of the texts. The check mark test relies
        // on this when it loops from the first format's id to the last.
        EXPECT_EQ(static_cast<int>(GetMenuItemID(formats, i)), 1026 + i);
    }
}

namespace {

// Looking up by command also searches the submenus, so the nested date formats are found from the
// menu bar.
bool IsChecked(int id) { return GetMenuState(GetMenu(appState.mainWindow), id, MF_BYCOMMAND) & MF_CHECKED; }

// Sends what a menu choice would: the id in the low word and no control window. SendMessage
// returns after the window has handled it, so the result can be checked straight away.
void Command(int id) { SendMessageA(appState.mainWindow, WM_COMMAND, id, 0); }

}  // namespace

TEST_F(MainWindowTest, CheckMarksFollowTheViewAndTheDateFormat) {
    EXPECT_TRUE(IsChecked(IDM_VIEW_CURRENT));
    EXPECT_FALSE(IsChecked(IDM_VIEW_ALL));
    EXPECT_TRUE(IsChecked(IDM_DATE_MMDDYY));
    for (int id = IDM_DATE_DDMMYY; id <= IDM_DATE_YYDDMM; ++id) EXPECT_FALSE(IsChecked(id));

    Command(IDM_VIEW_ALL);
    EXPECT_TRUE(IsChecked(IDM_VIEW_ALL));
    EXPECT_FALSE(IsChecked(IDM_VIEW_CURRENT));
    // The view mode is 0 for all transactions and 1 for the current ones; viewMenuId remembers
    // which of the two items carries the mark.
    EXPECT_EQ(appState.viewMode, 0);
    EXPECT_EQ(appState.viewMenuId, IDM_VIEW_ALL);
    Command(IDM_VIEW_ALL);  // choosing the checked item again changes nothing
    EXPECT_TRUE(IsChecked(IDM_VIEW_ALL));
    EXPECT_FALSE(IsChecked(IDM_VIEW_CURRENT));
    Command(IDM_VIEW_CURRENT);
    EXPECT_EQ(appState.viewMode, 1);
    EXPECT_TRUE(IsChecked(IDM_VIEW_CURRENT));
    EXPECT_FALSE(IsChecked(IDM_VIEW_ALL));

    Command(IDM_DATE_YYMMDD);
    // Going through all four ids proves both halves at once: the chosen format is marked and the
    // previous one has lost its mark.
    for (int id = IDM_DATE_MMDDYY; id <= IDM_DATE_YYDDMM; ++id) EXPECT_EQ(IsChecked(id), id == IDM_DATE_YYMMDD);
    Command(IDM_DATE_DDMMYY);
    for (int id = IDM_DATE_MMDDYY; id <= IDM_DATE_YYDDMM; ++id) EXPECT_EQ(IsChecked(id), id == IDM_DATE_DDMMYY);
}

namespace {

// Records the commands that reach the main window, then lets the program handle them.
std::vector<int> commandsSeen;
// The window procedure that CommandTest replaced. RecordCommands passes each message on to it, so
// it must be set while the replacement is in place.
WNDPROC programProc = nullptr;

// The low word alone is recorded, because the high word of a WM_COMMAND tells a menu item (0) from
// an accelerator (1). Recording changes nothing in the message, and the program's answer is
// returned as it is.
LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Menu items and accelerators carry no control window; the cells' notifications do.
    if (message == WM_COMMAND && lParam == 0) commandsSeen.push_back(LOWORD(wParam));
    return CallWindowProcA(programProc, window, message, wParam, lParam);
}

// Presses the keys in the given order and releases them in reverse, as a hand would. Shift, Alt
// and D give six events: down Shift, Alt, D, then up D, Alt, Shift.
void PressKeys(std::initializer_list<WORD> down) {
    std::vector<INPUT> inputs;
    for (WORD key : down) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(down); key != std::rend(down); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    // One call for the whole sequence keeps other keyboard input from slipping in between the
    // events.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class CommandTest : public MainWindowTest {
protected:
    // The base SetUp comes first, because the main window must exist before its procedure can be
    // replaced. Commands left from an earlier test are dropped.
    void SetUp() override {
        MainWindowTest::SetUp();
        commandsSeen.clear();
        programProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(appState.mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCommands)));
        // SendInput delivers keys to the foreground window, not to a window of the caller's
        // choice.
        SetForegroundWindow(appState.mainWindow);
    }
    // The cell of row 0 in the given column, holding the keyboard focus.
    HWND FocusCell(int column) {
        // In row 0 the index into cellWindows equals the column.
        HWND cell = cellWindows[column];
        SetFocus(cell);
        Pump(50, accelerators_);
        return cell;
    }
};

}  // namespace

TEST_F(CommandTest, AcceleratorsFromAFocusedCellReachTheMainWindow) {
    struct Case { std::initializer_list<WORD> keys; int command; const char* what; };
    // The last two cases differ only in Shift: the accelerator must answer to the small and the
    // capital letter alike.
    const Case cases[] = {
        {{VK_F2}, IDM_CALCULATOR, "F2"},
        {{VK_MENU, 'D'}, IDM_INSERT_DATE, "Alt+d"},
        {{VK_SHIFT, VK_MENU, 'D'}, IDM_INSERT_DATE, "Alt+D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        commandsSeen.clear();
        HWND cell = FocusCell(3);
        ASSERT_EQ(GetFocus(), cell);
        PressKeys(c.keys);
        // The keys wait in the input queue until messages are pumped, and they become commands
        // only in a loop that is given the accelerator table.
        Pump(200, accelerators_);
        // Exactly one command: a key that was translated twice would fail here as well as one that
        // was lost.
        ASSERT_EQ(commandsSeen.size(), 1u);
        EXPECT_EQ(commandsSeen[0], c.command);
        EXPECT_EQ(harness::WindowText(cell), "") << "the key is not typed into the cell";
    }
}

namespace {

// Puts the tests' own calculator on the program search path.
void SetSearchPath(const std::string& path) { SetEnvironmentVariableA("PATH", path.c_str()); }

std::string CalculatorFolder() { return harness::BuildPath("tests/win/calculator"); }

}  // namespace

TEST_F(CommandTest, CalculatorStartsTheProgramCalledCalc) {
    // The sign that the tests' calculator has run. One left from an earlier run is deleted first,
    // or it would count as success.
    const std::string mark = CalculatorFolder() + "\\calc-started.txt";
    DeleteFileA(mark.c_str());
    // The tests' folder stands before the system folders, so its calc is the first one found on
    // the path.
    SetSearchPath(CalculatorFolder() + ";C:\\windows\\system32;C:\\windows");
    // Without an open account the command would do nothing, as the test of the guarded commands
    // shows.
    appState.accountOpen = 1;
    Command(IDM_CALCULATOR);
    // The calculator is a separate process and writes its mark in its own time, so the loop looks
    // again after each round of messages, up to 100 times, and ends as soon as the file is there.
    for (int i = 0; i < 100 && GetFileAttributesA(mark.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Pump(50);
    EXPECT_NE(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES) << "calc.exe did not run";
    EXPECT_TRUE(answerer_.Seen().empty());
    DeleteFileA(mark.c_str());
}

TEST_F(CommandTest, CalculatorThatCannotStartIsReported) {
    // Wine has no calculator of its own: on the usual search path "calc" is not found.
    appState.accountOpen = 1;
    // The answer is arranged before the command is sent: a message box holds up SendMessage until
    // somebody answers it.
    answerer_.Expect(IDOK);
    Command(IDM_CALCULATOR);
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Error");
    EXPECT_EQ(answerer_.Seen()[0].text, "Unable to load calc.exe.");
}

TEST_F(CommandTest, GuardedCommandsDoNothingWithoutAnOpenAccount) {
    appState.accountOpen = 0;
    // Exit is among the guarded commands too, which is why the window must still exist afterwards.
    for (int id : {IDM_CALCULATOR, IDM_EXIT, IDM_ABOUT, IDM_NEW_TRANSACTION, IDM_BALANCE, IDM_DELETE_ACCOUNT}) Command(id);
    // Gives anything the commands might have posted the chance to show itself before the checks.
    Pump(100);
    EXPECT_TRUE(answerer_.Seen().empty()) << "no message, no question";
    EXPECT_TRUE(IsWindow(appState.mainWindow));
}

TEST_F(CommandTest, ExitAnsweredNoKeepsTheWindowAndTheFocus) {
    appState.accountOpen = 1;
    HWND cell = FocusCell(1);
    answerer_.Expect(IDNO);
    Command(IDM_EXIT);
    Pump(100, accelerators_);
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Quit");
    EXPECT_EQ(answerer_.Seen()[0].text, "Are you sure?");
    EXPECT_TRUE(IsWindow(appState.mainWindow));
    // The message box took the focus away, and it must come back to the cell that had it before.
    EXPECT_EQ(GetFocus(), cell);
}

TEST_F(CommandTest, ExitAnsweredYesClosesWithoutASecondQuestion) {
    appState.accountOpen = 1;
    answerer_.Expect(IDYES);
    Command(IDM_EXIT);
    Pump(300, accelerators_);
    // Closing the window after the answer must not ask again; a second box would raise this count.
    EXPECT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_FALSE(IsWindow(appState.mainWindow));
}

TEST_F(CommandTest, CloseBoxClosesWithoutAQuestion) {
    // This is the message that the close box and Alt+F4 produce, and it takes a different way from
    // the Exit command. No account is opened here, and the window closes all the same.
    SendMessageA(appState.mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(200);
    EXPECT_TRUE(answerer_.Seen().empty());
    EXPECT_FALSE(IsWindow(appState.mainWindow));
}

TEST_F(MainWindowTest, DraggingABorderKeepsTheSize) {
    RECT before;
    GetWindowRect(appState.mainWindow, &before);
    EXPECT_EQ(before.right - before.left, 800);
    EXPECT_EQ(before.bottom - before.top, 600);
    // Proposes a window 150 pixels wider and 90 lower, as if the lower right corner were being
    // dragged.
    RECT proposed = {before.left, before.top, before.right + 150, before.bottom - 90};
    // The window answers WM_SIZING by writing into the rectangle it is given, so the refusal shows
    // as the old rectangle standing in proposed again.
    SendMessageA(appState.mainWindow, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_TRUE(EqualRect(&proposed, &before));
    // Starts at zero, so that the limits compared below must have been filled in by the window.
    MINMAXINFO limits{};
    SendMessageA(appState.mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, minTrackWidth);
    EXPECT_EQ(limits.ptMinTrackSize.y, minTrackHeight);
}

TEST_F(MainWindowTest, MovingRecordsThePlacementInTheOptions) {
    // A RECT holds edges while the options hold a position and a size: 900 - 100 gives the width
    // 800, and 650 - 50 the height 600.
    RECT proposed = {100, 50, 900, 650};
    SendMessageA(appState.mainWindow, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(optionsInit.options.WindowLeft, 100);
    EXPECT_EQ(optionsInit.options.WindowTop, 50);
    EXPECT_EQ(optionsInit.options.WindowWidth, 800);
    EXPECT_EQ(optionsInit.options.WindowHeight, 600);
    EXPECT_TRUE(EqualRect(&keptWindowRect, &proposed));
}

TEST_F(MainWindowTest, MaximizeCentresThePanelAndRestorePutsItBack) {
    const int centred = (GetSystemMetrics(SM_CXSCREEN) - contentWidth) / 2;
    // On a screen no wider than the panel, the centred position could not be told from the
    // restored one at 0.
    ASSERT_GT(centred, 0);
    ShowWindow(appState.mainWindow, SW_MAXIMIZE);
    Pump(100);
    EXPECT_EQ(contentLeft, centred);
    // 3 is SW_SHOWMAXIMIZED; after the restore below the value is 1, SW_SHOWNORMAL.
    EXPECT_EQ(optionsInit.options.CmdShow, 3);
    // The first cell, the last balance field and the scroll bar stand for the whole panel: each
    // must have moved by the same distance.
    EXPECT_EQ(ChildRectInClient(cellWindows[0]).left, centred + 3);
    EXPECT_EQ(ChildRectInClient(cellWindows[134]).left, centred + 550);
    EXPECT_EQ(ChildRectInClient(scrollBar).left, centred + 764);
    ShowWindow(appState.mainWindow, SW_RESTORE);
    Pump(100);
    EXPECT_EQ(contentLeft, 0);
    EXPECT_EQ(optionsInit.options.CmdShow, 1);
    EXPECT_EQ(ChildRectInClient(cellWindows[0]).left, 3);
    EXPECT_EQ(ChildRectInClient(scrollBar).left, 764);
}

TEST_F(MainWindowTest, FocusReturnsToTheCursorCell) {
    // The focus is taken away first, so that the next call is a real change and the main window is
    // told that it gained the focus.
    SetFocus(nullptr);
    SetFocus(appState.mainWindow);
    Pump(50);
    EXPECT_EQ(GetFocus(), cellWindows[1]) << "row 0, the Date column";
}

TEST_F(CommandTest, AboutShowsTheAboutBoxAndGivesTheFocusBack) {
    appState.accountOpen = 1;
    answerer_.Expect(IDOK);
    Command(IDM_ABOUT);
    Pump(100, accelerators_);
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "About");
    EXPECT_TRUE(IsWindow(appState.mainWindow));
    // No cell was given the focus in this test, so it goes to the Date cell of row 0, where the
    // cursor stands at the start.
    EXPECT_EQ(GetFocus(), cellWindows[1]);
}
