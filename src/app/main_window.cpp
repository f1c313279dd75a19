/*
 * Carries each main window message to its handler and runs the menu and accelerator commands.
 * MainWindowProc holds a RegisterMessage object around the messages that can reach the register,
 * and HandleMainMessage picks the handler. OnCommand looks a command up in kCommands, lets
 * PassGuard settle the register first, and then calls the action. Moves and size changes are noted
 * in optionsInit, which OnDestroy writes to disk. Closing runs from WM_CLOSE through
 * MayCloseProgram to DestroyWindow, and WM_DESTROY then posts the quit message.
 */
#include "app/main_window.h"

#include <shellapi.h>

#include "account/account_life.h"
#include "account/account_picker.h"
#include "account/balance_account.h"
#include "account/import_bank_file.h"
#include "account/program_end.h"
#include "app/date_format.h"
#include "app/options.h"
#include "app/register_window.h"
#include "common/app_state.h"
#include "common/fonts.h"
#include "common/message_box.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "print/print_register.h"
#include "register/register_grid.h"
#include "register/register_invariant.h"
#include "register/register_windows.h"
#include "resources/resource_ids.h"
#include "storage/format/account_data.h"

bool firstPaint = true;
RECT keptWindowRect;

namespace {

// What a command must get past before it runs.
enum class Guard { None, CheckLastRowDate, DiscardBlankLastRow };

// The action is handed the id, so one function can serve several menu items: OnChangeView and
// OnChangeDateFormat work out their setting from it.
struct CommandEntry {
    int id;
    Guard guard;
    void (*action)(int id);
};

// Passes -1 for both row and column, so no new cell is named. Commands that put up a dialog call
// it afterwards, and WM_SETFOCUS does so when the main window itself gets the focus.
void FocusBack() { registerGrid.SetCurrentCell(-1, -1); }

// Both real guards end in CommitBeforeCommand, which is reached only when the check of the last
// row has passed. A false result makes OnCommand drop the command without calling its action.
bool PassGuard(Guard guard) {
    switch (guard) {
        case Guard::None: return true;
        case Guard::CheckLastRowDate:
            return registerGrid.CheckLastRowDate() && registerGrid.CommitBeforeCommand();
        case Guard::DiscardBlankLastRow:
            return registerGrid.DiscardBlankLastRow() && registerGrid.CommitBeforeCommand();
    }
    return false;
}

void OnAbout(int) {
    ShowDialog(appState.mainWindow, AboutDialog, AboutProc, 0);
    FocusBack();
}
void OnCloseProgram(int) { PostMessageA(appState.mainWindow, WM_CLOSE, 0, 0); }
void OnCreateAccount(int) { CreateAccount(accountData); }
void OnOpenAccount(int) {
    // Emptied first, so that OpenAccount does not start with a path left over from earlier.
    appState.pendingPath[0] = '\0';
    OpenAccount();
}
void OnDeleteAccount(int) {
    DeleteAccount();
    FocusBack();
}
void OnPrint(int) {
    PrintRegister();
    if (appState.accountOpen) RefreshRegister();
}
void OnImportBankFile(int) { ImportBankFile(); }
void OnNewTransaction(int) { registerGrid.NewTransaction(); }
void OnDeleteTransaction(int) {
    if (AskAreYouSure(appState.mainWindow, "Delete Transaction")) registerGrid.DeleteTransaction();
    else FocusBack();
}
void OnBalance(int) { BalanceAccount(); }

void OnChangeView(int id) {
    HMENU menu = GetMenu(appState.mainWindow);
    // The old item is unchecked while viewMenuId still names it; after the assignment its id would
    // be lost and two items would stay checked.
    CheckMenuItem(menu, appState.viewMenuId, MF_BYCOMMAND | MF_UNCHECKED);
    appState.viewMenuId = id;
    CheckMenuItem(menu, appState.viewMenuId, MF_BYCOMMAND | MF_CHECKED);
    // The view mode is the item's distance from IDM_VIEW_ALL, so "all" gives 0 and the menu ids
    // must keep the same order and spacing as the view modes.
    appState.viewMode = id - IDM_VIEW_ALL;
    if (appState.accountOpen) RefreshRegister();
}

void OnInsertDate(int) {
    GridCommand command;
    command.kind = CommandInsertDate;
    registerGrid.HandleCommand(command);
}

void OnCalculator(int) {
    const INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteA(appState.mainWindow, nullptr, "calc", nullptr,
                                                                   nullptr, SW_SHOW));
    if (result < 32) ShowInfo(appState.mainWindow, "Unable to load calc.exe.", "Error");
}

