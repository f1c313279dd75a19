// Brassleaf.exe started, handled like a person handles it (the window dragged by its
// caption, maximized, a date format chosen), closed, and started again: the second start
// opens where and as the first one ended, with the same date format checked.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_table.h"
#include "harness.h"

namespace {

constexpr int kFormatCommand = 1026;  // the Date Format items: 1026 + the format number

std::string SpecialFolder(int folder) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, folder, nullptr, 0, path);
    std::string text = path;
    while (!text.empty() && text.back() == '\\') text.pop_back();
    return text;
}

// The seven numbers of "Options.dta", in file order.
struct Options {
    std::int32_t dateFormat, cmdShow, startShow, left, top, width, height;
    bool operator==(const Options&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Options& o) {
    return out << "{format " << o.dateFormat << ", show " << o.cmdShow << "/" << o.startShow << ", " << o.left << ","
               << o.top << " " << o.width << "x" << o.height << "}";
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The text of a window of another process.
std::string TextOf(HWND window) {
    char text[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &ignored);
    return text;
}

void Press(HWND dialog, int button) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

struct DialogSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<DialogSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && ClassOf(window) == "#32770")
        search->found.push_back(window);
    return TRUE;
}

// A menu belongs to the process that made it: no other process can read its check marks.
// So they are read inside the program: a message hook of this module runs in the
// program's thread for one posted message and leaves the answer in a window property,
// which every process can read. The module is loaded there without its imports, so the
// hook reaches the system's functions through addresses handed to it in properties (the
// system libraries lie at the same address in every process), and it uses nothing else.
constexpr char kCheckedFormatsProperty[] = "BrassleafTest.CheckedFormats";
constexpr WPARAM kReadMenuRequest = 0x4D454E55;
using GetPropFunction = HANDLE(WINAPI*)(HWND, LPCSTR);
using SetPropFunction = BOOL(WINAPI*)(HWND, LPCSTR, HANDLE);
using GetMenuFunction = HMENU(WINAPI*)(HWND);
using GetMenuStateFunction = UINT(WINAPI*)(HMENU, UINT, UINT);
using CallNextHookFunction = LRESULT(WINAPI*)(HHOOK, int, WPARAM, LPARAM);

LRESULT CALLBACK ReadMenuHook(int code, WPARAM removed, LPARAM parameter) {
    // Every other message passes untouched: without the addresses the hook can call nothing.
    if (code != HC_ACTION) return 0;
    const MSG* message = reinterpret_cast<const MSG*>(parameter);
    if (message->message != WM_NULL || message->wParam != kReadMenuRequest || !message->lParam) return 0;
    // The request's second parameter is where GetPropA is; the others are properties.
    auto getProp = reinterpret_cast<GetPropFunction>(message->lParam);
    HWND window = message->hwnd;
    auto setProp = reinterpret_cast<SetPropFunction>(getProp(window, "BrassleafTest.SetPropA"));
    auto getMenu = reinterpret_cast<GetMenuFunction>(getProp(window, "BrassleafTest.GetMenu"));
    auto getMenuState = reinterpret_cast<GetMenuStateFunction>(getProp(window, "BrassleafTest.GetMenuState"));
    auto callNext = reinterpret_cast<CallNextHookFunction>(getProp(window, "BrassleafTest.CallNextHookEx"));
    if (removed == PM_REMOVE && setProp && getMenu && getMenuState) {
        HMENU menu = getMenu(window);
        UINT_PTR checked = 0x100;  // read, whatever the marks are
        for (UINT format = 0; format < 4; ++format) {
            const UINT state = getMenuState(menu, kFormatCommand + format, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && (state & MF_CHECKED)) checked |= UINT_PTR{1} << format;
        }
        setProp(window, kCheckedFormatsProperty, reinterpret_cast<HANDLE>(checked));
    }
    return callNext ? callNext(nullptr, code, removed, parameter) : 0;
}

