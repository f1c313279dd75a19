// The tests' own calculator: found on the program search path by the Calculator
// command, it leaves a mark file beside itself and ends at once.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    char* slash = strrchr(path, '\\');
    if (!slash) return 1;
    snprintf(slash + 1, static_cast<size_t>(path + MAX_PATH - (slash + 1)), "calc-started.txt");
    FILE* mark = fopen(path, "w");
    if (!mark) return 1;
    fprintf(mark, "show %d\n", showCommand);
    fclose(mark);
    return 0;
}
