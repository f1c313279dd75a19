/*
 * Holds expected values as plain literals, with one accessor to hand them out. The first call to
 * Golden builds the whole list, each dialog owning the rows of its controls, and later calls
 * return the same constant vector, so nothing has to be set up beforehand. Sizes and ids are
 * written as bare numbers instead of the program's constants; styles are combined from Windows
 * flags, the common combinations through the shorthands below.
 */
#pragma once
// The fourteen dialogs as they are meant to be, typed in by hand: caption, size and style
// of each dialog, and id, class, text, place, size and style of each control. The
// program's dialog table, the templates built from it and the dialogs it really opens are
// all held against this list, so a wrong number in the table cannot pass by being
// compared with itself.
#include <windows.h>
#include <commctrl.h>

#include <vector>

namespace dialog_golden {

// The rows fill these fields by position, so reordering the integers here would still compile and
// silently change every row. {2500, "STATIC", "From:", 54, 50, 23, 9, ...} reads as id 2500 at x
// 54, y 50, 23 wide and 9 high.
struct GoldenControl {
    // Unique only within its dialog: 2110 is a list box in dialog 1 but a STATIC in dialog 2, so a
    // lookup needs the dialog as well. 1 and 2 are IDOK and IDCANCEL.
    int id;
    // Windows ignores case in class names, so "STATIC" and "static" make the same kind of control,
    // but a case-sensitive comparison tells them apart.
    const char* windowClass;  // exactly as the table writes it
    // Test for null before comparing: null accepts varying text, while "" means that the control
    // has none. With SS_ICON, as for "CheckIcon", the text names an icon resource instead of words
    // to display.
    const char* text;         // null: a particular of the maker or the product, any text but empty
    // Counted from the dialog's top left corner. In dialog 13, 150 wide, OK starts at 34 and
    // Cancel ends at 85 + 31 = 116, which leaves the same 34 on the right.
    int x, y, width, height;  // table units
    // A style read back from a live control includes WS_CHILD, so that bit has to be masked out
    // before the two are compared.
    DWORD style;              // without WS_CHILD, which every control gets when it is built
};

struct GoldenDialog {
    // Equals the dialog's index in the list, 0 to 13; inserting a row in the middle would break
    // that match.
    int number;
    // Not a unique key: dialogs 4, 5 and 6 share one caption, and 12 and 13 another. Only dialog 7
    // has an empty one.
    const char* caption;  // empty: no title
    int width, height;
    // WS_CAPTION already contains the WS_BORDER bit, so testing for WS_BORDER alone does not
    // single out dialog 7. Only dialog 8 has WS_VISIBLE; a modeless dialog made without it stays
    // hidden until it is shown explicitly, whereas Windows shows a modal one itself.
    DWORD style;
    // In a dialog template the order of controls is also their tab order. Dialogs 1 and 3 hold
    // identical controls in a different order, so sorting or rearranging rows loses a real
    // difference. The 845 control comes last in each dialog.
    std::vector<GoldenControl> controls;
};

// Part of every control's style here; a child window without it stays hidden even when its dialog
// is shown. SS_LEFT, ES_LEFT and BS_PUSHBUTTON are zero, so V | SS_LEFT has the same value as V
// alone.
inline constexpr DWORD V = WS_VISIBLE;
// Without ES_AUTOHSCROLL an edit field takes only as much text as fits its visible width. That is
// the case for the amount fields of dialogs 5 and 10, so their widths of 42 and 47 also limit what
// can be typed.
inline constexpr DWORD kEdit = V | WS_BORDER | WS_TABSTOP | ES_LEFT;
// The fields whose longest text is wider than they are scroll: the account name (88
// characters) and the dates, which may be typed with a four-digit year (10 characters).
inline constexpr DWORD kScrollingEdit = kEdit | ES_AUTOHSCROLL;
// LBS_NOTIFY makes the list send its dialog LBN_SELCHANGE and LBN_DBLCLK; without it a selection
// would go unreported. LBS_NOINTEGRALHEIGHT is absent, so Windows may shrink the box to a whole
// number of lines, and a live list can be lower than its row says. List 2131 in dialog 12 spells
// out its own style and does have that flag.
inline constexpr DWORD kList = V | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY;

// The list is a local static of an inline function, so all source files that include this header
// share one copy. It lives until the program ends, and references to its rows stay valid because
// callers get it as const.
inline const std::vector<GoldenDialog>& Golden() {
    static const std::vector<GoldenDialog> dialogs = {
        {0, "Print Range", 136, 119, WS_POPUP | WS_CAPTION,
         {
             {2500, "STATIC", "From:", 54, 50, 23, 9, V | SS_LEFT},
             {2501, "STATIC", "To:", 54, 64, 23, 9, V | SS_LEFT},
             {1000, "BUTTON", "&All", 15, 31, 23, 12, V | BS_RADIOBUTTON},
             {1001, "BUTTON", "&Range", 15, 49, 32, 12, V | BS_RADIOBUTTON},
             {2100, "EDIT", "", 79, 48, 33, 12, kScrollingEdit},
             {2101, "EDIT", "", 79, 63, 33, 12, kScrollingEdit},
             {1, "BUTTON", "&OK", 29, 96, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 76, 96, 31, 14, V | BS_PUSHBUTTON},
             {2504, "button", "Print Range", 8, 13, 117, 71, V | BS_GROUPBOX},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {1, "Open Existing Account", 122, 99, WS_POPUP | WS_CAPTION,
         {
             {2110, "LISTBOX", "", 6, 17, 111, 43, kList},
             {2113, "STATIC", "CHECK1.BLF", 50, 63, 70, 9, V | SS_LEFT},
             {1, "BUTTON", "&OK", 26, 79, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 65, 79, 31, 14, V | BS_PUSHBUTTON},
             {2500, "STATIC", "Account:", 6, 6, 33, 9, V | SS_LEFT},
             {2501, "STATIC", "File Name:", 6, 63, 37, 9, V | SS_LEFT},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {2, "Delete Account Verification", 122, 102, WS_POPUP | WS_CAPTION,
         {
             {2504, "static", "", 6, 17, 110, 13, V | SS_BLACKFRAME},
             {2110, "STATIC", "CHECK1.BLF", 8, 19, 107, 9, V | SS_LEFT},
             {2500, "STATIC", "Account:", 6, 6, 33, 9, V | SS_LEFT},
             {2501, "STATIC", "File Name:", 6, 35, 37, 9, V | SS_LEFT},
             {1, "BUTTON", "&OK", 26, 50, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 65, 50, 31, 14, V | BS_PUSHBUTTON},
             {2113, "STATIC", "CHECK1.BLF", 50, 35, 70, 9, V | SS_LEFT},
             {2502, "STATIC", "Deletion of this account is permanent.", 5, 79, 101, 18, V | SS_LEFT},
             {2503, "static", "", 5, 72, 102, 2, V | SS_BLACKFRAME},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {3, "Delete Existing Account", 122, 99, WS_POPUP | WS_CAPTION,
         {
             {2110, "LISTBOX", "", 6, 17, 111, 43, kList},
             {2113, "STATIC", "CHECK1.BLF", 50, 63, 70, 9, V | SS_LEFT},
             {2500, "STATIC", "Account:", 6, 6, 33, 9, V | SS_LEFT},
             {2501, "STATIC", "File Name:", 6, 63, 37, 9, V | SS_LEFT},
             {1, "BUTTON", "&OK", 26, 79, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 65, 79, 31, 14, V | BS_PUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {4, "Create New Account", 122, 99, WS_POPUP | WS_CAPTION,
         {
             {2120, "EDIT", "", 5, 18, 111, 12, kScrollingEdit},
             {1, "BUTTON", "&OK", 26, 38, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 65, 38, 31, 14, V | BS_PUSHBUTTON},
             {2500, "STATIC", "Checking Account Name:", 16, 6, 80, 9, V | SS_LEFT},
             {2501, "STATIC", "Enter a name for this checking account.  Examples:  Tom's Checking, State Bank.", 5, 69,
              101, 27, V | SS_LEFT},
             {2502, "static", "", 5, 62, 102, 2, V | SS_BLACKFRAME},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {5, "Create New Account", 112, 99, WS_POPUP | WS_CAPTION,
         {
             {2120, "EDIT", "", 32, 18, 42, 12, kEdit},
             {1, "BUTTON", "&OK", 21, 38, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 60, 38, 31, 14, V | BS_PUSHBUTTON},
             {2500, "STATIC", "Ending Balance:", 25, 6, 55, 9, V | SS_LEFT},
             {2501, "STATIC", "Enter the ending balance from your last statement for this checking account.", 5, 69,
              101, 27, V | SS_LEFT},
             {2502, "STATIC", "$", 25, 20, 4, 9, V | SS_LEFT},
             {2503, "static", "", 5, 62, 102, 2, V | SS_BLACKFRAME},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {6, "Create New Account", 112, 99, WS_POPUP | WS_CAPTION,
         {
             {2120, "EDIT", "", 38, 18, 32, 12, kScrollingEdit},
             {1, "BUTTON", "&OK", 21, 38, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 60, 38, 31, 14, V | BS_PUSHBUTTON},
             {2500, "STATIC", "Date:", 46, 6, 19, 9, V | SS_LEFT},
             {2501, "STATIC",
              "Enter the date from your last statement for this checking account.  Format:  MM/DD/YY ", 5, 63, 101,
              27, V | SS_LEFT},
             {2502, "STATIC", "(i.e. 12/31/03).", 5, 87, 94, 9, V | SS_LEFT},
             {2503, "static", "", 5, 58, 102, 2, V | SS_BLACKFRAME},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {7, "", 170, 154, WS_POPUP | WS_BORDER,
         {
             {1, "BUTTON", "&Open Existing Account", 11, 134, 148, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "Create &New Account", 11, 116, 148, 14, V | BS_PUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {8, "Printing", 100, 76, WS_POPUP | WS_VISIBLE | WS_CAPTION,
         {
             {2500, "STATIC", "Sending", 0, 10, 100, 9, V | SS_CENTER},
             {3070, "STATIC", "", 0, 20, 100, 9, V | SS_CENTER},
             {2501, "STATIC", "to print spooler.", 0, 30, 100, 9, V | SS_CENTER},
             {2, "BUTTON", "Cancel", 34, 50, 32, 14, V | BS_DEFPUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {9, "About", 139, 175, WS_POPUP | WS_CAPTION,
         {
             {2500, "STATIC", "CheckIcon", 60, 17, 16, 16, V | SS_ICON},
             {2501, "STATIC", "BRASSLEAF", 10, 41, 116, 9, V | SS_CENTER},
             {2502, "STATIC", nullptr, 22, 51, 94, 9, V | SS_CENTER},   // the version line
             {2503, "STATIC", nullptr, 13, 75, 112, 9, V | SS_CENTER},  // the maker's notice
             {2505, "STATIC", nullptr, 22, 90, 94, 9, V | SS_CENTER},   // the maker's name
             {2506, "STATIC", nullptr, 22, 100, 94, 9, V | SS_CENTER},  // street
             {2507, "STATIC", nullptr, 22, 110, 94, 9, V | SS_CENTER},  // town and postal code
             {2508, "STATIC", nullptr, 1, 128, 130, 9, V | SS_CENTER},  // web site
             {1, "BUTTON", "&OK", 48, 149, 42, 14, V | BS_DEFPUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {10, "Balance Brassleaf", 112, 99, WS_POPUP | WS_CAPTION,
         {
             {2120, "EDIT", "", 32, 18, 47, 12, kEdit},
             {1, "BUTTON", "&OK", 21, 38, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 60, 38, 31, 14, V | BS_PUSHBUTTON},
             {2500, "STATIC", "Current Balance:", 28, 6, 55, 9, V | SS_LEFT},
             {2501, "STATIC", "Enter the current (ending) balance from your checking account bank statement.", 5, 69,
              101, 26, V | SS_LEFT},
             {2502, "STATIC", "$", 25, 20, 4, 9, V | SS_LEFT},
             {2503, "static", "", 5, 62, 102, 2, V | SS_BLACKFRAME},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {11, "Brassleaf", 112, 58, WS_POPUP | WS_CAPTION,
         {
             {2502, "STATIC", "You must create an account or open an existing account to use Brassleaf.", 5, 7, 101,
              26, V | SS_LEFT},
             {1, "BUTTON", "&OK", 21, 38, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Quit", 60, 38, 31, 14, V | BS_DEFPUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        // The import's preview: its counts, the new entries in columns, the lines not read.
        {12, "Import Bank File", 300, 266, WS_POPUP | WS_CAPTION,
         {
             {2500, "STATIC", "", 6, 6, 288, 18, V | SS_LEFT},
             {2130, "SysListView32", "", 6, 26, 288, 130,
              V | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                  LVS_NOSORTHEADER},
             {2501, "STATIC", "", 6, 160, 288, 9, V | SS_LEFT},
             {2502, "STATIC", "", 6, 172, 288, 9, V | SS_LEFT},
             {2131, "LISTBOX", "", 6, 183, 288, 36, V | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP |
                                                         LBS_NOINTEGRALHEIGHT},
             {2503, "STATIC", "", 6, 222, 288, 18, V | SS_LEFT},
             {1, "BUTTON", "&OK", 112, 246, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 157, 246, 31, 14, V | BS_PUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
        {13, "Import Bank File", 150, 99, WS_POPUP | WS_CAPTION,
         {
             {2500, "STATIC", "This file holds several accounts. Choose the one to import:", 6, 6, 138, 18,
              V | SS_LEFT},
             {2110, "LISTBOX", "", 6, 27, 138, 43, kList},
             {1, "BUTTON", "&OK", 34, 78, 31, 14, V | BS_DEFPUSHBUTTON},
             {2, "BUTTON", "&Cancel", 85, 78, 31, 14, V | BS_PUSHBUTTON},
             {845, "static", "", 0, 0, 1, 1, V | SS_WHITERECT},
         }},
    };
    return dialogs;
}

}  // namespace dialog_golden