// The date formats whose Date Format item carries the check mark in the program's menu.
std::vector<int> CheckedFormatsOf(HWND window) {
    HMODULE user = GetModuleHandleA("user32.dll");
    const char* functions[] = {"SetPropA", "GetMenu", "GetMenuState", "CallNextHookEx"};
    for (const char* function : functions) {
        char property[64];
        snprintf(property, sizeof property, "BrassleafTest.%s", function);
        SetPropA(window, property, reinterpret_cast<HANDLE>(GetProcAddress(user, function)));
    }
    RemovePropA(window, kCheckedFormatsProperty);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, ReadMenuHook, GetModuleHandleA(nullptr),
                                   GetWindowThreadProcessId(window, nullptr));
    EXPECT_NE(hook, nullptr);
    PostMessageA(window, WM_NULL, kReadMenuRequest, reinterpret_cast<LPARAM>(GetProcAddress(user, "GetPropA")));
    UINT_PTR checked = 0;
    for (int waited = 0; waited < 5000 && !checked; waited += 20) {
        Sleep(20);
        checked = reinterpret_cast<UINT_PTR>(GetPropA(window, kCheckedFormatsProperty));
    }
    if (hook) UnhookWindowsHookEx(hook);
    RemovePropA(window, kCheckedFormatsProperty);
    for (const char* function : functions) {
        char property[64];
        snprintf(property, sizeof property, "BrassleafTest.%s", function);
        RemovePropA(window, property);
    }
    EXPECT_NE(checked, 0u) << "the program's menu could not be read";
    std::vector<int> formats;
    for (int format = 0; format < 4; ++format)
        if (checked & (UINT_PTR{1} << format)) formats.push_back(format);
    return formats;
}

// The running copy of the program, seen and driven from this process.
class RunningProgram {
public:
    // Starts the program and leads it to the register; a start with no account makes one,
    // and is ready only after the notice that ends a new account's dialogs.
    enum class Account { New, Existing };
    bool Start(Account account) {
        process_ = harness::StartProcess(harness::BuildPath("Brassleaf.exe"), work_.Path());
        if (!process_) return false;
        window_ = harness::WaitForWindow("CheckClass", 20000);
        return window_ && GetToTheRegister(account);
    }
    ~RunningProgram() {
        if (!process_) return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            if (IsWindow(window_)) PostMessageA(window_, WM_CLOSE, 0, 0);
            if (harness::WaitForExit(process_, 5000) == STILL_ACTIVE) TerminateProcess(process_, 1);
        }
        CloseHandle(process_);
    }
    HWND Window() const { return window_; }

    // Closes the main window as its close box does and waits for the program to end.
    DWORD Close() {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        const DWORD end = GetTickCount() + 20000;
        while (WaitForSingleObject(process_, 50) == WAIT_TIMEOUT && static_cast<int>(end - GetTickCount()) > 0)
            AnswerOpenDialogs();
        return harness::WaitForExit(process_, 0);
    }

    // Drags the window by its caption with the mouse, the way the user moves it.
    void DragBy(int dx, int dy) {
        RECT before;
        GetWindowRect(window_, &before);
        const POINT grab = {(before.left + before.right) / 2,
                            before.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
        DWORD_PTR hit = 0;
        SendMessageTimeoutA(window_, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y), SMTO_ABORTIFHUNG, 2000, &hit);
        ASSERT_EQ(hit, static_cast<DWORD_PTR>(HTCAPTION)) << "the caption is where the mouse takes hold";
        SetForegroundWindow(window_);
        MoveMouse(grab.x, grab.y, 0);
        MoveMouse(grab.x, grab.y, MOUSEEVENTF_LEFTDOWN);
        WaitUntil([&] { return InMoveLoop(); });
        ASSERT_TRUE(InMoveLoop()) << "the program takes hold of its window (" << Situation() << ")";
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            Sleep(20);
            MoveMouse(grab.x + dx * step / kSteps, grab.y + dy * step / kSteps, 0);
        }
        Sleep(20);
        MoveMouse(grab.x + dx, grab.y + dy, MOUSEEVENTF_LEFTUP);
        // The window follows the mouse while it moves; the drag is over only when the
        // program has left its move loop (a message that came in before would be handled
        // inside that loop).
        WaitUntil([&] { return !InMoveLoop(); });
        ASSERT_FALSE(InMoveLoop()) << "the program lets go of its window (" << Situation() << ")";
        RECT after;
        GetWindowRect(window_, &after);
        EXPECT_EQ(after.left, before.left + dx);
        EXPECT_EQ(after.top, before.top + dy);
    }

    void SystemCommand(WPARAM command) {
        PostMessageA(window_, WM_SYSCOMMAND, command, 0);
        WaitUntil([&] { return (IsZoomed(window_) != FALSE) == (command == SC_MAXIMIZE); });
    }

    void ChooseDateFormat(int format) {
        PostMessageA(window_, WM_COMMAND, MAKEWPARAM(kFormatCommand + format, 0), 0);
        EXPECT_EQ(CheckedFormatsOf(window_), std::vector<int>{format}) << "the item chosen is checked at once";
    }

    const std::vector<std::string>& UnexpectedDialogs() const { return unexpected_; }

