#include "app/startup.h"

#include "app/app_state.h"
#include "app/log.h"
#include "app/options.h"
#include "app/register_window.h"
#include "resources/resource_ids.h"
#include "storage/folders.h"

bool BringRunningCopyToFront() {
    HWND running = FindWindowA("CheckClass", nullptr);
    if (!running) return false;
    if (IsWindow(running)) {
        SetForegroundWindow(running);
        if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    }
    return true;
}

void PreparePaths() {
    {
        FolderSetup setup;
        setup.PrepareFolders();
        LogMessage("%s", documentsFolder);
        LogMessage("%s", appDataFolder);
        for (int slot = 0; slot < kAccountSlotCount; ++slot) MakeAccountFilePath(accountSlots[slot], kAccountFileNames[slot]);
        MakeOptionsFilePath(optionsPath, "Options.dta");
    }
}

int RunMessageLoop(HACCEL accelerators) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorA(appState.mainWindow, accelerators, &message)) {
            // Wine would open the menu bar when Alt is let go after Alt+D; the key-down
            // seen by the default processing cancels that.
            if (message.message == WM_SYSKEYDOWN) DefWindowProcA(message.hwnd, message.message, message.wParam, message.lParam);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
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
