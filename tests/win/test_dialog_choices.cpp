// The dialogs of buttons only: the start-up choice with its two pictures, the reminder
// that an account is needed, and the About box.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/app_state.h"
#include "app/register_window.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "harness.h"

using harness::MainWindowTest;
using harness::WindowText;

namespace {

// Checks what these dialogs return, show and paint by acting inside each from a callback queued
// before Show opens it. For the pictures, CaptureClient copies the client area into a Pixels,
// ResourceBitmap loads the expected picture into the same layout, and Mismatches counts the
// differing pixels at a given place. Results differ by dialog: cancelling the start-up choice
// gives 0, cancelling the other two gives 2. Press is handled before it returns, whereas
// PressEscape only posts its keys, which take effect when the dialog's loop fetches them.
void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The Escape key as it reaches the dialog's own message loop.
void PressEscape(HWND dialog) {
    // GetFocus knows only windows of the calling thread and is null when none has the focus; the
    // dialog then gets the keys itself.
    HWND focus = GetFocus();
    // The low word of lParam is the repeat count and the next byte the scan code, both 1. The
    // release below also sets bits 30 and 31: the key was down and is going up.
    PostMessageA(focus ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(focus ? focus : dialog, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

// 32-bit pixels, top row first.
class Pixels {
public:
    Pixels(int width, int height) : width_(width), height_(height), bits_(static_cast<size_t>(width) * height) {}
    // The stored DWORD is 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so red and blue change places:
    // 0x00FF8040 becomes 0x004080FF. The top byte is dropped and never counts in a comparison. x
    // and y are not checked against the size.
    COLORREF At(int x, int y) const {
        const DWORD p = bits_[static_cast<size_t>(y) * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    BITMAPINFO Info() const {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        // A negative height asks GDI for the top row first; with a positive one the bottom row
        // would come first and At would read the picture upside down.
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        return info;
    }
    DWORD* Bits() { return bits_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    std::vector<DWORD> bits_;
};

Pixels ResourceBitmap(const char* name) {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), name);
    // If the bitmap cannot be loaded, the header stays zero and the result is 0 by 0 pixels.
    // Mismatches would find nothing wrong with such a picture, so the start-up test checks the
    // widths first.
    BITMAP header{};
    GetObjectA(bitmap, sizeof header, &header);
    Pixels pixels(header.bmWidth, header.bmHeight);
    BITMAPINFO info = pixels.Info();
    HDC dc = GetDC(nullptr);
    // Converts the bitmap to the 32 bits per pixel that Info asks for, whatever its own colour
    // depth, so that it can be compared with a capture.
    GetDIBits(dc, bitmap, 0, header.bmHeight, pixels.Bits(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    return pixels;
}

// The dialog's client area: as it stands in the window after a paint, or as the dialog
// prints itself into a context of ours (background, own painting, buttons).
enum class Capture { Painted, Printed };
Pixels CaptureClient(HWND dialog, Capture how) {
    RECT client;
    GetClientRect(dialog, &client);
    Pixels pixels(client.right, client.bottom);
    BITMAPINFO info = pixels.Info();
    void* bits = nullptr;
    HDC window = GetDC(dialog);
    // The section has the same size and row order as pixels, so one memcpy moves the whole image.
    // Its memory goes away with the section, so the copy has to come before DeleteObject.
    HBITMAP section = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(window);
    HGDIOBJ old = SelectObject(dc, section);
    // When printing, a spot the dialog leaves out stays black and cannot pass for the white
    // background the test expects.
    PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
    if (how == Capture::Printed) {
        PrintWindow(dialog, dc, PW_CLIENTONLY);
    } else {
        // Other test programs share the desktop: above them, no window of theirs clips the
        // dialog's own painting.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // UpdateWindow has the dialog paint at once instead of when its loop next runs, so the
        // BitBlt finds a fresh image.
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
        BitBlt(dc, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
    }
    // GDI may hold drawing calls back in a batch; without the flush, the memcpy could read the
    // section before they are carried out.
    GdiFlush();
    memcpy(pixels.Bits(), bits, static_cast<size_t>(client.right) * client.bottom * 4);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
    ReleaseDC(dialog, window);
    return pixels;
}

// How many pixels of a picture differ where the dialog should show it.
int Mismatches(const Pixels& shown, const Pixels& picture, int left, int top) {
    // The picture, moved by left and top, must fit inside shown. With 24 and 16, its pixel (0, 0)
    // is compared with (24, 16) of the dialog.
    int wrong = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (shown.At(left + x, top + y) != picture.At(x, y)) ++wrong;
    return wrong;
}

class ChoiceDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitDialogTable();
    }
    // The 0 is the LPARAM: these dialogs get no storage from the caller and answer only through
    // the result.
    int Show(int number, DLGPROC procedure) { return ShowDialog(appState.mainWindow, number, procedure, 0); }
};

}  // namespace

TEST_F(ChoiceDialogTest, StartupButtonsChooseOpenOrCreate) {
    answerer_.Expect(IDOK);
    EXPECT_EQ(Show(StartupDialog, StartupProc), 1) << "Open Existing Account";
    answerer_.Expect(IDCANCEL);
    EXPECT_EQ(Show(StartupDialog, StartupProc), 0) << "Create New Account";
    ASSERT_EQ(answerer_.Seen().size(), 2u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "") << "the start-up dialog has no title";
}

TEST_F(ChoiceDialogTest, EscapeOnTheStartupDialogCreatesANewAccount) {
    std::string createText;
    // Escape acts as IDCANCEL, the id of the create button. The OK queued here would give 1, so a
    // 0 shows that Escape came first.
    answerer_.Expect(IDOK, [&](HWND dialog) {
        createText = WindowText(GetDlgItem(dialog, IDCANCEL));
        PressEscape(dialog);
    });
    EXPECT_EQ(Show(StartupDialog, StartupProc), 0) << "Escape ends the dialog before the OK that follows";
    EXPECT_EQ(createText, "Create &New Account");
}

TEST_F(ChoiceDialogTest, StartupDialogShowsTheCoverAndTheNoticeAtTheirPlaces) {
    ASSERT_NE(introBitmap, nullptr) << "the main window loads the cover";
    const Pixels cover = ResourceBitmap("IntroScr");
    const Pixels notice = ResourceBitmap("CopyRight");
    ASSERT_EQ(cover.Width(), 291);
    ASSERT_EQ(notice.Width(), 320);
    // Each pass opens a new dialog and needs its own Expect.
    for (Capture how : {Capture::Painted, Capture::Printed}) {
        SCOPED_TRACE(how == Capture::Painted ? "painted" : "printed");
        int coverWrong = -1, noticeWrong = -1, coverShifted = -1;
        COLORREF margin = 0, between = 0;
        answerer_.Expect(IDOK, [&](HWND dialog) {
            const Pixels shown = CaptureClient(dialog, how);
            coverWrong = Mismatches(shown, cover, 24, 16);
            noticeWrong = Mismatches(shown, notice, 10, 178);
            coverShifted = Mismatches(shown, cover, 25, 16);
            // The cover starts at (24, 16) and the notice at (10, 178). So (5, 5) lies outside
            // both, and (20, 100) lies left of the cover and above the notice.
            margin = shown.At(5, 5);
            between = shown.At(20, 100);
        });
        EXPECT_EQ(Show(StartupDialog, StartupProc), 1);
        EXPECT_EQ(coverWrong, 0);
        EXPECT_EQ(noticeWrong, 0);
        EXPECT_GT(coverShifted, 1000) << "a picture one pixel off would not match";
        EXPECT_EQ(margin, RGB(255, 255, 255)) << "the dialog is white around its pictures";
        EXPECT_EQ(between, RGB(255, 255, 255));
    }
}

TEST_F(ChoiceDialogTest, StartupDialogLeavesTheCoverLoaded) {
    HBITMAP before = introBitmap;
    answerer_.Expect(IDOK, [](HWND dialog) {
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
    });
    EXPECT_EQ(Show(StartupDialog, StartupProc), 1);
    BITMAP header{};
    EXPECT_EQ(introBitmap, before);
    // An unchanged handle does not prove that the bitmap still exists, as deleting it would leave
    // the variable as it was; GetObjectA returns 0 for a deleted one.
    EXPECT_NE(GetObjectA(introBitmap, sizeof header, &header), 0) << "painting does not delete the cover";
    EXPECT_EQ(header.bmWidth, 291);
}

TEST_F(ChoiceDialogTest, NoAccountDialogEndsWithItsButtons) {
    std::string text;
    answerer_.Expect(IDOK, [&](HWND dialog) { text = WindowText(GetDlgItem(dialog, 2502)); });
    EXPECT_EQ(Show(NoAccountDialog, NoAccountProc), 1);
    answerer_.Expect(IDCANCEL, [](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(Show(NoAccountDialog, NoAccountProc), 2) << "Quit";
    EXPECT_EQ(text, "You must create an account or open an existing account to use Brassleaf.");
    EXPECT_EQ(answerer_.Seen()[0].caption, "Brassleaf");
}

TEST_F(ChoiceDialogTest, AboutBoxNamesTheProgramAndItsVersion) {
    std::vector<std::string> lines;
    HICON icon = nullptr;
    answerer_.Expect(IDOK, [&](HWND dialog) {
        // The texts are collected in the order of these ids, so lines[0] is control 2501 and
        // lines[1] is 2502.
        for (int id : {2501, 2502, 2503, 2505, 2506, 2507, 2508}) lines.push_back(WindowText(GetDlgItem(dialog, id)));
        icon = reinterpret_cast<HICON>(SendDlgItemMessageA(dialog, 2500, STM_GETICON, 0, 0));
    });
    EXPECT_EQ(Show(AboutDialog, AboutProc), 1);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "BRASSLEAF");
    EXPECT_EQ(lines[1], std::string("Version ") + BRASSLEAF_VERSION_TEXT);
    for (const std::string& line : lines) EXPECT_FALSE(line.empty());
    EXPECT_NE(icon, nullptr) << "the program's icon stands above its name";
    EXPECT_EQ(answerer_.Seen()[0].caption, "About");
}

TEST_F(ChoiceDialogTest, AboutBoxEndsWithEscapeToo) {
    // The queued OK would give 1; the 2 shows that Escape ended the box before it.
    answerer_.Expect(IDOK, [](HWND dialog) { PressEscape(dialog); });
    EXPECT_EQ(Show(AboutDialog, AboutProc), 2);
}
