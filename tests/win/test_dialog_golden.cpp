// The program's dialog table and the dialogs it really opens, held against the dialogs
// as they are meant to be (dialog_golden.h).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/account_choice.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "dialog_golden.h"
#include "harness.h"

using dialog_golden::Golden;
using dialog_golden::GoldenControl;
using dialog_golden::GoldenDialog;
using harness::MainWindowTest;

namespace {

std::string Narrow(const wchar_t* text) {
    std::string result;
    if (!text) return result;
    for (; *text; ++text) result += static_cast<char>(*text);
    return result;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsStatic(const GoldenControl& control) { return _stricmp(control.windowClass, "static") == 0; }
bool IsListBox(const GoldenControl& control) { return _stricmp(control.windowClass, "listbox") == 0; }
bool IsListView(const GoldenControl& control) { return _stricmp(control.windowClass, "SysListView32") == 0; }
bool IsEdit(const GoldenControl& control) { return _stricmp(control.windowClass, "edit") == 0; }
bool IsButton(const GoldenControl& control) { return _stricmp(control.windowClass, "button") == 0; }
bool IsIcon(const GoldenControl& control) { return IsStatic(control) && (control.style & SS_TYPEMASK) == SS_ICON; }

// Table units on the screen. The builder writes h x 8 / bx and v x 16 / by dialog units
// (remainders dropped); the dialog manager turns dialog units back into pixels with the
// same base units, bx / 4 and by / 8 pixels each. One table unit is thus two pixels, less
// what the two divisions drop.
int PixelsX(int tableValue) {
    const int baseX = LOWORD(GetDialogBaseUnits());
    return MulDiv(tableValue * 8 / baseX, baseX, 4);
}
int PixelsY(int tableValue) {
    const int baseY = HIWORD(GetDialogBaseUnits());
    return MulDiv(tableValue * 16 / baseY, baseY, 8);
}
// And back, for the messages: the pixels of a live window in table units.
double UnitsX(int pixels) { return pixels / 2.0; }
double UnitsY(int pixels) { return pixels / 2.0; }

RECT RectInDialog(HWND control, HWND dialog) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Style bits that the system itself changes in a live control, and only those. An edit
// control, a list view and a list box draw their border in a non-client edge of their own
// and drop WS_BORDER from their style; a list box shows its scroll bars (WS_VSCROLL,
// WS_HSCROLL) only while it holds more than it can show; and of the push buttons only the dialog's default
// one carries BS_DEFPUSHBUTTON. Everything else the table names must be found as it is,
// and nothing more.
DWORD StyleTheSystemChanges(const GoldenControl& control) {
    if (IsEdit(control) || IsListView(control)) return WS_BORDER;
    if (IsListBox(control)) return WS_BORDER | WS_VSCROLL | WS_HSCROLL;
    const DWORD type = control.style & BS_TYPEMASK;
    if (IsButton(control) && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) return BS_DEFPUSHBUTTON;
    return 0;
}

// The id of the dialog's default button: with more than one default push button in the
// table, the dialog manager takes the last.
int DefaultButtonOf(const GoldenDialog& golden) {
    int id = 0;
    for (const GoldenControl& control : golden.controls)
        if (IsButton(control) && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) id = control.id;
    return id;
}

// Texts that the program's own procedures put into their dialogs when they open.
bool TextReplacedByProcedure(int number, int id) {
    switch (number) {
        case OpenAccountDialog:
        case DeleteAccountDialog: return id == kFileNameId;
        case DeleteVerifyDialog: return id == kAccountListId || id == kFileNameId;
        case StatementDateDialog: return id == 2501 || id == 2502 || id == kEntryFieldId;
        case EndingBalanceDialog:
        case StatementBalanceDialog:
        case AccountNameDialog: return id == kEntryFieldId;
        default: return false;
    }
}

// Compares an open dialog with its golden entry. allTexts: the dialog was opened by a
// procedure that changes nothing, so every control still shows the template's text.
void CheckLiveDialog(HWND dialog, const GoldenDialog& golden, bool allTexts) {
    EXPECT_EQ(harness::WindowText(dialog), golden.caption);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, PixelsX(golden.width)) << "width " << UnitsX(client.right) << " units";
    EXPECT_EQ(client.bottom, PixelsY(golden.height)) << "height " << UnitsY(client.bottom) << " units";
    const DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(style & WS_CAPTION, golden.style & WS_CAPTION);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u)
        << "a dialog ends only through its buttons";
    // A dialog made visible by its table is so from the start; the others are shown when
    // their loop first goes idle, which under load may come after this check.
    if (golden.style & WS_VISIBLE) {
        EXPECT_NE(style & WS_VISIBLE, 0u);
    }
    const LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), DefaultButtonOf(golden));

    // The controls stand in the table's order: the first child is the first control.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const GoldenControl& control : golden.controls) {
        SCOPED_TRACE(testing::Message() << "control " << control.id);
        ASSERT_NE(child, nullptr) << "fewer controls than the table";
        EXPECT_EQ(GetDlgCtrlID(child), control.id) << "the controls are in another order";
        HWND window = GetDlgItem(dialog, control.id);
        ASSERT_NE(window, nullptr);
        child = GetWindow(child, GW_HWNDNEXT);

        EXPECT_STRCASEEQ(ClassOf(window).c_str(), control.windowClass);
        const DWORD changed = StyleTheSystemChanges(control);
        const DWORD live = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        const DWORD expected = control.style | WS_CHILD;
        EXPECT_EQ(live & ~changed, expected & ~changed) << std::hex << "live 0x" << live << ", expected 0x" << expected;
        EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~(WS_EX_NOPARENTNOTIFY | WS_EX_CLIENTEDGE), 0);
        if (changed & WS_BORDER) {
            RECT outer, inner;
            GetWindowRect(window, &outer);
            GetClientRect(window, &inner);
            EXPECT_LT(inner.right, outer.right - outer.left) << "the border is drawn around the control";
        }
        if (changed & BS_DEFPUSHBUTTON) {
            const bool isDefault = control.id == DefaultButtonOf(golden);
            EXPECT_EQ((live & BS_TYPEMASK) == BS_DEFPUSHBUTTON, isDefault) << "only the default button is drawn so";
        }
        if (changed & WS_VSCROLL) {
            // Longer than the list: the scroll bar appears.
            std::vector<LRESULT> added;
            for (int line = 0; line < 12; ++line)
                added.push_back(SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Account")));
            EXPECT_NE(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_VSCROLL, 0u);
            for (size_t line = added.size(); line-- > 0;)
                SendMessageA(window, LB_DELETESTRING, static_cast<WPARAM>(added[line]), 0);
        }

        const RECT rect = RectInDialog(window, dialog);
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        EXPECT_EQ(rect.left, PixelsX(control.x)) << "x " << UnitsX(rect.left) << " units";
        EXPECT_EQ(rect.top, PixelsY(control.y)) << "y " << UnitsY(rect.top) << " units";
        if (IsIcon(control)) {
            // An icon control takes the size of its icon.
            EXPECT_EQ(width, GetSystemMetrics(SM_CXICON));
            EXPECT_EQ(height, GetSystemMetrics(SM_CYICON));
            EXPECT_NE(SendMessageA(window, STM_GETICON, 0, 0), 0) << "the program's icon is shown";
            continue;
        }
        EXPECT_EQ(width, PixelsX(control.width)) << "width " << UnitsX(width) << " units";
        if (IsListBox(control)) {
            // A list box shows whole lines only: it is shortened by less than one line.
            const int line = static_cast<int>(SendMessageA(window, LB_GETITEMHEIGHT, 0, 0));
            EXPECT_LE(height, PixelsY(control.height));
            EXPECT_GT(height, PixelsY(control.height) - line) << "height " << UnitsY(height) << " units";
        } else {
            EXPECT_EQ(height, PixelsY(control.height)) << "height " << UnitsY(height) << " units";
        }

        if (IsListBox(control) || (!allTexts && TextReplacedByProcedure(golden.number, control.id))) continue;
        const std::string text = harness::WindowText(window);
        if (control.text) EXPECT_EQ(text, control.text);
        else EXPECT_FALSE(text.empty()) << "the About box fills every line";
    }
    EXPECT_EQ(child, nullptr) << "more controls than the table";
}

