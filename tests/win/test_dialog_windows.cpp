// Dialogs run for real through ShowDialog: every dialog opens from its template with its
// controls in place, in the dialog font and on white, centred over the main window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_window.h"
#include "common/app_state.h"
#include "common/fonts.h"
#include "dialogs/account_choice.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_table.h"
#include "dialogs/dialog_template.h"
#include "dialogs/import_dialogs.h"
#include "dialogs/show_dialog.h"
#include "failing_calls.h"
#include "harness.h"
#include "ledger/program_ledger.h"
#include "register/date_error.h"

using harness::MainWindowTest;

namespace {

// The printing dialogs have no procedure of their own yet; this one opens them the way
// every procedure does and ends on either button.
int openedNumber = -1;
// Gets its dialog's number from openedNumber, because RunFor passes 0 as the parameter. RunFor
// therefore has to be called before the dialog is shown.
INT_PTR CALLBACK PlainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // The number makes CenterDialog give the controls the dialog font; with -1 it would only
        // move the window.
        CenterDialog(dialog, openedNumber, 0);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The button's id becomes the dialog's result: 1 for OK and 2 for Cancel.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    // Other messages, the colour ones among them, fall to the dialog manager's defaults.
    return FALSE;
}

// The system reports the name as it was registered, such as "Static", so compare it with a
// template's "static" without regard to case. If the call fails, the zeroed buffer gives an empty
// string.
std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Keeps the low byte of each character, so it suits texts whose characters are all below 256. The
// pointer must not be null.
std::string Narrow(const wchar_t* text) {
    std::string result;
    for (; *text; ++text) result += static_cast<char>(*text);
    return result;
}

RECT ClientRectOf(HWND control, HWND dialog) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A null source window stands for screen coordinates. The RECT is passed as two points, its
    // top left and bottom right corners, and both are moved into the dialog's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Table units are two pixels each, up to what the dialog units drop: the dialog manager
// turns dialog units into pixels with the system's base units.
int PixelsX(int tableValue) {
    // Repeats both conversions in turn, because each one rounds: the template drops the remainder,
    // then MulDiv rounds to nearest. With a base of 7, 122 becomes 139 units and then 243 pixels,
    // not 244.
    const int baseX = LOWORD(GetDialogBaseUnits());
    return MulDiv(tableValue * 8 / baseX, baseX, 4);
}
int PixelsY(int tableValue) {
    // With a base of 13, 99 becomes 121 units and then 197 pixels; with a base of 16 it is exactly
    // 198.
    const int baseY = HIWORD(GetDialogBaseUnits());
    return MulDiv(tableValue * 16 / baseY, baseY, 8);
}

// For screenshots: with BRASSLEAF_DIALOG_SHOTS naming a folder, each dialog stays open
// until a script has taken its picture (it removes the "ready" file this writes).
void HoldForScreenshot(int number) {
    const char* folder = getenv("BRASSLEAF_DIALOG_SHOTS");
    // In an ordinary run the variable is unset or empty, and the test goes on without waiting.
    if (!folder || !*folder) return;
    char ready[MAX_PATH];
    snprintf(ready, sizeof ready, "%s\\dialog-%d.ready", folder, number);
    // CREATE_ALWAYS also accepts a file left over from an earlier run. If it cannot be created,
    // the loop below finds no file and ends at once.
    HANDLE file = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // Gives up after 600 turns of 50, so a script that never removes the file cannot hold up the
    // run for good.
    for (int waited = 0; waited < 30000 && GetFileAttributesA(ready) != INVALID_FILE_ATTRIBUTES; waited += 50)
        harness::Pump(50);
}

