#include "print/print_register.h"

#include <windows.h>
#include <commdlg.h>
#include <winspool.h>

#include "common/app_state.h"
#include "common/message_box.h"
#include "dialogs/dialog_table.h"
#include "dialogs/dialog_template.h"
#include "dialogs/show_dialog.h"
#include "ledger/program_ledger.h"
#include "print/print_dialogs.h"
#include "print/print_job.h"
#include "register/view_balances.h"
#include "storage/format/account_data.h"

namespace {

// Asked before the Print dialog: where no printer exists, that dialog would only say so
// in its own words and then look like a cancel.
bool PrinterInstalled() {
    DWORD needed = 0;
    DWORD returned = 0;
    if (EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned))
        return returned > 0;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > 0;
}

// The dates the range dialog offers: the first and last dated entries of the view.
void OfferDates(PrintRangeChoice& choice) {
    const TransactionNode* first = nullptr;
    const TransactionNode* last = nullptr;
    FindDatedEnds(transactionList, appState.viewMode, &first, &last);
    if (first) dateConverter.DisplayDate(first->record->dateText, choice.fromText, sizeof choice.fromText);
    if (last) dateConverter.DisplayDate(last->record->dateText, choice.toText, sizeof choice.toText);
}

// The printer the user chose, always in portrait: a register does not fit across.
HDC PortraitPrinter(const PRINTDLGA& chosen) {
    if (!chosen.hDevNames) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(chosen.hDevNames));
    if (!names) return nullptr;
    const char* base = reinterpret_cast<const char*>(names);
    DEVMODEA* mode = chosen.hDevMode ? static_cast<DEVMODEA*>(GlobalLock(chosen.hDevMode)) : nullptr;
    if (mode) {
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = DMORIENT_PORTRAIT;
    }
    HDC printer = CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
    if (mode) GlobalUnlock(chosen.hDevMode);
    GlobalUnlock(chosen.hDevNames);
    return printer;
}

// The system's Print dialog: printer and copies, no pages and no selection. Null when
// the user cancelled; failed tells a failure of the dialog itself.
HDC ChoosePrinter(int& copies, bool& failed) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = appState.mainWindow;
    dialog.Flags = PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    dialog.nCopies = 1;
    failed = false;
    if (!PrintDlgA(&dialog)) {
        failed = CommDlgExtendedError() != 0;
        return nullptr;
    }
    copies = dialog.nCopies > 0 ? dialog.nCopies : 1;
    HDC printer = PortraitPrinter(dialog);
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    failed = printer == nullptr;
    return printer;
}

void GatherPrintout(Printout& printout, const PrintRange& range) {
    printout.viewMode = appState.viewMode;
    printout.range = range;
    printout.selection = SelectPrintedEntries(transactionList, appState.viewMode, range, appState.openingBalance);
    accountData.AccountName(printout.accountName, sizeof printout.accountName);
    dateConverter.TodayText(printout.todayText, sizeof printout.todayText);
    printout.openingBalance = appState.openingBalance;
    printout.endingBalance = appState.endingBalance;
}

// Dialog 8, modeless: the job answers its messages between pages.
HWND ShowPrintingDialog(PrintingState& state) {
    HGLOBAL dialogTemplate = BuildDialogTemplate(PrintingDialog);
    if (!dialogTemplate) return nullptr;
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(dialogTemplate),
                                             appState.mainWindow, PrintingProc, reinterpret_cast<LPARAM>(&state));
    GlobalFree(dialogTemplate);
    return dialog;
}

PrintOutcome RunPrintJob(HDC printer, const Printout& printout, int copies) {
    char jobName[128] = {};
    GetWindowTextA(appState.mainWindow, jobName, sizeof jobName);
    PrintingState state;
    state.documentName = printout.accountName;
    // Disabled first: the register takes no click from the moment the dialog shows.
    EnableWindow(appState.mainWindow, FALSE);
    HWND progress = ShowPrintingDialog(state);
    const PrintOutcome outcome = PrintDocument(printer, jobName, printout, copies, progress, state);
    // Enabled before the dialog goes, so that the activation returns to the main window.
    EnableWindow(appState.mainWindow, TRUE);
    if (progress) DestroyWindow(progress);
    return outcome;
}

}  // namespace

void PrintRegister() {
    if (!appState.accountOpen) return;
    // The balances printed are the ones of the view in use; a limit passed is shown as
    // the register shows it, so the result is not reported again here.
    RecalculateBalances();
    PrintRangeChoice choice;
    OfferDates(choice);
    if (ShowDialog(appState.mainWindow, PrintRangeDialog, PrintRangeProc, reinterpret_cast<LPARAM>(&choice)) != 1)
        return;
    if (!PrinterInstalled()) {
        ShowInfo(appState.mainWindow, kNoPrinterText, kPrintTitle);
        return;
    }
    int copies = 1;
    bool failed = false;
    HDC printer = ChoosePrinter(copies, failed);
    if (!printer) {
        if (failed) ShowInfo(appState.mainWindow, kPrintFailedText, kPrintTitle);
        return;
    }
    Printout printout;
    GatherPrintout(printout, choice.range);
    const PrintOutcome outcome = RunPrintJob(printer, printout, copies);
    DeleteDC(printer);
    if (outcome == PrintOutcome::Failed) ShowInfo(appState.mainWindow, kPrintFailedText, kPrintTitle);
}
