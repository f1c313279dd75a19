/*
 * Describes the program's dialogs as data: one list of controls for each, and a table of their
 * styles, sizes and captions. The dialog number is the index into both, so dialogSpecs and the
 * lists in InitDialogTable must keep the same order. InitDialogTable has to run before the first
 * dialog opens: until then DialogControls answers null for every number, and the list view of the
 * import preview has not been requested from the common controls.
 */
#include "dialogs/dialog_table.h"

#include <commctrl.h>

#include "dialogs/import_dialogs.h"

#ifndef BRASSLEAF_VERSION_TEXT
#error "BRASSLEAF_VERSION_TEXT comes from the build: the About box shows it"
#endif

namespace {

// WS_SYSMENU is not included, so these styles ask for no close box in the title bar; the dialogs
// are left through their buttons or Escape, which arrives as IDCANCEL.
constexpr std::uint32_t kPopupCaption = WS_POPUP | WS_CAPTION;
constexpr std::uint32_t kLabel = WS_VISIBLE | SS_LEFT;
constexpr std::uint32_t kCentredLabel = WS_VISIBLE | SS_CENTER;
constexpr std::uint32_t kBlackFrame = WS_VISIBLE | SS_BLACKFRAME;
// Without ES_AUTOHSCROLL an edit control accepts no more typing than its width can show, so for
// the amount fields the width is a limit as well.
constexpr std::uint32_t kEntryField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
// A field whose longest text is wider than the field itself scrolls, so that it takes all
// its procedure reads: an account name of 88 characters, a date with a four-digit year.
constexpr std::uint32_t kScrollingEntryField = kEntryField | ES_AUTOHSCROLL;
// The button styles leave out WS_TABSTOP; the dialog manager still turns Enter and Escape into the
// default button's command and IDCANCEL.
constexpr std::uint32_t kDefaultButton = WS_VISIBLE | BS_DEFPUSHBUTTON;
constexpr std::uint32_t kButton = WS_VISIBLE | BS_PUSHBUTTON;
// LBS_NOTIFY is what makes the list report selection changes and double clicks, which
// PickerCommand handles. LBS_SORT must stay out: the row number is used as the index of the
// caller's entry.
constexpr std::uint32_t kAccountList = WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY;

// Every dialog ends with the white corner mark; a list ends with an entry without class.
constexpr DialogControlSpec kCornerMark = {0, 0, 1, 1, kCornerMarkId, WS_VISIBLE | SS_WHITERECT, L"static", L"", 0, {}};
// The lists carry no count, so this entry alone marks where one stops. It must come last in each
// of them, since whatever follows it would not belong to the dialog.
constexpr DialogControlSpec kEndOfList = {0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, {}};

// BS_RADIOBUTTON, unlike the automatic kind, does not change its own mark on a click, so checking
// one choice and clearing the other is work for the dialog's code. The fields 2100 and 2101 stand
// beside the labels From and To.
const DialogControlSpec printRangeControls[] = {
    {54, 50, 23, 9, 2500, kLabel, L"STATIC", L"From:", 0, {}},
    {54, 64, 23, 9, 2501, kLabel, L"STATIC", L"To:", 0, {}},
    {15, 31, 23, 12, 1000, WS_VISIBLE | BS_RADIOBUTTON, L"BUTTON", L"&All", 0, {}},
    {15, 49, 32, 12, 1001, WS_VISIBLE | BS_RADIOBUTTON, L"BUTTON", L"&Range", 0, {}},
    {79, 48, 33, 12, 2100, kScrollingEntryField, L"EDIT", L"", 0, {}},
    {79, 63, 33, 12, 2101, kScrollingEntryField, L"EDIT", L"", 0, {}},
    {29, 96, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {76, 96, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {8, 13, 117, 71, 2504, WS_VISIBLE | BS_GROUPBOX, L"button", L"Print Range", 0, {}},
    kCornerMark,
    kEndOfList,
};

// AccountPickerProc finds its controls by kAccountListId and kFileNameId, so both ids must be
// kept. OpenPicker replaces the file name given here before the dialog is shown.
const DialogControlSpec openAccountControls[] = {
    {6, 17, 111, 43, kAccountListId, kAccountList, L"LISTBOX", L"", 0, {}},
    {50, 63, 70, 9, kFileNameId, kLabel, L"STATIC", L"CHECK1.BLF", 0, {}},
    {26, 79, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {65, 79, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {6, 6, 33, 9, 2500, kLabel, L"STATIC", L"Account:", 0, {}},
    {6, 63, 37, 9, 2501, kLabel, L"STATIC", L"File Name:", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The frame 2504 leaves a small margin around the account name: it spans 6 to 116 across and 17 to
// 30 down, the label 8 to 115 and 19 to 28. DeleteVerifyProc fills both CHECK1.BLF labels when it
// opens.
const DialogControlSpec deleteVerifyControls[] = {
    {6, 17, 110, 13, 2504, kBlackFrame, L"static", L"", 0, {}},
    {8, 19, 107, 9, kAccountListId, kLabel, L"STATIC", L"CHECK1.BLF", 0, {}},
    {6, 6, 33, 9, 2500, kLabel, L"STATIC", L"Account:", 0, {}},
    {6, 35, 37, 9, 2501, kLabel, L"STATIC", L"File Name:", 0, {}},
    {26, 50, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {65, 50, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {50, 35, 70, 9, kFileNameId, kLabel, L"STATIC", L"CHECK1.BLF", 0, {}},
    {5, 79, 101, 18, 2502, kLabel, L"STATIC", L"Deletion of this account is permanent.", 0, {}},
    {5, 72, 102, 2, 2503, kBlackFrame, L"static", L"", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The same controls as in openAccountControls, in another order, which does no harm because
// AccountPickerProc looks them up by id. OpenPicker passes the number of dialog 1 to CenterDialog
// for both, so the two should keep one size, now 122 by 99.
const DialogControlSpec deleteAccountControls[] = {
    {6, 17, 111, 43, kAccountListId, kAccountList, L"LISTBOX", L"", 0, {}},
    {50, 63, 70, 9, kFileNameId, kLabel, L"STATIC", L"CHECK1.BLF", 0, {}},
    {6, 6, 33, 9, 2500, kLabel, L"STATIC", L"Account:", 0, {}},
    {6, 63, 37, 9, 2501, kLabel, L"STATIC", L"File Name:", 0, {}},
    {26, 79, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {65, 79, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The entry field comes first and is the only control here with WS_TABSTOP, so the dialog opens
// with the focus in it. RefuseEntry also needs its id, kEntryFieldId, to bring the user back.
const DialogControlSpec accountNameControls[] = {
    {5, 18, 111, 12, kEntryFieldId, kScrollingEntryField, L"EDIT", L"", 0, {}},
    {26, 38, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {65, 38, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {16, 6, 80, 9, 2500, kLabel, L"STATIC", L"Checking Account Name:", 0, {}},
    {5, 69, 101, 27, 2501, kLabel, L"STATIC",
     L"Enter a name for this checking account.  Examples:  Tom's Checking, State Bank.", 0, {}},
    {5, 62, 102, 2, 2502, kBlackFrame, L"static", L"", 0, {}},
    kCornerMark,
    kEndOfList,
};

// This field does not scroll, so its 42 units must have room for the amounts typed into it. The
// dollar sign is a label to its left, not part of the text that is read.
const DialogControlSpec endingBalanceControls[] = {
    {32, 18, 42, 12, kEntryFieldId, kEntryField, L"EDIT", L"", 0, {}},
    {21, 38, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {60, 38, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {25, 6, 55, 9, 2500, kLabel, L"STATIC", L"Ending Balance:", 0, {}},
    {5, 69, 101, 27, 2501, kLabel, L"STATIC",
     L"Enter the ending balance from your last statement for this checking account.", 0, {}},
    {25, 20, 4, 9, 2502, kLabel, L"STATIC", L"$", 0, {}},
    {5, 62, 102, 2, 2503, kBlackFrame, L"static", L"", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The hints show a two-digit year, but the field scrolls and so can also take a ten-character date
// such as 12/31/2003, wider than its 32 units.
const DialogControlSpec statementDateControls[] = {
    {38, 18, 32, 12, kEntryFieldId, kScrollingEntryField, L"EDIT", L"", 0, {}},
    {21, 38, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {60, 38, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {46, 6, 19, 9, 2500, kLabel, L"STATIC", L"Date:", 0, {}},
    {5, 63, 101, 27, 2501, kLabel, L"STATIC",
     L"Enter the date from your last statement for this checking account.  Format:  MM/DD/YY ", 0, {}},
    {5, 87, 94, 9, 2502, kLabel, L"STATIC", L"(i.e. 12/31/03).", 0, {}},
    {5, 58, 102, 2, 2503, kBlackFrame, L"static", L"", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The upper part stays free for the pictures that StartupProc paints at fixed pixel places, down
// to pixel 228. Where a dialog unit is 2 pixels high, the upper button starts at pixel 232, just
// below them; moving either side means checking the other.
const DialogControlSpec startupControls[] = {
    {11, 134, 148, 14, IDOK, kDefaultButton, L"BUTTON", L"&Open Existing Account", 0, {}},
    {11, 116, 148, 14, IDCANCEL, kButton, L"BUTTON", L"Create &New Account", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The three labels are as wide as the dialog, 100 units, so their centred text sits in its middle.
// The button is centred by its position: (100 - 32) / 2 = 34. Label 3070 starts empty, to be
// filled while the dialog is open.
const DialogControlSpec printingControls[] = {
    {0, 10, 100, 9, 2500, kCentredLabel, L"STATIC", L"Sending", 0, {}},
    {0, 20, 100, 9, 3070, kCentredLabel, L"STATIC", L"", 0, {}},
    {0, 30, 100, 9, 2501, kCentredLabel, L"STATIC", L"to print spooler.", 0, {}},
    {34, 50, 32, 14, IDCANCEL, kDefaultButton, L"BUTTON", L"Cancel", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The About box names the program and says what it is; it carries no maker's address
// or web site, since the program has none.
const DialogControlSpec aboutControls[] = {
    {60, 17, 16, 16, 2500, WS_VISIBLE | SS_ICON, L"STATIC", L"CheckIcon", 0, {}},
    {10, 41, 116, 9, 2501, kCentredLabel, L"STATIC", L"BRASSLEAF", 0, {}},
    {22, 51, 94, 9, 2502, kCentredLabel, L"STATIC", L"Version " BRASSLEAF_VERSION_TEXT, 0, {}},
    {13, 75, 112, 9, 2503, kCentredLabel, L"STATIC", L"Free software: see README.md", 0, {}},
    {22, 90, 94, 9, 2505, kCentredLabel, L"STATIC", L"CHECKBOOK REGISTER", 0, {}},
    {22, 100, 94, 9, 2506, kCentredLabel, L"STATIC", L"for Windows", 0, {}},
    {22, 110, 94, 9, 2507, kCentredLabel, L"STATIC", L"one account at a time", 0, {}},
    {1, 128, 130, 9, 2508, kCentredLabel, L"STATIC", L"Your accounts stay on this computer.", 0, {}},
    {48, 149, 42, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    kCornerMark,
    kEndOfList,
};

// Laid out like endingBalanceControls, but with a field of 47 units instead of 42, as this balance
// may be longer: 14 characters against 11. This field does not scroll either.
const DialogControlSpec statementBalanceControls[] = {
    {32, 18, 47, 12, kEntryFieldId, kEntryField, L"EDIT", L"", 0, {}},
    {21, 38, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {60, 38, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    {28, 6, 55, 9, 2500, kLabel, L"STATIC", L"Current Balance:", 0, {}},
    {5, 69, 101, 26, 2501, kLabel, L"STATIC",
     L"Enter the current (ending) balance from your checking account bank statement.", 0, {}},
    {25, 20, 4, 9, 2502, kLabel, L"STATIC", L"$", 0, {}},
    {5, 62, 102, 2, 2503, kBlackFrame, L"static", L"", 0, {}},
    kCornerMark,
    kEndOfList,
};

// Both buttons are default push buttons: neither answer is the one to fall into.
const DialogControlSpec noAccountControls[] = {
    {5, 7, 101, 26, 2502, kLabel, L"STATIC",
     L"You must create an account or open an existing account to use Brassleaf.", 0, {}},
    {21, 38, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {60, 38, 31, 14, IDCANCEL, kDefaultButton, L"BUTTON", L"&Quit", 0, {}},
    kCornerMark,
    kEndOfList,
};

// The bank file's new entries in columns, drawn from the procedure's data as they scroll
// into view (a download may bring thousands); the reasons of the lines not read below.
constexpr std::uint32_t kEntryList = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                     LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
// LBS_NOINTEGRALHEIGHT keeps the list at exactly the height given, where a list box would
// otherwise shrink to whole rows. WS_HSCROLL shows a bar only after the list has been told how
// wide its text is (LB_SETHORIZONTALEXTENT).
constexpr std::uint32_t kReasonList = WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP |
                                      LBS_NOINTEGRALHEIGHT;

// The labels start empty because their texts depend on the file. SysListView32 comes from the
// common controls: if its class is not registered, the control cannot be created and the dialog as
// a whole normally fails to open.
const DialogControlSpec importPreviewControls[] = {
    {6, 6, 288, 18, kImportSummaryId, kLabel, L"STATIC", L"", 0, {}},
    {6, 26, 288, 130, kImportEntriesId, kEntryList, L"SysListView32", L"", 0, {}},
    {6, 160, 288, 9, kImportMatchedId, kLabel, L"STATIC", L"", 0, {}},
    {6, 172, 288, 9, kImportUnreadableId, kLabel, L"STATIC", L"", 0, {}},
    {6, 183, 288, 36, kImportReasonsId, kReasonList, L"LISTBOX", L"", 0, {}},
    {6, 222, 288, 18, kImportDateNoteId, kLabel, L"STATIC", L"", 0, {}},
    {112, 246, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {157, 246, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    kCornerMark,
    kEndOfList,
};

// kAccountListId appears again because an id has to be unique only within its own dialog. The rows
// keep the order in which they are added, as the style does not sort.
const DialogControlSpec importAccountControls[] = {
    {6, 6, 138, 18, 2500, kLabel, L"STATIC", L"This file holds several accounts. Choose the one to import:", 0, {}},
    {6, 27, 138, 43, kAccountListId, kAccountList, L"LISTBOX", L"", 0, {}},
    {34, 78, 31, 14, IDOK, kDefaultButton, L"BUTTON", L"&OK", 0, {}},
    {85, 78, 31, 14, IDCANCEL, kButton, L"BUTTON", L"&Cancel", 0, {}},
    kCornerMark,
    kEndOfList,
};

// All null until InitDialogTable fills it.
const DialogControlSpec* dialogControlLists[kDialogCount] = {};

}  // namespace

namespace {
// A dialog of the table: no menu, the system's class, no font of its own, placed by centring.
constexpr DialogSpec Dialog(std::uint32_t style, std::uint16_t width, std::uint16_t height, const wchar_t* caption) {
    // The position stays 0, 0 and the font size 0 with an empty name. In a template without a
    // font, dialog units follow the system font, so the sizes below are not pixels.
    return {style, 0, 0, 0, width, height, L"", L"", caption, 0, L""};
}
}  // namespace

// The place in this table is the dialog number, from 0 for Print Range to 13 for the choice among
// a bank file's accounts. Numbers 4, 5 and 6 share a caption, as they ask for a new account's
// name, balance and date. Number 8 is the only one with WS_VISIBLE: a modal dialog is shown by the
// system anyway, a modeless one without that style has to be shown by its creator.
const DialogSpec dialogSpecs[kDialogCount] = {
    Dialog(kPopupCaption, 136, 119, L"Print Range"),
    Dialog(kPopupCaption, 122, 99, L"Open Existing Account"),
    Dialog(kPopupCaption, 122, 102, L"Delete Account Verification"),
    Dialog(kPopupCaption, 122, 99, L"Delete Existing Account"),
    Dialog(kPopupCaption, 122, 99, L"Create New Account"),
    Dialog(kPopupCaption, 112, 99, L"Create New Account"),
    Dialog(kPopupCaption, 112, 99, L"Create New Account"),
    Dialog(WS_POPUP | WS_BORDER, 170, 154, L""),
    Dialog(WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 76, L"Printing"),
    Dialog(kPopupCaption, 139, 175, L"About"),
    Dialog(kPopupCaption, 112, 99, L"Balance Brassleaf"),
    Dialog(kPopupCaption, 112, 58, L"Brassleaf"),
    Dialog(kPopupCaption, 300, 266, L"Import Bank File"),
    Dialog(kPopupCaption, 150, 99, L"Import Bank File"),
};

void InitDialogTable() {
    // The order must match dialogSpecs: entry 12, importPreviewControls, belongs to the 300 by 266
    // dialog there. One list too many does not compile, but one too few leaves the last pointer
    // null, and two exchanged lists give each dialog the other's controls.
    const DialogControlSpec* const lists[kDialogCount] = {
        printRangeControls,    openAccountControls,   deleteVerifyControls, deleteAccountControls,
        accountNameControls,   endingBalanceControls, statementDateControls, startupControls,
        printingControls,      aboutControls,         statementBalanceControls, noAccountControls,
        importPreviewControls, importAccountControls,
    };
    // Only pointers to the static lists are copied, so they stay valid for the whole run and a
    // second call changes nothing.
    for (int n = 0; n < kDialogCount; ++n) dialogControlLists[n] = lists[n];
    INITCOMMONCONTROLSEX classes{};
    // The call below checks this size and fails when it is not set.
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&classes);
}

// A number outside 0 to 13 gives null, as does any number before InitDialogTable has run, so
// callers have one value to test for. The list returned is shared and constant; nobody frees it.
const DialogControlSpec* DialogControls(int dialogNumber) {
    if (dialogNumber < 0 || dialogNumber >= kDialogCount) return nullptr;
    return dialogControlLists[dialogNumber];
}
