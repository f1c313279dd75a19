#include "harness.h"

#include <cstdio>
#include <cstring>

#include "common/app_state.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/register_window.h"
#include "register/register_windows.h"
#include "resources/resource_ids.h"

// The Windows tests run with the diagnostic log off unless a test switches it on.
bool loggingEnabled = false;

namespace harness {

namespace {
DialogAnswerer* activeAnswerer = nullptr;
constexpr UINT_PTR kAnswerTimer = 0x4711;
constexpr char kWaitsProperty[] = "BrassleafTestAnswerWaits";
}  // namespace

DialogAnswerer::DialogAnswerer() {
    activeAnswerer = this;
    hook_ = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
}

DialogAnswerer::~DialogAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (activeAnswerer == this) activeAnswerer = nullptr;
}

void DialogAnswerer::Expect(int button, std::function<void(HWND)> action) { answers_.push_back({button, std::move(action)}); }

LRESULT CALLBACK DialogAnswerer::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && activeAnswerer) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        bool known = false;
        for (HWND handled : activeAnswerer->handled_) known = known || handled == window;
        if (!known && strcmp(className, "#32770") == 0) {
            activeAnswerer->handled_.push_back(window);
            // A dialog left to itself (a modeless one whose owner ends it) is noted as it
            // activates: its owner may end it before a timer would ever fire.
            if (activeAnswerer->NextPressesNothing()) activeAnswerer->Answer(window);
            else SetTimer(window, kAnswerTimer, 0, OnTimer);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogAnswerer::OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    // A modal dialog is shown when its loop first goes idle, which on a loaded machine can
    // come after the timer: it is answered once it shows (or after about two seconds).
    constexpr UINT_PTR kMaxWaits = 200;
    const auto waits = reinterpret_cast<UINT_PTR>(GetPropA(window, kWaitsProperty));
    if (!IsWindowVisible(window) && waits < kMaxWaits) {
        SetPropA(window, kWaitsProperty, reinterpret_cast<HANDLE>(waits + 1));
        return;
    }
    KillTimer(window, id);
    RemovePropA(window, kWaitsProperty);
    if (activeAnswerer) activeAnswerer->Answer(window);
}

void DialogAnswerer::Answer(HWND dialog) {
    SeenDialog seen;
    seen.caption = WindowText(dialog);
    HWND textControl = GetDlgItem(dialog, 0xFFFF);
    if (textControl) seen.text = WindowText(textControl);
    seen_.push_back(seen);
    int button = IDCANCEL;
    if (next_ < answers_.size()) {
        const struct Answer& answer = answers_[next_++];
        if (answer.action) answer.action(dialog);
        button = answer.button;
    } else if (chooser_) {
        button = chooser_(seen);
    } else {
        ADD_FAILURE() << "unexpected dialog \"" << seen.caption << "\": " << seen.text;
    }
    if (button == kPressNothing) return;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void Pump(int milliseconds, HACCEL accelerators) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            // The program's own loop body: accelerators (when given), translation, dispatch.
            HandleProgramMessage(message, accelerators);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

std::string WindowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string BuildPath(const std::string& relative) {
    std::string path = WindowsPath(BRASSLEAF_TEST_BIN_DIR);
    if (!relative.empty()) path += "\\" + relative;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

TempFolder::TempFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sbrassleaf-test-%lu-%lu", base, GetCurrentProcessId(), GetTickCount());
    path_ = name;
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::string ReadWholeFile(const std::string& path) {
    std::string content;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
        fclose(file);
    }
    return content;
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(child);
            else DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

HANDLE StartProcess(const std::string& exePath, const std::string& workingFolder, const std::string& arguments) {
    std::string commandLine = "\"" + exePath + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    // Now and then a start fails at once under a busy Wine, before the program has run at
    // all; it is tried again, and each failed try prints the system's error.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) Sleep(200);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        std::string line = commandLine;
        if (CreateProcessA(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process)) {
            CloseHandle(process.hThread);
            return process.hProcess;
        }
        fprintf(stderr, "harness: %s could not be started (error %lu)\n", exePath.c_str(), GetLastError());
    }
    return nullptr;
}

DWORD WaitForExit(HANDLE process, int milliseconds) {
    WaitForSingleObject(process, static_cast<DWORD>(milliseconds));
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
}

HWND WaitForWindow(const char* className, int milliseconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        if (HWND window = FindWindowA(className, nullptr)) return window;
        Sleep(20);
    } while (static_cast<int>(end - GetTickCount()) > 0);
    return nullptr;
}

void MainWindowTest::SetUp() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    optionsInit.options = DefaultOptions(0);
    // The first paint starts the loop that asks for an account; only the tests of the
    // account's life cycle want it (they set runStartupLoop_ and answer its dialogs).
    firstPaint = runStartupLoop_;
    RegisterMainClass(instance);
    ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL));
    accelerators_ = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    Pump(100, accelerators_);
}

void MainWindowTest::TearDown() {
    if (IsWindow(appState.mainWindow)) DestroyWindow(appState.mainWindow);
    Pump(20);
    EXPECT_EQ(answerer_.Pending(), 0u) << "a dialog the test expected never came";
}

}  // namespace harness
