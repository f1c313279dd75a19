#pragma once
// What the Windows tests share: answering the real message boxes and dialogs that the
// program shows, running its message loop for a while, and the main window set up
// in-process as the program's start-up makes it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace harness {

// One message box or dialog that came up, as the user saw it.
struct SeenDialog {
    std::string caption;
    std::string text;  // a message box's text (control 0xFFFF); empty for other dialogs
};

// Answers modal message boxes and dialogs from inside their own loops: a CBT hook sees
// each one activate, a zero-delay timer then runs the test's action and presses the
// chosen button. Unexpected dialogs are recorded, fail the test and are cancelled.
class DialogAnswerer {
public:
    DialogAnswerer();
    ~DialogAnswerer();
    // Queue the answer to the next dialog: optional action on the dialog, then the button.
    // kPressNothing leaves the dialog to itself after the action (a modeless dialog that
    // its owner ends, or one whose action presses its buttons later).
    static constexpr int kPressNothing = 0;
    void Expect(int button, std::function<void(HWND)> action = nullptr);
    // Answers every dialog that finds no queued answer with the button chooser picks, and
    // records it without failing: a randomized walk judges the dialogs it saw afterwards.
    void AnswerOthersWith(std::function<int(const SeenDialog&)> chooser) { chooser_ = std::move(chooser); }
    const std::vector<SeenDialog>& Seen() const { return seen_; }
    size_t Pending() const { return answers_.size() - next_; }

private:
    struct Answer {
        int button;
        std::function<void(HWND)> action;
    };
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND window, UINT, UINT_PTR id, DWORD);
    void Answer(HWND dialog);
    bool NextPressesNothing() const { return next_ < answers_.size() && answers_[next_].button == kPressNothing; }

    HHOOK hook_ = nullptr;
    std::vector<struct Answer> answers_;
    size_t next_ = 0;
    std::vector<SeenDialog> seen_;
    std::vector<HWND> handled_;
    std::function<int(const SeenDialog&)> chooser_;
};

// Dispatches the thread's messages for `milliseconds`
// through the program's own loop body (accelerators first when a table is given).
void Pump(int milliseconds, HACCEL accelerators = nullptr);

// Text of a window.
std::string WindowText(HWND window);

// A Linux path as Wine sees it (drive Z:).
std::string WindowsPath(const std::string& unixPath);
// The build tree's folder as a Windows path, and a file in it.
std::string BuildPath(const std::string& relative);

// A fresh, empty temporary folder for this test; removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// The whole content of a file (empty when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// Removes a folder and everything in it.
void RemoveTree(const std::string& path);

// Starts a program with the arguments given and returns its process handle (or nullptr,
// having printed why).
HANDLE StartProcess(const std::string& exePath, const std::string& workingFolder = "",
                    const std::string& arguments = "");
// Waits for a process and returns its exit code (or STILL_ACTIVE on time-out).
DWORD WaitForExit(HANDLE process, int milliseconds);
// Waits until a top-level window of the class exists.
HWND WaitForWindow(const char* className, int milliseconds);

// The program's main window made in-process the way its start-up makes it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HACCEL accelerators_ = nullptr;
    DialogAnswerer answerer_;
    bool runStartupLoop_ = false;  // whether the first paint asks for an account
};

}  // namespace harness