// Opens a dialog and changes nothing in it: every text is still the template's.
INT_PTR CALLBACK UntouchedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogGoldenTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        mainWindow_ = FindWindowA("CheckClass", nullptr);
        ASSERT_NE(mainWindow_, nullptr);
        InitDialogTable();
    }
    HWND mainWindow_ = nullptr;
};

}  // namespace

TEST(DialogGoldenTable, EveryDialogEntryIsTheOneDescribed) {
    InitDialogTable();
    ASSERT_EQ(Golden().size(), static_cast<size_t>(kDialogCount));
    for (const GoldenDialog& golden : Golden()) {
        SCOPED_TRACE(testing::Message() << "dialog " << golden.number << " \"" << golden.caption << "\"");
        const DialogSpec& entry = dialogSpecs[golden.number];
        EXPECT_EQ(entry.style, golden.style);
        EXPECT_EQ(entry.itemCount, 0);
        EXPECT_EQ(entry.x, 0);
        EXPECT_EQ(entry.y, 0);
        EXPECT_EQ(entry.width, golden.width);
        EXPECT_EQ(entry.height, golden.height);
        EXPECT_EQ(Narrow(entry.menu), "");
        EXPECT_EQ(Narrow(entry.windowClass), "");
        EXPECT_EQ(Narrow(entry.caption), golden.caption);
        EXPECT_EQ(entry.pointSize, 0);
        EXPECT_EQ(Narrow(entry.fontName), "");

        const DialogControlSpec* control = DialogControls(golden.number);
        ASSERT_NE(control, nullptr);
        for (const GoldenControl& expected : golden.controls) {
            SCOPED_TRACE(testing::Message() << "control " << expected.id);
            ASSERT_NE(control->windowClass, nullptr) << "the list ends too early";
            EXPECT_EQ(control->id, expected.id);
            EXPECT_EQ(Narrow(control->windowClass), expected.windowClass);
            if (expected.text) EXPECT_EQ(Narrow(control->text), expected.text);
            else EXPECT_FALSE(Narrow(control->text).empty());
            EXPECT_EQ(control->x, expected.x);
            EXPECT_EQ(control->y, expected.y);
            EXPECT_EQ(control->width, expected.width);
            EXPECT_EQ(control->height, expected.height);
            EXPECT_EQ(control->style, expected.style) << std::hex << "0x" << control->style << " instead of 0x"
                                                      << expected.style;
            EXPECT_EQ(control->extraLength, 0);
            for (std::uint8_t byte : control->extraData) EXPECT_EQ(byte, 0);
            ++control;
        }
        EXPECT_EQ(control->windowClass, nullptr) << "the list goes on after control 845";
    }
}

