#include "app/startup.h"

#include "common/app_state.h"
#include "common/log.h"
#include "app/options.h"
#include "app/register_window.h"
#include "resources/resource_ids.h"
#include "storage/folders.h"

bool BringRunningCopyToFront() {
    HWND running = FindWindowA("CheckClass", nullptr);
    if (!running) return false;
    if (IsWindow(running)) {
        // While the first copy shows a dialog its main window is disabled: bringing that
        // one forward would hide the dialog behind it, and the program would look frozen.
        // The dialog is asked for before the restore, which makes the main window the
        // last active one.
        HWND usable = GetLastActivePopup(running);
        if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
        SetForegroundWindow(usable && IsWindowEnabled(usable) ? usable : running);
    }
    return true;
}

void PreparePaths() {
    {
        FolderSetup setup;
        setup.PrepareFolders();
        LogMessage("%s", documentsFolder);
        LogMessage("%s", appDataFolder);
        MakeAccountSlotPaths();
        MakeOptionsFilePath(optionsPath, "Options.dta");
    }
}

void HandleProgramMessage(MSG& message, HACCEL accelerators) {
    if (TranslateAcceleratorA(appState.mainWindow, accelerators, &message)) {
        // Wine would open the menu bar when Alt is let go after Alt+D; the key-down
        // seen by the default processing cancels that.
        if (message.message == WM_SYSKEYDOWN) DefWindowProcA(message.hwnd, message.message, message.wParam, message.lParam);
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int RunMessageLoop(HACCEL accelerators) {
    // A loop that fails at once (GetMessage -1) ends with 0, not with whatever the
    // stack held.
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) HandleProgramMessage(message, accelerators);
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

int RunProgram(HINSTANCE instance, int showCommand) {
    if (BringRunningCopyToFront()) return -1;
    PreparePaths();
    optionsInit.LoadOptions(optionsPath);
    RegisterMainClass(instance);
    if (!CreateMainWindow(instance, showCommand)) return 0;
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    return RunMessageLoop(accelerators);
}
