// The main window as the program makes it: its children, painting, menu, commands.
#include <windows.h>

#include <map>

#include "app/app_state.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/register_window.h"
#include "harness.h"
#include "resources/resource_ids.h"

using harness::MainWindowTest;
using harness::Pump;

namespace {

RECT ChildRectInClient(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, appState.mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct ExpectedChild {
    int index;
    int id;
    int x, y, width, height;
    DWORD styleBeyondCommon;
};

// The styles of the edit controls as they were created, by control id.
std::map<int, DWORD> createdStyles;
HHOOK styleHook = nullptr;

LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        if (create->lpszClass && !IS_INTRESOURCE(create->lpszClass) && _stricmp(create->lpszClass, "edit") == 0)
            createdStyles[static_cast<int>(reinterpret_cast<INT_PTR>(create->hMenu))] = static_cast<DWORD>(create->style);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ChildWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        styleHook = SetWindowsHookExA(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
        MainWindowTest::SetUp();
        UnhookWindowsHookEx(styleHook);
    }
};

}  // namespace

TEST_F(ChildWindowTest, ChildWindowsStandWhereTheTableSays) {
    const int cellColumnX[] = {3, 24, 90, 128, 512, 592, 672};
    const int cellWidth[] = {22, 67, 39, 385, 81, 81, 91};
    const DWORD cellStyle[] = {ES_CENTER | ES_UPPERCASE, ES_LEFT, ES_RIGHT, ES_LEFT, ES_RIGHT, ES_RIGHT, ES_RIGHT};
    std::vector<ExpectedChild> expected;
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 7; ++c)
            expected.push_back({7 * r + c, 1030 + 7 * r + c, cellColumnX[c], 27 + 24 * r, cellWidth[c], 22, cellStyle[c]});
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
        EXPECT_EQ(rect.left, contentLeft + child.x);
        EXPECT_EQ(rect.top, child.y);
        EXPECT_EQ(rect.right - rect.left, child.width);
        EXPECT_EQ(rect.bottom - rect.top, child.height);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        // The edit control takes WS_BORDER over as its own frame: check the style it was made with.
        const DWORD created = createdStyles[child.id];
        const DWORD common = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
        EXPECT_EQ(created & common, common);
        EXPECT_EQ(created & ~(common | ES_CENTER | ES_RIGHT | ES_UPPERCASE), 0u);
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT | ES_UPPERCASE), child.styleBeyondCommon);
        EXPECT_EQ(style & ES_AUTOHSCROLL, 0u) << "a cell takes only what its width shows";
        EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == editClassProc, false);
    }
    // The last row ends at y = 481.
    EXPECT_EQ(ChildRectInClient(cellWindows[132]).bottom, 481);

    ASSERT_TRUE(IsWindow(scrollBar));
    const RECT bar = ChildRectInClient(scrollBar);
    EXPECT_EQ(bar.left, contentLeft + 764);
    EXPECT_EQ(bar.top, 27);
    EXPECT_EQ(bar.right - bar.left, 23);
    EXPECT_EQ(bar.bottom - bar.top, 457);
    const DWORD barStyle = static_cast<DWORD>(GetWindowLongA(scrollBar, GWL_STYLE));
    EXPECT_EQ(barStyle & (WS_BORDER | WS_TABSTOP), 0u);
    EXPECT_EQ(barStyle & SBS_VERT, static_cast<DWORD>(SBS_VERT));
    int low = -5, high = -5;
    GetScrollRange(scrollBar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

TEST_F(MainWindowTest, LayoutValuesComeFromTheSystemMetrics) {
    EXPECT_EQ(contentWidth, 800 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(minTrackWidth, 790 + 2 * GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(minTrackHeight, 546 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(contentLeft, 0) << "restored: the panel stands at the left of the client area";
    char className[32] = {};
    GetClassNameA(appState.mainWindow, className, sizeof className);
    EXPECT_STREQ(className, "CheckClass");
    EXPECT_EQ(harness::WindowText(appState.mainWindow), "Brassleaf");
    EXPECT_EQ(GetClassLongPtrA(appState.mainWindow, GCLP_HBRBACKGROUND), reinterpret_cast<LONG_PTR>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(GetClassLongA(appState.mainWindow, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_NE(GetClassLongPtrA(appState.mainWindow, GCLP_HICON), 0);
}