TEST_F(DialogGoldenTest, EveryDialogOpensAsDescribed) {
    for (const GoldenDialog& golden : Golden()) {
        SCOPED_TRACE(testing::Message() << "dialog " << golden.number << " \"" << golden.caption << "\"");
        bool seen = false;
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            seen = true;
            CheckLiveDialog(dialog, golden, true);
        });
        EXPECT_EQ(ShowDialog(mainWindow_, golden.number, UntouchedProc, 0), IDCANCEL);
        EXPECT_TRUE(seen);
    }
}

// The dialogs run by their own procedures, as the program shows them: the procedures
// fill some texts, but move and restyle nothing.
struct ProcedureRun {
    int number;
    DLGPROC procedure;
};

TEST_F(DialogGoldenTest, DialogsRunByTheirProceduresKeepTheDescribedLayout) {
    char names[2][89] = {"Household", "Savings"};
    char fileNames[2][256] = {"CHECK1.BLF", "SAMPLE.BLF"};
    char paths[2][772] = {};
    AccountChoice choice;
    choice.count = 2;
    choice.names = names[0];
    choice.paths = paths[0];
    choice.fileNames = fileNames[0];
    char name[kAccountNameStorage] = "";
    char balance[kStatementBalanceStorage] = "0.00";
    char date[kStatementDateStorage] = "12/31/04";
    const ProcedureRun runs[] = {
        {OpenAccountDialog, AccountPickerProc},       {DeleteVerifyDialog, DeleteVerifyProc},
        {DeleteAccountDialog, AccountPickerProc},     {AccountNameDialog, AccountNameProc},
        {EndingBalanceDialog, EndingBalanceProc},     {StatementDateDialog, StatementDateProc},
        {StartupDialog, StartupProc},                 {AboutDialog, AboutProc},
        {StatementBalanceDialog, StatementBalanceProc}, {NoAccountDialog, NoAccountProc},
    };
    for (const ProcedureRun& run : runs) {
        const GoldenDialog& golden = Golden()[static_cast<size_t>(run.number)];
        SCOPED_TRACE(testing::Message() << "dialog " << golden.number << " \"" << golden.caption << "\"");
        LPARAM parameter = 0;
        if (run.number <= DeleteAccountDialog) parameter = reinterpret_cast<LPARAM>(&choice);
        else if (run.number == AccountNameDialog) parameter = reinterpret_cast<LPARAM>(name);
        else if (run.number == StatementDateDialog) parameter = reinterpret_cast<LPARAM>(date);
        else if (run.number == EndingBalanceDialog || run.number == StatementBalanceDialog)
            parameter = reinterpret_cast<LPARAM>(balance);
        bool seen = false;
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            seen = true;
            CheckLiveDialog(dialog, golden, false);
        });
        ShowDialog(mainWindow_, run.number, run.procedure, parameter);
        EXPECT_TRUE(seen);
    }
}

