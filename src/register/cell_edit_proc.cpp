#include "register/cell_edit_proc.h"

#include "common/edit_limits.h"
#include "register/register_grid.h"
#include "register/register_invariant.h"
#include "register/register_windows.h"

namespace {

int CellIndexOf(HWND cell) { return GetDlgCtrlID(cell) - kFirstCellId; }

LRESULT PassToEditControl(HWND cell, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(editClassProc, cell, message, wParam, lParam);
}

void RequestKey(HWND cell, int key) {
    GridCommand command;
    command.kind = CommandKey;
    command.key = key;
    command.cellIndex = CellIndexOf(cell);
    registerGrid.HandleCommand(command);
}

// The key of a key-down that becomes a request and is kept from the edit control.
int KeptKey(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_PRIOR: return KeyPageUp;
        case VK_NEXT: return KeyPageDown;
        case VK_UP: return KeyUp;
        case VK_DOWN: return KeyDown;
        default: return KeyNone;
    }
}

// A cell that scrolled while it was typed into shows the start of its text again once
// the cursor leaves it, as every cell that was never typed into does.
void ShowStartOfText(HWND cell) {
    SendMessageA(cell, EM_SETSEL, 0, 0);
    SendMessageA(cell, EM_SCROLLCARET, 0, 0);
}

bool IsCursorCell(int cellIndex) {
    return cellIndex == kColumnCount * registerGrid.currentRow + registerGrid.currentColumn;
}

LRESULT OnButtonDown(HWND cell, UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = CellIndexOf(cell);
    // The balances are never edited: a click there does nothing.
    if (index >= kGridCellCount || index % kColumnCount == ColumnBalance) return 0;
    GridCommand check;
    check.kind = CommandPosition;
    check.phase = PhaseClickCheck;
    check.cellIndex = index;
    if (registerGrid.HandleCommand(check) == 1) {
        GridCommand followUp = check;
        followUp.phase = PhaseFollowUp;
        registerGrid.HandleCommand(followUp);
        return PassToEditControl(cell, message, wParam, lParam);
    }
    registerGrid.SetCurrentCell(-1, -1);
    return 0;
}

// The messages a person's input brings to a cell, after each of which the register is at rest.
bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE) || message == WM_CUT ||
           message == WM_PASTE || message == WM_CLEAR || message == WM_UNDO || message == WM_CONTEXTMENU;
}

LRESULT HandleCellMessage(HWND cell, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_TAB || wParam == VK_RETURN) {
                RequestKey(cell, wParam == VK_TAB ? KeyTab : KeyEnter);
                return PassToEditControl(cell, message, wParam, lParam);
            }
            if (const int key = KeptKey(wParam)) {
                RequestKey(cell, key);
                return 0;
            }
            return PassToEditControl(cell, message, wParam, lParam);
        case WM_CHAR:
            // The edit control would beep at them.
            if (wParam == '\t' || wParam == '\r') return 0;
            return PassToEditControl(cell, message, wParam, lParam);
        case WM_PASTE:
            if (!PasteFits(cell)) {
                MessageBeep(MB_OK);
                return 0;
            }
            RequestKey(cell, KeyEdit);
            return PassToEditControl(cell, message, wParam, lParam);
        case WM_CUT:
            RequestKey(cell, KeyEdit);
            return PassToEditControl(cell, message, wParam, lParam);
        case WM_KILLFOCUS: {
            const LRESULT result = PassToEditControl(cell, message, wParam, lParam);
            ShowStartOfText(cell);
            return result;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: return OnButtonDown(cell, message, wParam, lParam);
        case WM_MOUSEWHEEL:
            // The wheel goes to the focused cell: it moves the register, not the caret.
            registerGrid.TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_CONTEXTMENU:
            // Only the cursor cell offers its menu: a paste into any other row would be
            // overwritten by the next fill without ever being committed.
            if (!IsCursorCell(CellIndexOf(cell))) return 0;
            return PassToEditControl(cell, message, wParam, lParam);
        default: return PassToEditControl(cell, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK CellEditProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsInput(message)) return HandleCellMessage(cell, message, wParam, lParam);
    RegisterMessage handled(message, wParam);
    return HandleCellMessage(cell, message, wParam, lParam);
}
