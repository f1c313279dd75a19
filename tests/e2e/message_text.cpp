// Prints the text of the message box with the caption it is given, as the end-to-end
// runs see it on the program's desktop, or with a control id after the caption the text
// of that control of the dialog. Exit code 1 when there is no such message box or control.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    HWND box = FindWindowA("#32770", argv[1]);
    if (!box) return 1;
    char text[512] = "";
    // 0xFFFF: the static control that holds a message box's text.
    const int id = argc == 3 ? atoi(argv[2]) : 0xFFFF;
    if (!GetDlgItemTextA(box, id, text, sizeof text)) return 1;
    printf("%s\n", text);
    return 0;
}