// Width of a line of text in a font: the bold face of Arial has wider letters.
int WidthOf(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    // 22 is the number of characters in the text, without the terminator.
    GetTextExtentPoint32A(dc, "Checking Account Name:", 22, &size);
    // The font has to be out of the device context before that is released, so the previous one is
    // put back.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// A real parameter for each dialog's procedure.
struct DialogRun {
    DLGPROC procedure;
    LPARAM parameter;
};

// The fixture owns the buffers that the dialogs read and write through pointers. They are members
// and not locals because RunFor returns before the dialog opens.
class DialogWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base class comes first here and last in TearDown, so the dialog data is set up
        // inside the harness's lifetime.
        MainWindowTest::SetUp();
        InitDialogTable();
        snprintf(names_[0], sizeof names_[0], "Household");
        snprintf(names_[1], sizeof names_[1], "Savings");
        snprintf(fileNames_[0], sizeof fileNames_[0], "CHECK1.BLF");
        snprintf(fileNames_[1], sizeof fileNames_[1], "SAMPLE.BLF");
        // Must agree with the two rows filled in above.
        choice_.count = 2;
        // Points at the first character of the first row; the second name begins 89 bytes further
        // on, at the next row of names_. The file names are laid out the same way with rows of
        // 256.
        choice_.names = names_[0];
        // Uses the program's own path buffer in place of one in the fixture.
        choice_.paths = appState.pendingPath;
        choice_.fileNames = fileNames_[0];
        snprintf(statements_[0].accountId, sizeof statements_[0].accountId, "000123456");
        snprintf(statements_[1].accountId, sizeof statements_[1].accountId, "4111-0000");
        // The choice holds only a pointer to these statements, so the array and the count have to
        // change together.
        accounts_.statements = statements_;
        accounts_.count = 2;
        preview_.accountName = "Household";
        snprintf(text_, sizeof text_, "0.00");
        snprintf(date_, sizeof date_, "12/31/04");
    }
    void TearDown() override {
        // Done before the base class tears down, so that a failure switched on by a test, such as
        // noTemplateMemory, is called off first.
        calls_.Heal();
        MainWindowTest::TearDown();
    }

    // Picks the procedure and the data it expects, and notes the number for PlainProc. The casts
    // are unchecked: a procedure paired with another type's pointer would compile and misread it.
    DialogRun RunFor(int number) {
        openedNumber = number;
        switch (number) {
            case OpenAccountDialog:
            case DeleteAccountDialog: return {AccountPickerProc, reinterpret_cast<LPARAM>(&choice_)};
            case DeleteVerifyDialog: return {DeleteVerifyProc, reinterpret_cast<LPARAM>(&choice_)};
            // Emptied on each call, so the field does not start with a name left by an earlier
            // dialog.
            case AccountNameDialog: name_[0] = '\0'; return {AccountNameProc, reinterpret_cast<LPARAM>(name_)};
            case EndingBalanceDialog: return {EndingBalanceProc, reinterpret_cast<LPARAM>(text_)};
            case StatementDateDialog: return {StatementDateProc, reinterpret_cast<LPARAM>(date_)};
            case StartupDialog: return {StartupProc, 0};
            case AboutDialog: return {AboutProc, 0};
            case StatementBalanceDialog: return {StatementBalanceProc, reinterpret_cast<LPARAM>(text_)};
            case NoAccountDialog: return {NoAccountProc, 0};
            case ImportPreviewDialog: return {ImportPreviewProc, reinterpret_cast<LPARAM>(&preview_)};
            case ImportAccountDialog: return {ImportAccountProc, reinterpret_cast<LPARAM>(&accounts_)};
            // Dialogs without a case here are opened by PlainProc, which needs no data.
            default: return {PlainProc, 0};
        }
    }

    BankStatement statements_[2] = {};
    ImportAccountChoice accounts_;
    ImportPreview preview_;
    test_calls::FailingCalls calls_;
    char names_[2][89] = {};
    char fileNames_[2][256] = {};
    AccountChoice choice_;
    char name_[kAccountNameStorage] = {};
    char text_[kStatementBalanceStorage] = {};
    char date_[kStatementDateStorage] = {};
};

