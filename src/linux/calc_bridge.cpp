// calc.exe of Brassleaf's Wine folder: the Calculator command asks the platform for
// "calc", and under Wine this program answers by starting the Linux desktop's own
// calculator. It lives inside the Wine folder only (on Windows a calc.exe beside
// Brassleaf.exe would hide the system's calculator).
//
// Wine runs a Linux program when CreateProcess is given one, but hands back no process
// to wait for: the shell that looks for a calculator reports what it found by leaving an
// empty file in the working folder it was started in, a folder of this run's own. The
// command line is fixed text; nothing from outside goes into it.
//
// Exit code 0 when a calculator was started, 1 when none was found or the shell did not
// answer, 2 when the shell could not be started.
#include <windows.h>

#include <cstdio>

namespace {

// The first of these found on the user's PATH is started, the desktops' own before the
// small stand-alone ones. The run script checks the same names before it puts this
// program into the Wine folder.
constexpr char kFindAndStart[] =
    "/bin/sh -c \"for c in gnome-calculator kcalc mate-calc galculator qalculate-gtk xcalc; do "
    "if command -v $c >/dev/null 2>&1; then : >started; cd /; exec $c </dev/null >/dev/null 2>&1; fi; "
    "done; : >none\"";

constexpr DWORD kAnswerWaitMs = 10000;
constexpr DWORD kPollMs = 20;

struct AnswerFolder {
    char path[MAX_PATH];
    char started[MAX_PATH];
    char none[MAX_PATH];
};

bool Join(char* out, size_t size, const char* folder, const char* name) {
    const int written = snprintf(out, size, "%s\\%s", folder, name);
    return written > 0 && static_cast<size_t>(written) < size;
}

// A folder of this run's own under the temporary folder, named after the process.
bool MakeAnswerFolder(AnswerFolder& folder) {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH) return false;
    const int written = snprintf(folder.path, sizeof folder.path, "%sbrassleaf-calc-%lu-%lu", temp,
                                 GetCurrentProcessId(), GetTickCount());
    if (written <= 0 || static_cast<size_t>(written) >= sizeof folder.path) return false;
    return Join(folder.started, sizeof folder.started, folder.path, "started") &&
           Join(folder.none, sizeof folder.none, folder.path, "none") && CreateDirectoryA(folder.path, nullptr);
}

void RemoveAnswerFolder(const AnswerFolder& folder) {
    DeleteFileA(folder.started);
    DeleteFileA(folder.none);
    RemoveDirectoryA(folder.path);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool StartShell(const char* workingFolder) {
    char commandLine[sizeof kFindAndStart];
    snprintf(commandLine, sizeof commandLine, "%s", kFindAndStart);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, workingFolder, &startup,
                        &process))
        return false;
    // Wine gives no handles for a Linux program; close whatever a platform does give.
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    return true;
}

// 0 started, 1 none found or no answer in time.
int AwaitAnswer(const AnswerFolder& folder) {
    for (DWORD waited = 0; waited < kAnswerWaitMs; waited += kPollMs) {
        if (Exists(folder.started)) return 0;
        if (Exists(folder.none)) return 1;
        Sleep(kPollMs);
    }
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    AnswerFolder folder;
    if (!MakeAnswerFolder(folder)) return 2;
    const int result = StartShell(folder.path) ? AwaitAnswer(folder) : 2;
    RemoveAnswerFolder(folder);
    return result;
}
