// Prints what Brassleaf's register shows, as the end-to-end runs see it on the program's
// desktop: one line per row that shows anything, its seven cells separated by " | ", a
// "*" in front of the row whose cell has the keyboard focus, then the balance line.
// Exit code 1 when there is no main window.
#include <windows.h>

#include <cstdio>

namespace {

constexpr int kFirstCellId = 1030;
constexpr int kRows = 19;
constexpr int kColumns = 7;

void CellText(HWND window, int id, char* text, int size) {
    text[0] = 0;
    HWND cell = GetDlgItem(window, id);
    // Another process's edit control: its text comes by message, not from the window.
    if (cell) SendMessageA(cell, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text));
}

}  // namespace

int main() {
    HWND window = FindWindowA("CheckClass", nullptr);
    if (!window) return 1;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const int focusId = GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus
                            ? GetDlgCtrlID(thread.hwndFocus)
                            : 0;
    for (int row = 0; row < kRows; ++row) {
        char line[1024] = "";
        int used = 0;
        bool any = false;
        for (int column = 0; column < kColumns; ++column) {
            char text[128];
            CellText(window, kFirstCellId + kColumns * row + column, text, sizeof text);
            any = any || text[0];
            used += snprintf(line + used, sizeof line - used, "%s%s", column ? " | " : "", text);
        }
        const int first = kFirstCellId + kColumns * row;
        const bool focused = focusId >= first && focusId < first + kColumns;
        if (any || focused) printf("%s%s\n", focused ? "*" : "", line);
    }
    char opening[64], ending[64];
    CellText(window, kFirstCellId + 133, opening, sizeof opening);
    CellText(window, kFirstCellId + 134, ending, sizeof ending);
    printf("Opening %s Ending %s\n", opening, ending);
    return 0;
}