// A static control that draws no text: a frame, a filled rectangle or the icon.
bool IsPicture(const DialogControlSpec& control) {
    // The class is tested first because the same low style bits mean other things elsewhere: 3 is
    // SS_ICON for a static control but BS_AUTOCHECKBOX for a button.
    if (_wcsicmp(control.windowClass, L"static") != 0) return false;
    // The static types are numbers and not flags, so the masked value has to be compared whole.
    // SS_BLACKFRAME is 7 and contains all the bits of SS_ICON, 3, and SS_WHITERECT, 6.
    const DWORD type = control.style & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BLACKFRAME || type == SS_WHITERECT;
}

// The texts that the procedures put into controls when their dialog opens.
bool TextReplacedWhenOpened(int number, int id) {
    // The file name counts in every dialog, the account list's id only in the one that verifies a
    // deletion.
    if (id == kFileNameId || (number == DeleteVerifyDialog && id == kAccountListId)) return true;
    if (id == kEntryFieldId) return true;
    // The preview's counts and its note on the dates.
    if (number == ImportPreviewDialog) return id >= kImportSummaryId && id <= kImportDateNoteId;
    return number == StatementDateDialog && (id == 2501 || id == 2502);
}

}  // namespace

TEST_F(DialogWindowTest, EveryDialogOpensWithItsControlsInPlaceInTheDialogFontOnWhite) {
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (int number = 0; number < kDialogCount; ++number) {
        SCOPED_TRACE(number);
        const DialogSpec& layout = dialogSpecs[number];
        bool checked = false;
        // Queued before ShowDialog, which does not return until the dialog has ended. The checks
        // run while it is open, and the dialog is then answered with Cancel.
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            checked = true;
            RECT client;
            GetClientRect(dialog, &client);
            // A template's size describes the client area, so the frame and caption are left out
            // of the comparison.
            EXPECT_EQ(client.right, PixelsX(layout.width));
            EXPECT_EQ(client.bottom, PixelsY(layout.height));
            // WS_SYSMENU is in the mask on the left but not on the right, so the check also fails
            // if a dialog gains a system menu.
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)) & (WS_CAPTION | WS_SYSMENU),
                      layout.style & WS_CAPTION);
            // The list has no count; an entry with a null class ends it.
            for (const DialogControlSpec* control = DialogControls(number); control->windowClass; ++control) {
                SCOPED_TRACE(control->id);
                HWND window = GetDlgItem(dialog, control->id);
                // A failure here leaves only this callback, so the rest of this dialog's controls
                // go unchecked while the outer test carries on.
                ASSERT_NE(window, nullptr);
                EXPECT_STRCASEEQ(ClassOf(window).c_str(), Narrow(control->windowClass).c_str());
                const RECT rect = ClientRectOf(window, dialog);
                EXPECT_EQ(rect.left, PixelsX(control->x));
                EXPECT_EQ(rect.top, PixelsY(control->y));
                const bool picture = IsPicture(*control);
                // An icon takes the icon's size; a list box shows whole lines only.
                if (!picture || (control->style & SS_TYPEMASK) != SS_ICON) {
                    EXPECT_EQ(rect.right - rect.left, PixelsX(control->width));
                }
                if (!picture && ClassOf(window) != "ListBox") {
                    EXPECT_EQ(rect.bottom - rect.top, PixelsY(control->height));
                }
                // Frames, rectangles and the icon draw no text and keep no font.
                if (!picture) {
                    // The very handle is compared, so a second font that looks the same would not
                    // pass.
                    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), fontSet.dialogFont);
                }
                if (!picture && ClassOf(window) != "ListBox" && !TextReplacedWhenOpened(number, control->id)) {
                    EXPECT_EQ(harness::WindowText(window), Narrow(control->text));
                }
            }
            // These two are opened by PlainProc, which does not answer the colour messages.
            if (number != PrintRangeDialog && number != PrintingDialog) {
                HDC dc = GetDC(dialog);
                // For the colour messages a dialog procedure returns the brush itself as its
                // result, so it can be asked for directly. The stock white brush is one shared
                // handle, which makes comparing handles enough.
                EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(dialog))),
                          white);
                EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(GetDlgItem(dialog, 845)))),
                          white);
                ReleaseDC(dialog, dc);
            }
            HoldForScreenshot(number);
        });
        const DialogRun run = RunFor(number);
        const int result = ShowDialog(appState.mainWindow, number, run.procedure, run.parameter);
        // Without this, a dialog that never opened would pass, since its checks sit in the
        // callback.
        EXPECT_TRUE(checked);
        // Cancel normally comes back as 2, the value of IDCANCEL; the startup dialog's procedure
        // turns it into 0.
        EXPECT_EQ(result, number == StartupDialog ? 0 : 2);
        // Numbers start at 0, so after dialog 3 there must be four entries. An unexpected message
        // box would make the count too high.
        ASSERT_EQ(answerer_.Seen().size(), static_cast<size_t>(number + 1));
        EXPECT_EQ(answerer_.Seen().back().caption, Narrow(layout.caption));
    }
}

