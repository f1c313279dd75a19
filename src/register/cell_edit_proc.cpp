#include "register/cell_edit_proc.h"

#include "register/register_windows.h"

LRESULT CALLBACK CellEditProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(editClassProc, cell, message, wParam, lParam);
}
