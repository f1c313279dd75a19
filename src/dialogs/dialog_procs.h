#pragma once
#include <windows.h>

#include <cstddef>

#include "ledger/date_converter.h"

// The procedures of the program's dialogs, each run through ShowDialog with the dialog
// of the same name (dialog_table.h) and one parameter, kept only while the dialog is
// open. Each ends with the result its dialog's callers expect: 1 for OK (or the first
// choice) and 2 for Cancel unless said otherwise. Wrong input never ends a dialog: the
// entry field gets the focus and a message owned by the dialog says what is expected.

// Least sizes of the text storage the entry dialogs are given: each procedure hands back
// at most one character less, with its 0 byte.
constexpr std::size_t kAccountNameStorage = 89;       // dialog 4: 88 characters
constexpr std::size_t kEndingBalanceStorage = 12;     // dialog 5: 11 characters
constexpr std::size_t kStatementDateStorage = kTypedDateSize;  // dialog 6: 10 characters
constexpr std::size_t kStatementBalanceStorage = 15;  // dialog 10: 14 characters

// Dialogs 1 and 3; parameter: an AccountChoice*. Lists count names, shows the file name
// of the selected one and writes its number (from 1) into selected. A double click on a
// name ends the dialog like OK.
INT_PTR CALLBACK AccountPickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 2; parameter: an AccountChoice* whose names and fileNames are the one account's
// name and file name. OK deletes the file at appState.pendingPath and ends with 1; when
// the file cannot be deleted, says so and stays open.
INT_PTR CALLBACK DeleteVerifyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 4; parameter: char storage of kAccountNameStorage holding the first text (empty).
// On OK the storage holds the name; an empty name is refused.
INT_PTR CALLBACK AccountNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 5; parameter: char storage of kEndingBalanceStorage holding "0.00". On OK the
// storage holds the amount with its commas removed (empty means 0), within
// -9,999,999.99 to 999,999.99.
INT_PTR CALLBACK EndingBalanceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 10; as dialog 5 with kStatementBalanceStorage, within -9,999,999.99 to 9,999,999.99.
INT_PTR CALLBACK StatementBalanceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 6; parameter: char storage of kStatementDateStorage holding today's display
// date. On OK the program's dateConverter holds the parsed date.
INT_PTR CALLBACK StatementDateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the two hint texts of the statement-date dialog for the date format in use.
void FillStatementDateHints(HWND dialog);

// Dialog 7; no parameter. Paints the cover and the notice bitmaps above its buttons.
// "Open Existing Account" ends with 1, "Create New Account" (and Escape) with 0.
INT_PTR CALLBACK StartupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 11; no parameter. OK ends with 1, Quit with 2.
INT_PTR CALLBACK NoAccountProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 9; no parameter. OK ends with 1, Escape with 2.
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
