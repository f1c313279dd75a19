#pragma once
#include <windows.h>

#include "ledger/date_converter.h"
#include "ledger/printout.h"

// The two dialogs of printing: the choice of what to print (dialog 0) and the notice
// shown while the pages go to the spooler (dialog 8).

// Dialog 0's parameter: the dates it offers, as display texts, and on OK the range chosen.
struct PrintRangeChoice {
    char fromText[kDisplayDateSize] = {};
    char toText[kDisplayDateSize] = {};
    PrintRange range;
};

// Dialog 0; parameter: a PrintRangeChoice*. "All" or "Range" (plain radio buttons that
// the procedure checks itself); From and To take input only while Range is checked. OK
// with Range checks From, then To, in the date format in use, and refuses a From after
// To; a refused date keeps the dialog open with the focus in its field. Ends with 1 for
// OK and 2 for Cancel.
INT_PTR CALLBACK PrintRangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 8's parameter: what it shows and whether its Cancel (or Escape) was pressed.
struct PrintingState {
    const char* documentName = "";
    bool cancelled = false;
};

// Dialog 8, run modeless while a job prints; parameter: a PrintingState*. It never ends
// itself: Cancel only marks the job cancelled, and the job destroys the dialog.
INT_PTR CALLBACK PrintingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The control ids of the two dialogs.
constexpr int kPrintAllId = 1000;
constexpr int kPrintRangeId = 1001;
constexpr int kRangeFromId = 2100;
constexpr int kRangeToId = 2101;
constexpr int kPrintingNameId = 3070;
