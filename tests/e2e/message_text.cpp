// Prints the text of the message box with the caption it is given, as the end-to-end
// runs see it on the program's desktop. Exit code 1 when there is no such message box.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HWND box = FindWindowA("#32770", argv[1]);
    if (!box) return 1;
    char text[512] = "";
    // 0xFFFF: the static control that holds a message box's text.
    if (!GetDlgItemTextA(box, 0xFFFF, text, sizeof text)) return 1;
    printf("%s\n", text);
    return 0;
}
