#pragma once
#include <windows.h>

#include <cstdint>

// Brassleaf has no dialog resources: every dialog box is described here and turned into
// an in-memory template when it is shown. Sizes and positions are in table units, which
// the template builder scales so that one unit is two screen pixels.

// The dialogs, named by their number in the table.
enum DialogNumber : int {
    PrintRangeDialog = 0,
    OpenAccountDialog = 1,
    DeleteVerifyDialog = 2,
    DeleteAccountDialog = 3,
    AccountNameDialog = 4,
    EndingBalanceDialog = 5,
    StatementDateDialog = 6,
    StartupDialog = 7,
    PrintingDialog = 8,
    AboutDialog = 9,
    StatementBalanceDialog = 10,
    NoAccountDialog = 11,
    ImportPreviewDialog = 12,
    ImportAccountDialog = 13,
};
constexpr int kDialogCount = 14;

// Control ids shared by the table and the procedures.
constexpr int kAccountListId = 2110;   // the list of account names (the name, in dialog 2)
constexpr int kFileNameId = 2113;      // the file name of the chosen account
constexpr int kEntryFieldId = 2120;    // the single entry field of the entry dialogs
// The two hint lines of the statement-date dialog: the pattern, then the example.
constexpr int kDateHintPatternId = 2501;
constexpr int kDateHintExampleId = 2502;
constexpr int kCornerMarkId = 845;     // the white 1-by-1 rectangle that ends every dialog

// One dialog: what goes into its DLGTEMPLATE.
struct DialogSpec {
    std::uint32_t style;
    std::uint8_t itemCount;   // 0: the builder counts the controls itself
    std::int16_t x, y;        // 0: every dialog is centred when it opens
    std::uint16_t width, height;
    const wchar_t* menu;         // empty: no menu
    const wchar_t* windowClass;  // empty: the system's dialog class
    const wchar_t* caption;      // empty: no title
    std::int16_t pointSize;      // only with DS_SETFONT, which no dialog has
    const wchar_t* fontName;
};

// One control: what goes into its DLGITEMTEMPLATE. A dialog's list of controls ends
// with an entry whose windowClass is null.
struct DialogControlSpec {
    std::uint16_t x, y, width, height;
    std::uint16_t id;
    std::uint32_t style;         // without WS_CHILD, which the builder adds to every control
    const wchar_t* windowClass;  // a class name, never an atom
    const wchar_t* text;
    std::uint8_t extraLength;    // 0: no control gets creation data
    std::uint8_t extraData[10];
};

extern const DialogSpec dialogSpecs[kDialogCount];

// Stores the reference to each dialog's control list and registers the list-view class
// that the import preview uses; called once when the main window is created, before any
// dialog can be shown.
void InitDialogTable();

// The control list of a dialog, or null for a number outside the table or before
// InitDialogTable has run.
const DialogControlSpec* DialogControls(int dialogNumber);