// WM_CLOSE is posted, not sent, so this command finishes before the window starts to close. The
// close then passes through OnClose and MayCloseProgram like any other. Both Stay and Close give
// the focus back to the register.
void OnExit(int) {
    const ExitDecision decision = DecideExit();
    // A row the register refused keeps the cursor where the register put it.
    if (decision == ExitDecision::RowRefused) return;
    if (decision == ExitDecision::Close) PostMessageA(appState.mainWindow, WM_CLOSE, 0, 0);
    FocusBack();
}

void OnChangeDateFormat(int id) {
    HMENU menu = GetMenu(appState.mainWindow);
    // The ids of the four formats must be consecutive, in the order of the format numbers: the
    // item two after IDM_DATE_MMDDYY sets format 2. The old item has to be unchecked before the
    // format changes, because its id is worked out from the format in use.
    CheckMenuItem(menu, IDM_DATE_MMDDYY + ProgramDateFormat(), MF_BYCOMMAND | MF_UNCHECKED);
    SetProgramDateFormat(id - IDM_DATE_MMDDYY);
    // Reads the format back instead of reusing id, so the check mark shows what the converter
    // really holds.
    CheckMenuItem(menu, IDM_DATE_MMDDYY + ProgramDateFormat(), MF_BYCOMMAND | MF_CHECKED);
    if (appState.accountOpen) RefreshRegister();
}

// Exit and close carry no guard here because DecideExit and MayCloseProgram bring their own. A new
// command needs a row in this table, or OnCommand passes it to the default procedure.
const CommandEntry kCommands[] = {
    {IDM_ABOUT, Guard::CheckLastRowDate, OnAbout},
    {IDM_CLOSE_PROGRAM, Guard::None, OnCloseProgram},
    {IDM_CREATE_ACCOUNT, Guard::DiscardBlankLastRow, OnCreateAccount},
    {IDM_OPEN_ACCOUNT, Guard::DiscardBlankLastRow, OnOpenAccount},
    {IDM_DELETE_ACCOUNT, Guard::CheckLastRowDate, OnDeleteAccount},
    {IDM_IMPORT_BANK_FILE, Guard::DiscardBlankLastRow, OnImportBankFile},
    {IDM_PRINT, Guard::DiscardBlankLastRow, OnPrint},
    {IDM_NEW_TRANSACTION, Guard::CheckLastRowDate, OnNewTransaction},
    {IDM_DELETE_TRANSACTION, Guard::None, OnDeleteTransaction},
    {IDM_BALANCE, Guard::CheckLastRowDate, OnBalance},
    {IDM_VIEW_ALL, Guard::DiscardBlankLastRow, OnChangeView},
    {IDM_VIEW_CURRENT, Guard::DiscardBlankLastRow, OnChangeView},
    {IDM_INSERT_DATE, Guard::None, OnInsertDate},
    {IDM_CALCULATOR, Guard::CheckLastRowDate, OnCalculator},
    {IDM_EXIT, Guard::None, OnExit},
    {IDM_DATE_MMDDYY, Guard::DiscardBlankLastRow, OnChangeDateFormat},
    {IDM_DATE_DDMMYY, Guard::DiscardBlankLastRow, OnChangeDateFormat},
    {IDM_DATE_YYMMDD, Guard::DiscardBlankLastRow, OnChangeDateFormat},
    {IDM_DATE_YYDDMM, Guard::DiscardBlankLastRow, OnChangeDateFormat},
};

