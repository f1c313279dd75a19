#pragma once
#include <windows.h>

#include "ledger/printout.h"
#include "print/print_dialogs.h"

// Everything a printout shows, gathered before the job starts.
struct Printout {
    int viewMode = ViewCurrent;
    PrintRange range;
    PrintSelection selection;
    char accountName[96] = {};
    char todayText[kDateTextSize] = {};   // "YYYYMMDD"
    double openingBalance = 0.0;
    double endingBalance = 0.0;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Prints copies of the printout as one job named jobName on the printer's device
// context, while dialog 8 (progress, may be null) shows state and answers its Cancel
// between pages. A job that fails or is cancelled is ended with AbortDoc.
PrintOutcome PrintDocument(HDC printer, const char* jobName, const Printout& printout, int copies,
                           HWND progress, PrintingState& state);
