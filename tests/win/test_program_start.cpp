// Brassleaf.exe started as a process, the way the user starts it.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "harness.h"

namespace {

// The tests start real copies of the program and judge them by their windows, exit codes and the
// files they leave behind. The fixture clears the program's folders before and after each test, so
// every test begins as a first start. Start keeps each process handle in processes_, CloseAndWait
// ends the newest of them, and TearDown ends whatever a failed test left running. Main windows are
// found by class name alone, so no other copy may be running when a test begins.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string SpecialFolder(int folder) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, folder, nullptr, 0, path);
    // Trailing backslashes go, so a drive root such as "D:\" becomes "D:" and callers can append
    // "\\OrvantaGames" with a single separator.
    std::string text = path;
    while (!text.empty() && text.back() == '\\') text.pop_back();
    return text;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents_ = SpecialFolder(CSIDL_PERSONAL);
        appData_ = SpecialFolder(CSIDL_APPDATA);
        RemoveProgramFolders();
        // A fatal failure here skips the test body but not TearDown; processes_ is still empty
        // then, so the foreign copy is not closed.
        ASSERT_EQ(FindWindowA("CheckClass", nullptr), nullptr) << "another copy is running";
    }
    void TearDown() override {
        for (HANDLE process : processes_) {
            // A process that has already ended only needs its handle closed. One still running is
            // asked to close and is terminated after five seconds, so that it is gone before the
            // folders are removed.
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
                if (HWND window = FindWindowA("CheckClass", nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
                if (harness::WaitForExit(process, 5000) == STILL_ACTIVE) TerminateProcess(process, 1);
            }
            CloseHandle(process);
        }
        RemoveProgramFolders();
    }
    // These are the real folders of the user who runs the tests: everything below OrvantaGames is
    // deleted, not only what a test made.
    void RemoveProgramFolders() {
        harness::RemoveTree(documents_ + "\\OrvantaGames");
        harness::RemoveTree(appData_ + "\\OrvantaGames");
    }
    bool ProgramFoldersExist() {
        return Exists(documents_ + "\\OrvantaGames\\Brassleaf") && Exists(appData_ + "\\OrvantaGames\\Brassleaf");
    }
    // Starts a copy and waits for its main window.
    HWND Start(const char* exe, const std::string& folder) {
        HANDLE process = harness::StartProcess(harness::BuildPath(exe), folder);
        EXPECT_NE(process, nullptr);
        if (!process) return nullptr;
        // Stored before the wait, so TearDown ends the process even when its window never appears.
        processes_.push_back(process);
        return harness::WaitForWindow("CheckClass", 20000);
    }
    // The visible dialog that owner shows, once it is there (a modal dialog appears when
    // its program is next idle).
    static HWND WaitForOwnedDialog(HWND owner) {
        for (int waited = 0; waited < 20000; waited += 20) {
            // Passing the previous window continues the search behind it; dialogs of other
            // programs share this class, so the owner decides.
            for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
                if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) return w;
            harness::Pump(20);
        }
        return nullptr;
    }
    // The window must belong to the copy started last, because the exit code comes from the newest
    // handle.
    DWORD CloseAndWait(HWND window) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return harness::WaitForExit(processes_.back(), 20000);
    }

    std::string documents_, appData_;
    std::vector<HANDLE> processes_;
    harness::TempFolder work_;
};

}  // namespace

TEST_F(ProgramTest, SecondStartRestoresTheFirstAndExitsWithMinusOne) {
    HWND first = Start("Brassleaf.exe", work_.Path());
    ASSERT_NE(first, nullptr);
    // As a person does: the first copy's request for its first account is on the screen.
    ASSERT_NE(WaitForOwnedDialog(first), nullptr) << "the first copy asks for its first account";
    ShowWindow(first, SW_MINIMIZE);
    harness::Pump(300);
    ASSERT_TRUE(IsIconic(first));
    // The second copy must touch no file or folder: take away what the first made.
    RemoveProgramFolders();
    harness::TempFolder secondFolder;
    // The logging build is used so that a missing log.txt below means something. This handle is
    // not in processes_, so the test closes it itself.
    HANDLE second = harness::StartProcess(harness::BuildPath("BrassleafLogging.exe"), secondFolder.Path());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(harness::WaitForExit(second, 20000), static_cast<DWORD>(-1));
    CloseHandle(second);
    harness::Pump(300);
    EXPECT_FALSE(IsIconic(first)) << "the first copy is restored";
    // The first copy is asking for its first account: in front is the creation dialog it
    // owns, which takes the keys, not the main window that the dialog disables.
    HWND front = GetForegroundWindow();
    EXPECT_NE(front, first) << "the disabled main window is not brought above its dialog";
    EXPECT_EQ(GetWindow(front, GW_OWNER), first) << "the first copy's dialog is in front";
    EXPECT_TRUE(IsWindowEnabled(front));
    EXPECT_FALSE(Exists(documents_ + "\\OrvantaGames"));
    EXPECT_FALSE(Exists(appData_ + "\\OrvantaGames"));
    EXPECT_FALSE(Exists(secondFolder.File("log.txt"))) << "not even a log line";
    EXPECT_EQ(FindWindowExA(nullptr, first, "CheckClass", nullptr), nullptr) << "only one main window";
    EXPECT_EQ(CloseAndWait(first), 0u);
}

TEST_F(ProgramTest, WithTheLogBuiltInEveryStartAppendsItsLines) {
    HWND window = Start("BrassleafLogging.exe", work_.Path());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CloseAndWait(window), 0u);
    EXPECT_TRUE(ProgramFoldersExist());
    const std::string firstRun = harness::ReadWholeFile(work_.File("log.txt"));
    for (const std::string& line : {std::string("retApp 0  retMyDoc 0\r\n"), "\t" + documents_ + "\r\n",
                                    "\t" + appData_ + "\r\n", std::string("\tCreateWindow 1\r\n"),
                                    std::string("\tCreateWindow 2\r\n")})
        EXPECT_NE(firstRun.find(line), std::string::npos) << line << " in:\n" << firstRun;
    EXPECT_LT(firstRun.find("retApp"), firstRun.find("CreateWindow 1"));

    // The folders of the first run are left in place, which is why the line that began "retApp 0"
    // is expected with 1 this time.
    window = Start("BrassleafLogging.exe", work_.Path());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CloseAndWait(window), 0u);
    const std::string bothRuns = harness::ReadWholeFile(work_.File("log.txt"));
    EXPECT_EQ(bothRuns.compare(0, firstRun.size(), firstRun), 0) << "the log is appended to, never cut";
    // The search starts where the first run's text ended, so only lines added by the second run
    // can match.
    EXPECT_NE(bothRuns.find("retApp 1  retMyDoc 1\r\n", firstRun.size()), std::string::npos) << bothRuns;
}

TEST_F(ProgramTest, WithTheLogOffNoLogFileIsMade) {
    HWND window = Start("Brassleaf.exe", work_.Path());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CloseAndWait(window), 0u);
    // Shows that the run got as far as making its folders, so a missing log is not merely the
    // result of an early exit.
    EXPECT_TRUE(ProgramFoldersExist());
    for (const std::string& folder : {work_.Path(), harness::BuildPath(""), documents_ + "\\OrvantaGames\\Brassleaf",
                                      appData_ + "\\OrvantaGames\\Brassleaf"})
        EXPECT_FALSE(Exists(folder + "\\log.txt")) << folder;
}
