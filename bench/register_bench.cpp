// How long the register makes a person wait, measured in the real program under Wine:
// an edited row committed and saved (the key that leaves the row until the account file
// has been replaced), a row move and a page move, in accounts of 1,000 to 100,000 entries.
// The row's commit is timed to the replaced file and, like every other figure, until
// the register has been painted again, since that is what the person waits for; beside
// it the save alone, its floor. Prints min / median / max in milliseconds, and the
// platform's floor for a page move. Run by bench/run-win-bench.sh register_bench.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_window.h"
#include "app/options.h"
#include "app/register_window.h"
#include "bench_account.h"
#include "bench_clock.h"
#include "common/app_state.h"
#include "ledger/program_ledger.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "resources/resource_ids.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"
#include "storage/save_account.h"

bool loggingEnabled = false;

namespace {

constexpr int kRuns = 35;
// The account size the targets are set for.
constexpr int kTargetEntries = 100000;

// The fastest and the median of a figure.
struct Timing {
    double fastest = 0.0;
    double median = 0.0;
};

// The figures the targets are read from, at kTargetEntries (the floor at any size).
struct TargetFigures {
    Timing editFloor;
    Timing focusFloor;
    Timing saveAlone;
    Timing commitSaved;
    Timing amountCommitSaved;
    Timing rowMove;
    Timing pageMove;
};
TargetFigures figures;

Timing Report(const char* what, int entries, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const Timing timing{times.front(), times[times.size() / 2]};
    printf("%-38s %7d entries: min %7.3f  median %7.3f  max %7.3f ms\n", what, entries, timing.fastest,
           timing.median, times.back());
    fflush(stdout);
    return timing;
}

void KeepAtTarget(int entries, Timing& kept, Timing timing) {
    if (entries == kTargetEntries) kept = timing;
}

void ReportRatio(const char* what, Timing figure, Timing floor, const char* target) {
    printf("  %-36s median %7.3f / %7.3f = %5.2f   fastest %7.3f / %7.3f = %5.2f   (%s)\n", what, figure.median,
           floor.median, figure.median / floor.median, figure.fastest, floor.fastest, figure.fastest / floor.fastest,
           target);
}

// The targets as ratios, from the figures of this one run. On a machine shared with other
// work the fastest runs show the program's own cost best; the medians include the load.
void ReportTargets() {
    printf("\ntargets at %d entries, from this run:\n", kTargetEntries);
    ReportRatio("row move, no edit / 5 ms", figures.rowMove, Timing{5.0, 5.0}, "at most 1");
    ReportRatio("row move / focus to a plain edit", figures.rowMove, figures.focusFloor, "no target");
    ReportRatio("commit + save / save alone", figures.commitSaved, figures.saveAlone, "at most 1.2");
    ReportRatio("amount commit + save / save alone", figures.amountCommitSaved, figures.saveAlone, "no target");
    ReportRatio("page move / 133 plain edits", figures.pageMove, figures.editFloor, "kept at 0.4 or below");
    fflush(stdout);
}

void OpenAccount(int entries, const char* path) {
    transactionList.Clear();
    for (int i = 0; i < entries; ++i) {
        TransactionRecord& record = *transactionList.Append()->record;
        char date[9];
        snprintf(date, sizeof date, "%04d%02d%02d", 2004 + i / 3000, 1, 1);
        record.SetDate(date, static_cast<uint16_t>(2004 + i / 3000), 1);
        char label[32];
        snprintf(label, sizeof label, "ENTRY %d", i);
        record.SetDescription(label);
        record.SetPayment(1.25);
    }
    ShowBenchAccount(path);
}

// The platform's floor for a page move: 133 new texts into plain edit controls of a
// plain window, and the paint that shows them.
void MeasureEditFloor() {
    HWND window = CreateWindowExA(0, "static", "floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    std::vector<HWND> edits;
    for (int i = 0; i < kGridCellCount; ++i)
        edits.push_back(CreateWindowExA(0, "edit", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, (i % 7) * 100,
                                        (i / 7) * 24, 90, 22, window, nullptr, GetModuleHandleA(nullptr), nullptr));
    PumpMessages();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const double start = Now();
        for (int i = 0; i < kGridCellCount; ++i) {
            char text[16];
            snprintf(text, sizeof text, "%d %d", run, i);
            SetWindowTextA(edits[i], text);
        }
        PumpMessages();
        times.push_back(Now() - start);
    }
    figures.editFloor = Report("floor: 133 texts into plain edits", 0, times);
    // A row move's floor: the focus moved to a plain edit of the next row, its text
    // selected, and the paint that shows it.
    times.clear();
    for (int run = 0; run < kRuns; ++run) {
        const double start = Now();
        HWND next = edits[(run % 2 ? 8 : 9) * 7 + 1];
        SetFocus(next);
        SendMessageA(next, EM_SETSEL, 0, -1);
        PumpMessages();
        times.push_back(Now() - start);
    }
    figures.focusFloor = Report("floor: focus to a plain edit a row down", 0, times);
    DestroyWindow(window);
}

GridCommand Key(int key) {
    GridCommand command;
    command.kind = CommandKey;
    command.key = key;
    command.cellIndex = kColumnCount * registerGrid.currentRow + registerGrid.currentColumn;
    return command;
}

void MeasureCommitAndSave(int entries) {
    std::vector<double> times, saved, saveAlone;
    for (int run = 0; run < kRuns; ++run) {
        // The save by itself, the floor of a commit: the rest is the register's own work.
        double start = Now();
        SaveAccount(nullptr);
        saveAlone.push_back(Now() - start);
        registerGrid.SetCurrentCell(5, ColumnDescription);
        // A keystroke into the description: the cell changes as typing changes it.
        HWND cell = cellWindows[kColumnCount * 5 + ColumnDescription];
        SendMessageA(cell, EM_SETSEL, 0, -1);
        SendMessageA(cell, WM_CHAR, 'A' + run % 26, 0);
        start = Now();
        registerGrid.HandleCommand(Key(KeyUp));
        // The key's command has committed the row and replaced the file.
        saved.push_back(Now() - start);
        // Until the register has been painted again: what the person waits for.
        UpdateWindow(appState.mainWindow);
        PumpMessages();
        times.push_back(Now() - start);
    }
    KeepAtTarget(entries, figures.saveAlone, Report("save alone (SaveAccount)", entries, saveAlone));
    KeepAtTarget(entries, figures.commitSaved, Report("commit + save, key to file replaced", entries, saved));
    Report("commit + save, until repainted", entries, times);
}

// A new amount in a row of the last page: the balances from that entry on change, the
// rows below it show theirs again, and the account is written.
void MeasureAmountCommit(int entries) {
    std::vector<double> saved, times;
    for (int run = 0; run < kRuns; ++run) {
        registerGrid.SetCurrentCell(5, ColumnPayment);
        HWND cell = cellWindows[kColumnCount * 5 + ColumnPayment];
        char amount[16];
        snprintf(amount, sizeof amount, "%d.%02d", 1 + run % 7, run);
        SendMessageA(cell, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(amount));
        registerGrid.NoteCellChanged(kColumnCount * 5 + ColumnPayment);
        const double start = Now();
        registerGrid.HandleCommand(Key(KeyUp));
        saved.push_back(Now() - start);
        UpdateWindow(appState.mainWindow);
        PumpMessages();
        times.push_back(Now() - start);
    }
    KeepAtTarget(entries, figures.amountCommitSaved, Report("amount commit + save, to file replaced", entries, saved));
    Report("amount commit + save, until repainted", entries, times);
}

void MeasureMoves(int entries) {
    std::vector<double> rowMoves, pageMoves;
    for (int run = 0; run < kRuns; ++run) {
        registerGrid.SetCurrentCell(8, ColumnDate);
        // The paint of the cursor's placing is not the move's.
        PumpMessages();
        double start = Now();
        registerGrid.HandleCommand(Key(run % 2 ? KeyUp : KeyDown));
        PumpMessages();
        rowMoves.push_back(Now() - start);
        registerGrid.SetCurrentCell(8, ColumnDate);
        PumpMessages();
        start = Now();
        registerGrid.HandleCommand(Key(KeyPageUp));
        PumpMessages();
        pageMoves.push_back(Now() - start);
        registerGrid.HandleCommand(Key(KeyPageDown));
        PumpMessages();
    }
    KeepAtTarget(entries, figures.rowMove, Report("row move (no change)", entries, rowMoves));
    KeepAtTarget(entries, figures.pageMove, Report("page move (no change)", entries, pageMoves));
}

}  // namespace

int main() {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%sbrassleaf-bench-%lu.BLF", folder, GetCurrentProcessId());
    if (!OpenBenchMainWindow()) return 1;
    MeasureEditFloor();
    for (int entries : {1000, 10000, 100000}) {
        OpenAccount(entries, path);
        MeasureCommitAndSave(entries);
        MeasureAmountCommit(entries);
        MeasureMoves(entries);
    }
    ReportTargets();
    DeleteFileA(path);
    return 0;
}