private:
    // What a failed drag met: the window's state, the foreground, the pointer and any
    // dialog of the program.
    std::string Situation() const {
        POINT pointer{};
        GetCursorPos(&pointer);
        DialogSearch search{GetProcessId(process_), {}};
        EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
        std::string text = std::string(IsWindowEnabled(window_) ? "enabled" : "disabled") +
                           (GetForegroundWindow() == window_ ? ", in front" : ", not in front") + ", pointer at " +
                           std::to_string(pointer.x) + "," + std::to_string(pointer.y);
        for (HWND dialog : search.found) text += ", dialog \"" + TextOf(dialog) + "\"";
        return text;
    }

    bool InMoveLoop() const {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        return GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &thread) &&
               (thread.flags & GUI_INMOVESIZE);
    }

    template <typename Condition>
    static void WaitUntil(Condition condition) {
        for (int waited = 0; waited < 5000 && !condition(); waited += 20) Sleep(20);
    }

    // A mouse event at a point of the screen; the pointer's position is given in the
    // 0..65535 range of the whole screen.
    static void MoveMouse(int x, int y, DWORD buttons) {
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((x * 65536LL + width - 1) / width);
        input.mi.dy = static_cast<LONG>((y * 65536LL + height - 1) / height);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
        SendInput(1, &input, sizeof input);
    }

    // At start the program leads the user to an account: without one it asks for a new
    // account's name, ending balance and statement date, makes the file and says what to
    // enter next; with one it offers to open it. Each dialog is answered the way a person
    // gets to the register; the window is ready once a new account's last notice has been
    // answered, the window is enabled and no dialog of the program has been open for a
    // while. (Making the file can take longer than that on a slow disk: the window
    // is enabled between the last question and the notice.)
    bool GetToTheRegister(Account account) {
        const DWORD end = GetTickCount() + 20000;
        DWORD quietSince = GetTickCount();
        while (static_cast<int>(end - GetTickCount()) > 0) {
            if (WaitForSingleObject(process_, 0) != WAIT_TIMEOUT) return false;
            const bool answered = AnswerOpenDialogs();
            const bool ready = IsWindowVisible(window_) && IsWindowEnabled(window_) &&
                               (account == Account::Existing || noticeAnswered_);
            if (answered || !ready) quietSince = GetTickCount();
            else if (GetTickCount() - quietSince > 500) return true;
            Sleep(20);
        }
        return false;
    }

    // Answers every dialog of the program that is open now; true when there was one.
    bool AnswerOpenDialogs() {
        DialogSearch search{GetProcessId(process_), {}};
        EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
        bool any = false;
        for (HWND dialog : search.found) {
            any = true;
            bool known = false;
            for (HWND answered : answered_) known = known || answered == dialog;
            if (known) continue;
            answered_.push_back(dialog);
            Answer(dialog);
        }
        return any;
    }

    void Answer(HWND dialog) {
        const std::string caption = TextOf(dialog);
        if (HWND text = GetDlgItem(dialog, 0xFFFF)) {
            // A message box: only the notice that ends a new account's dialogs belongs to
            // an ordinary start.
            const std::string message = TextOf(text);
            if (message.rfind("You will now need to enter any outstanding transactions", 0) == 0)
                noticeAnswered_ = true;
            else
                unexpected_.push_back(caption + ": " + message);
            Press(dialog, IDOK);
        } else if (HWND field = GetDlgItem(dialog, kEntryFieldId)) {
            // The creation dialogs come with their first texts; only the name is empty.
            if (TextOf(field).empty())
                SendMessageTimeoutA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Household"), SMTO_ABORTIFHUNG,
                                    2000, nullptr);
            Press(dialog, IDOK);
        } else if (GetDlgItem(dialog, kAccountListId) || GetDlgItem(dialog, IDOK)) {
            // The account list (its first account is selected), the start-up choice's
            // "Open Existing Account", and the no-account dialog's OK, which offers the
            // choice again.
            Press(dialog, IDOK);
        } else {
            unexpected_.push_back(caption);
            Press(dialog, IDCANCEL);
        }
    }

    harness::TempFolder work_;
    HANDLE process_ = nullptr;
    HWND window_ = nullptr;
    std::vector<HWND> answered_;
    std::vector<std::string> unexpected_;
    bool noticeAnswered_ = false;
};

// What the user does during the first run.
enum class Action { Drag, Maximize, Restore, DateFormat };
struct Step {
    Action action;
    int a = 0, b = 0;  // Drag: by a, b pixels; DateFormat: format a
};

struct Restart {
    const char* name;
    std::vector<Step> firstRun;
    Options saved;  // the file after the first run
};

void PrintTo(const Restart& restart, std::ostream* out) { *out << restart.name; }