// Each entry field takes no more characters than its procedure reads back: the account
// name 88, the ending balance 11, the statement date 10 (a four-digit year) and the
// statement balance 14. A longer text could otherwise be cut into another valid value.
TEST_F(DialogGoldenTest, EntryFieldsTakeNoMoreThanTheirProcedureReads) {
    struct Limit {
        int number;
        DLGPROC procedure;
        const char* first;  // the text the caller hands in
        int limit;
    };
    const Limit limits[] = {
        {AccountNameDialog, AccountNameProc, "", 88},
        {EndingBalanceDialog, EndingBalanceProc, "0.00", 11},
        {StatementDateDialog, StatementDateProc, "12/31/04", 10},
        {StatementBalanceDialog, StatementBalanceProc, "0.00", 14},
    };
    HFONT tinyFont = CreateFontA(-4, 1, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    ASSERT_NE(tinyFont, nullptr);
    for (const Limit& entry : limits) {
        SCOPED_TRACE(testing::Message() << "dialog " << entry.number);
        char storage[kAccountNameStorage] = {};
        snprintf(storage, sizeof storage, "%s", entry.first);
        std::string typed;
        LRESULT limit = -1;
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            HWND field = GetDlgItem(dialog, kEntryFieldId);
            limit = SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
            // The amount fields do not scroll, so they also stop at their width; in a font
            // so small that the width is no bound, only the limit stops the typing.
            SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(tinyFont), FALSE);
            SendMessageA(field, EM_SETSEL, 0, -1);
            for (int key = 0; key < 100; ++key) SendMessageA(field, WM_CHAR, '1' + key % 9, 1);
            typed = harness::WindowText(field);
        });
        ShowDialog(mainWindow_, entry.number, entry.procedure, reinterpret_cast<LPARAM>(storage));
        EXPECT_EQ(limit, entry.limit);
        EXPECT_EQ(typed.size(), static_cast<size_t>(entry.limit)) << typed;
    }
    DeleteObject(tinyFont);
}