const CommandEntry* FindCommand(int id) {
    for (const CommandEntry& entry : kCommands)
        if (entry.id == id) return &entry;
    return nullptr;
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    // A cell's text changed: typed, pasted, cut, deleted or undone.
    const int cellIndex = static_cast<int>(LOWORD(wParam)) - kFirstCellId;
    // The notification code is tested as well as the id: the high word is 0 for a menu item and 1
    // for an accelerator, so neither can be taken for EN_CHANGE. The range check keeps other
    // controls' ids from being used as cell indexes.
    if (HIWORD(wParam) == EN_CHANGE && cellIndex >= 0 && cellIndex < kCellWindowCount) {
        registerGrid.NoteCellChanged(cellIndex);
        return 0;
    }
    const CommandEntry* entry = FindCommand(LOWORD(wParam));
    // Other notifications from the cells, such as a change of focus, end here too, since their ids
    // are not in the table.
    if (!entry) return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    if (PassGuard(entry->guard)) entry->action(entry->id);
    return 0;
}

LRESULT OnCreate(HWND window) {
    InitDialogTable();
    // Uses the window parameter because appState.mainWindow is still unset: CreateMainWindow
    // stores it only after CreateWindowExA has returned, and WM_CREATE comes before that.
    dialogLook.owner = window;
    dialogLook.dialogBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Checks the item for the format in use now, so the options must be loaded before the window
    // is created for the mark to match them.
    CheckMenuItem(GetMenu(window), IDM_DATE_MMDDYY + ProgramDateFormat(), MF_BYCOMMAND | MF_CHECKED);
    return 0;
}

void GiveCellsRegisterFont() {
    for (HWND cell : cellWindows) SendMessageA(cell, WM_SETFONT, reinterpret_cast<WPARAM>(fontSet.registerFont), TRUE);
}

LRESULT OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // Stays selected for DrawRegisterLabels, which chooses no font of its own.
    SelectObject(dc, fontSet.registerFont);
    DrawRegisterFrame(dc);
    if (firstPaint) {
        // Cleared first: the dialogs of the start-up loop cause paints of their own.
        firstPaint = false;
        GiveCellsRegisterFont();
        DrawRegisterLabels(dc);
        // Runs inside the first paint, so EndPaint waits until the start-up prompt has returned.
        // The frame and labels are drawn before it and are therefore visible behind its dialogs.
        PromptForAccount();
    } else {
        DrawRegisterLabels(dc);
    }
    EndPaint(window, &paint);
    return 0;
}

LRESULT OnSize(HWND window, WPARAM sizeType) {
    // A restored window starts the panel at the left edge; otherwise the panel is centred on the
    // screen. On a 1024-pixel screen a 760-pixel panel starts at (1024 - 760) / 2 = 132. It must
    // be set before PlaceChildWindows, which adds it to every child's position.
    contentLeft = sizeType == SIZE_RESTORED ? 0 : (GetSystemMetrics(SM_CXSCREEN) - contentWidth) / 2;
    optionsInit.SetShowState(static_cast<int>(sizeType));
    GetWindowRect(window, &keptWindowRect);
    PlaceChildWindows();
    return 0;
}

// Windows sends the proposed rectangle while the window is dragged. Keeping it here lets WM_SIZING
// put back the right position as well as the size, and brings the saved options up to date.
LRESULT OnMoving(RECT* proposed) {
    keptWindowRect = *proposed;
    OptionsRecord& options = optionsInit.options;
    options.WindowLeft = proposed->left;
    options.WindowTop = proposed->top;
    options.WindowWidth = proposed->right - proposed->left;
    options.WindowHeight = proposed->bottom - proposed->top;
    return 0;
}

LRESULT OnGetMinMaxInfo(MINMAXINFO* info) {
    // Windows can ask for these while the window is still being created, so ComputeLayoutValues
    // has to run before CreateWindowExA.
    info->ptMinTrackSize.x = minTrackWidth;
    info->ptMinTrackSize.y = minTrackHeight;
    return 0;
}

// The index in cellWindows of the cell that has the keyboard focus, or -1.
int FocusedCellIndex() {
    // GetFocus returns null when no window of this thread has the focus. The test for a null cell
    // in the loop keeps a cell that was not created from matching it.
    HWND focus = GetFocus();
    for (int index = 0; index < kCellWindowCount; ++index)
        if (cellWindows[index] && cellWindows[index] == focus) return GetDlgCtrlID(focus) - kFirstCellId;
    return -1;
}