class ProgramOptionsRestartTest : public ::testing::TestWithParam<Restart> {
protected:
    void SetUp() override {
        documents_ = SpecialFolder(CSIDL_PERSONAL);
        appData_ = SpecialFolder(CSIDL_APPDATA);
        optionsPath_ = appData_ + "\\OrvantaGames\\Brassleaf\\Options.dta";
        RemoveProgramFolders();
        ASSERT_EQ(FindWindowA("CheckClass", nullptr), nullptr) << "another copy is running";
    }
    void TearDown() override { RemoveProgramFolders(); }
    void RemoveProgramFolders() {
        harness::RemoveTree(documents_ + "\\OrvantaGames");
        harness::RemoveTree(appData_ + "\\OrvantaGames");
    }

    // The file as seven numbers; the test fails when it is not one 28-byte record.
    Options ReadOptions() {
        const std::string bytes = harness::ReadWholeFile(optionsPath_);
        EXPECT_EQ(bytes.size(), 28u) << optionsPath_;
        std::int32_t numbers[7] = {};
        memcpy(numbers, bytes.data(), bytes.size() < sizeof numbers ? bytes.size() : sizeof numbers);
        return {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6]};
    }

    std::string documents_, appData_, optionsPath_;
};

void Perform(RunningProgram& program, const Step& step) {
    switch (step.action) {
        case Action::Drag: program.DragBy(step.a, step.b); break;
        case Action::Maximize: program.SystemCommand(SC_MAXIMIZE); break;
        case Action::Restore: program.SystemCommand(SC_RESTORE); break;
        case Action::DateFormat: program.ChooseDateFormat(step.a); break;
    }
}

RECT RectOf(const Options& options) {
    return {options.left, options.top, options.left + options.width, options.top + options.height};
}

std::string Describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

}  // namespace

TEST_P(ProgramOptionsRestartTest, SecondStartOpensAsTheFirstEnded) {
    const Restart& restart = GetParam();
    {
        RunningProgram first;
        ASSERT_TRUE(first.Start(RunningProgram::Account::New));
        // The first start found no options file and wrote the defaults.
        EXPECT_EQ(ReadOptions(), (Options{0, 1, 1, 0, 0, 800, 600}));
        RECT opened;
        GetWindowRect(first.Window(), &opened);
        EXPECT_EQ(Describe(opened), Describe({0, 0, 800, 600}));
        for (const Step& step : restart.firstRun) Perform(first, step);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(first.Close(), 0u);
        EXPECT_TRUE(first.UnexpectedDialogs().empty()) << first.UnexpectedDialogs().front();
    }
    EXPECT_EQ(ReadOptions(), restart.saved);

    RunningProgram second;
    ASSERT_TRUE(second.Start(RunningProgram::Account::Existing));
    HWND window = second.Window();
    EXPECT_EQ(CheckedFormatsOf(window), std::vector<int>{restart.saved.dateFormat});
    const bool maximized = restart.saved.startShow == 3;
    EXPECT_EQ(IsZoomed(window) != FALSE, maximized);
    RECT rect;
    GetWindowRect(window, &rect);
    if (maximized) {
        // Over the whole work area, and back at the saved place when restored.
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_LE(rect.left, work.left);
        EXPECT_LE(rect.top, work.top);
        EXPECT_GE(rect.right, work.right);
        EXPECT_GE(rect.bottom, work.bottom);
        second.SystemCommand(SC_RESTORE);
        GetWindowRect(window, &rect);
    }
    EXPECT_EQ(Describe(rect), Describe(RectOf(restart.saved)));
    EXPECT_EQ(second.Close(), 0u);
    EXPECT_TRUE(second.UnexpectedDialogs().empty()) << second.UnexpectedDialogs().front();

    // A run that moved nothing keeps the place; a restored window is saved as restored.
    Options kept = restart.saved;
    kept.cmdShow = kept.startShow = 1;
    EXPECT_EQ(ReadOptions(), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramOptionsRestartTest,
    ::testing::Values(
        Restart{"MovedWithDayFirstDates",
                {{Action::Drag, 100, 50}, {Action::DateFormat, 1}},
                {1, 1, 1, 100, 50, 800, 600}},
        Restart{"Maximized", {{Action::Maximize}}, {0, 3, 3, 0, 0, 800, 600}},
        Restart{"MovedThenMaximizedWithYearFirstDates",
                {{Action::Drag, 150, 70}, {Action::DateFormat, 3}, {Action::Maximize}},
                {3, 3, 3, 150, 70, 800, 600}},
        Restart{"MaximizedRestoredAndMoved",
                {{Action::Maximize}, {Action::Restore}, {Action::Drag, 60, 40}, {Action::DateFormat, 2}},
                {2, 1, 1, 60, 40, 800, 600}}),
    [](const ::testing::TestParamInfo<Restart>& info) { return std::string(info.param.name); });