TEST_F(DialogWindowTest, TheDialogFontIsBoldArial) {
    LOGFONTA font{};
    // This gives the font as it was asked for; the metrics and the face name below tell what the
    // system really chose for it.
    ASSERT_NE(GetObjectA(fontSet.dialogFont, sizeof font, &font), 0);
    HDC dc = GetDC(appState.mainWindow);
    HGDIOBJ old = SelectObject(dc, fontSet.dialogFont);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(appState.mainWindow, dc);
    EXPECT_GE(metrics.tmWeight, FW_BOLD);
    // A negative height asks for 13 pixels of character height, without the internal leading that
    // a positive value would include.
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_GT(WidthOf(fontSet.dialogFont), WidthOf(fontSet.registerFont)) << "the bold face is drawn, not the regular";
    // "Arial Bold" where the system has a face of that name, bold "Arial" otherwise.
    EXPECT_TRUE(std::string(font.lfFaceName) == "Arial Bold" || std::string(font.lfFaceName) == "Arial")
        << font.lfFaceName;
    // Wine stands in the metric-compatible Liberation Sans for Arial.
    EXPECT_TRUE(std::string(face) == "Arial" || std::string(face) == "Liberation Sans") << face;
}

TEST_F(DialogWindowTest, DialogIsCentredOverTheMainWindowWithHalvesRoundedDown) {
    struct Place { int left, top, width, height; };
    // Odd differences of size, and a main window partly off the screen on each side:
    // the dialog follows it there and is not pulled back.
    const Place places[] = {{0, 0, 800, 600}, {37, 21, 801, 603}, {-500, -300, 800, 600}, {700, 500, 801, 601}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.left);
        // The rectangle is read back below, so the expected place follows from the size the window
        // really took.
        MoveWindow(appState.mainWindow, place.left, place.top, place.width, place.height, TRUE);
        RECT main;
        GetWindowRect(appState.mainWindow, &main);
        answerer_.Expect(IDCANCEL, [&](HWND dialog) {
            RECT own;
            GetWindowRect(dialog, &own);
            const int width = own.right - own.left, height = own.bottom - own.top;
            // Only the difference of the sizes is halved, so a negative position does not change
            // the rounding. A main window 801 wide and a dialog 300 wide leave 501, and the dialog
            // starts 250 from the left edge.
            EXPECT_EQ(own.left, main.left + (main.right - main.left - width) / 2);
            EXPECT_EQ(own.top, main.top + (main.bottom - main.top - height) / 2);
            // The centre stands within half a pixel of the main window's centre.
            EXPECT_LE(std::abs((own.left + own.right) - (main.left + main.right)), 1);
            // Each sum is twice a centre, so a difference of 1 is half a pixel and no fraction is
            // lost.
            EXPECT_LE(std::abs((own.top + own.bottom) - (main.top + main.bottom)), 1);
        });
        EXPECT_EQ(ShowDialog(appState.mainWindow, NoAccountDialog, NoAccountProc, 0), 2);
    }
    // One dialog for each place and no message box besides.
    ASSERT_EQ(answerer_.Seen().size(), 4u);
}