LRESULT OnVerticalScroll(WPARAM wParam) {
    GridCommand command;
    command.kind = CommandKey;
    command.cellIndex = FocusedCellIndex();
    // With no cell focused (a dialog owns the focus) there is no cell to move from.
    if (command.cellIndex < 0) return 0;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: command.key = KeyUp; break;
        case SB_LINEDOWN: command.key = KeyDown; break;
        case SB_PAGEUP: command.key = KeyPageUp; break;
        case SB_PAGEDOWN: command.key = KeyPageDown; break;
        case SB_THUMBPOSITION: {
            // The whole 32-bit position: the message carries only 16 bits of it, too few
            // for an account of more than 32,767 entries.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS | SIF_POS;
            const int position = GetScrollInfo(scrollBar, SB_CTL, &info) ? info.nTrackPos
                                                                          : static_cast<short>(HIWORD(wParam));
            // For this check cellIndex carries the entry position, not a cell. A result of 0 stops
            // the scroll before anything has moved.
            GridCommand check;
            check.kind = CommandPosition;
            check.phase = PhaseThumbCheck;
            check.cellIndex = position;
            if (registerGrid.HandleCommand(check) == 0) return 0;
            registerGrid.ScrollToEntry(position);
            GridCommand followUp;
            followUp.kind = CommandPosition;
            followUp.phase = PhaseFollowUp;
            // Computed after ScrollToEntry so that it uses the row the scroll made current; here
            // cellIndex is a real cell again, the date cell of that row.
            followUp.cellIndex = kColumnCount * registerGrid.currentRow + ColumnDate;
            registerGrid.HandleCommand(followUp);
            return 0;
        }
        default: return 0;
    }
    registerGrid.HandleCommand(command);
    return 0;
}

// Returning 0 without destroying the window is what refuses a close, since the default procedure
// would destroy it.
LRESULT OnClose(HWND window) {
    if (MayCloseProgram()) DestroyWindow(window);
    return 0;
}

// The bitmap handle is shared with dialogLook, so both copies are cleared once it is deleted. The
// show state at the end becomes the next start's: a window last maximized has CmdShow 3, which is
// saved as StartShow and given to ShowWindow by CreateMainWindow. StartShow must be set before
// SaveOptions.
LRESULT OnDestroy() {
    if (introBitmap) DeleteObject(introBitmap);
    introBitmap = nullptr;
    dialogLook.introBitmap = nullptr;
    optionsInit.options.StartShow = optionsInit.options.CmdShow;
    optionsInit.SaveOptions();
    PostQuitMessage(0);
    return 0;
}

}  // namespace

// Does nothing without an open account, so callers need not test for one.
void RefreshRegister() {
    if (appState.accountOpen) registerGrid.ShowLastEntries();
}

namespace {

// The main window's messages that reach the register, after each of which it is at rest.
// A cell's notifications come inside the cell's own message, or from the register writing
// into its cells or moving the focus.
bool ReachesRegister(UINT message, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: return lParam == 0;  // a menu item or an accelerator
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_SETFOCUS:
        case WM_PAINT:
        case WM_CLOSE: return true;
        default: return false;
    }
}

LRESULT HandleMainMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate(window);
        case WM_PAINT: return OnPaint(window);
        case WM_SETFOCUS: FocusBack(); return 0;
        case WM_SIZE: return OnSize(window, wParam);
        // Overwriting the proposed rectangle with the kept one holds the window at its size while
        // a border is dragged.
        case WM_SIZING: *reinterpret_cast<RECT*>(lParam) = keptWindowRect; return 0;
        case WM_MOVING: return OnMoving(reinterpret_cast<RECT*>(lParam));
        case WM_GETMINMAXINFO: return OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        case WM_VSCROLL: return OnVerticalScroll(wParam);
        case WM_MOUSEWHEEL: registerGrid.TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
        case WM_COMMAND: return OnCommand(window, wParam, lParam);
        case WM_CLOSE: return OnClose(window);
        case WM_DESTROY: return OnDestroy();
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!ReachesRegister(message, lParam)) return HandleMainMessage(window, message, wParam, lParam);
    // Named, so that it lives until the function returns and is destroyed only after the message
    // has been handled in full. A temporary would be gone before the handler ran.
    RegisterMessage handled(message, wParam);
    return HandleMainMessage(window, message, wParam, lParam);
}
