#pragma once
#include <windows.h>

// The program's application-wide state; one instance, `appState`.
struct AppState {
    HWND mainWindow = nullptr;      // owner of the program's message boxes
    int accountOpen = 0;            // 1 while an account is open
    bool accountModified = false;   // the open account may differ from its file
    char accountPath[772] = {};     // file of the open account; "new" before the first one
    char pendingPath[772] = {};     // input of the account opening: empty asks, "new" opens nothing
    int transactionCount = 0;       // entries shown in the current view
    int viewMode = 1;               // 1 Current (reconciled entries hidden), 0 All
    int viewMenuId = 1012;          // the checked View menu item
    int topIndex = 0;               // position, in the view, of the entry in the first row
    double openingBalance = 0.0;    // total of the reconciled entries
    double endingBalance = 0.0;     // running balance after the last entry shown
};

extern AppState appState;