TEST_F(DialogWindowTest, CenterDialogTakesAnOffsetAndSetsNoFontWithoutANumber) {
    HFONT before = nullptr;
    answerer_.Expect(IDOK, [&](HWND dialog) {
        HWND label = GetDlgItem(dialog, 2502);
        // Takes away the font given on opening; otherwise the label would have one whether or not
        // the next call sets it.
        SendMessageA(label, WM_SETFONT, 0, FALSE);
        RECT centred;
        // The procedure has already centred the dialog with no offset, so this is the place the 25
        // pixels are counted from.
        GetWindowRect(dialog, &centred);
        CenterDialog(dialog, -1, 25);
        RECT lowered;
        GetWindowRect(dialog, &lowered);
        EXPECT_EQ(lowered.top, centred.top + 25);
        EXPECT_EQ(lowered.left, centred.left);
        EXPECT_EQ(lowered.right - lowered.left, centred.right - centred.left);
        EXPECT_EQ(lowered.bottom - lowered.top, centred.bottom - centred.top);
        // Kept for after the dialog has closed, when the label can no longer be asked.
        before = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
        // The same call with a real number gives the font back, which shows that the number alone
        // made the difference.
        CenterDialog(dialog, NoAccountDialog, 0);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)), fontSet.dialogFont);
    });
    EXPECT_EQ(ShowDialog(appState.mainWindow, NoAccountDialog, NoAccountProc, 0), 1);
    EXPECT_EQ(before, nullptr) << "no font is given for dialog number -1";
}

TEST_F(DialogWindowTest, TemplateThatCannotBeMadeIsReportedAndGivesZero) {
    calls_.noTemplateMemory = true;
    HWND owner = nullptr;
    // The owner is read while the box is open, because its handle means nothing once it has
    // closed.
    answerer_.Expect(IDOK, [&](HWND box) { owner = GetWindow(box, GW_OWNER); });
    // 0 sets this failure apart from the -1 of a dialog that could not be created, but it is also
    // what the startup dialog gives on Cancel.
    EXPECT_EQ(ShowDialog(appState.mainWindow, AboutDialog, AboutProc, 0), 0);
    // Has to hold before the entries are indexed.
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Brass Leaf");
    EXPECT_EQ(answerer_.Seen()[0].text, "Insufficient memory.");
    EXPECT_EQ(owner, appState.mainWindow);
}

TEST_F(DialogWindowTest, DialogThatCannotBeCreatedGivesMinusOne) {
    // An owner that is no window: the system cannot create the dialog.
    HWND noWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7654));
    // The test rests on this number not being a window, so that is checked first.
    ASSERT_FALSE(IsWindow(noWindow));
    // No answer is queued, since neither a dialog nor a message is expected to appear.
    EXPECT_EQ(ShowDialog(noWindow, AboutDialog, AboutProc, 0), -1);
    EXPECT_TRUE(answerer_.Seen().empty());
}

TEST_F(DialogWindowTest, ShowDateErrorShowsTheVariantForTheFormatInUse) {
    // Format 3 is the one written YY/DD/MM in the messages below.
    dateConverter.SetDateFormat(3);
    // Two answers for three calls, because the call with 4 must not open a box.
    answerer_.Expect(IDOK);
    answerer_.Expect(IDOK);
    ShowDateError(appState.mainWindow, 0);
    ShowDateError(appState.mainWindow, 4);  // no such variant: nothing is shown
    // A valid call after the ignored one shows that the second answer was still waiting.
    ShowDateError(appState.mainWindow, 3);
    ASSERT_EQ(answerer_.Seen().size(), 2u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Incorrect Date Format");
    EXPECT_EQ(answerer_.Seen()[0].text,
              "Enter a valid date in the following format YY/DD/MM (i.e. 04/31/12) or delete this transaction.");
    // The second box belongs to variant 3, so the entries follow the boxes shown and not the calls
    // made.
    EXPECT_EQ(answerer_.Seen()[1].text, "Enter a valid \"Range To\" date in the following format YY/DD/MM (i.e. 04/31/12).");
}
