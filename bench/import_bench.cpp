// How long File > Import Bank File... makes a person wait, measured in the real program
// under Wine: a bank's OFX download of 5,000 transactions brought into an account of
// 10,000 entries through the real command, the system's Open dialog and the preview
// answered as a person answers them. Two figures, each until the screen has been painted:
//
//   preview  from OK in the Open dialog until the preview stands painted (the file read,
//            matched against the account and the preview filled)
//   add      from OK in the preview until the register is painted again (the entries put
//            in their places, the limits checked, the account file replaced, the register
//            filled and painted)
//   save     the crash-safe save of the account after the import alone, for comparison:
//            its flush to the disk is the part the machine's other work can hold up
//
// Two downloads: every transaction new, and half of them in the account already (the
// usual overlap of two downloads). Prints min / median / max in milliseconds over 35 runs.
// Run by bench/run-win-bench.sh import_bench.
#include <windows.h>
#include <dlgs.h>

#include <algorithm>
#include <cstdio>
#include <string>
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
#include "resources/resource_ids.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

bool loggingEnabled = false;

namespace {

constexpr int kRuns = 35;
constexpr int kAccountEntries = 10000;
constexpr int kDownloadEntries = 5000;
constexpr UINT_PTR kAnswerTimer = 0x4712;

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    printf("%-46s min %7.2f  median %7.2f  max %7.2f ms\n", what, times.front(), times[times.size() / 2],
           times.back());
    fflush(stdout);
}

// The day of entry i of a span of days from 1 January 2004, as "YYYYMMDD" with its year
// and day of year.
struct Day {
    char text[9];
    int year;
    int dayOfYear;
};
Day DayOf(int number) {
    SYSTEMTIME time{};
    time.wYear = 2004;
    time.wMonth = 1;
    time.wDay = 1;
    FILETIME file;
    SystemTimeToFileTime(&time, &file);
    ULARGE_INTEGER value{{file.dwLowDateTime, file.dwHighDateTime}};
    value.QuadPart += static_cast<ULONGLONG>(number) * 24ull * 3600ull * 10000000ull;
    file.dwLowDateTime = value.LowPart;
    file.dwHighDateTime = value.HighPart;
    FileTimeToSystemTime(&file, &time);
    Day day;
    snprintf(day.text, sizeof day.text, "%04d%02d%02d", time.wYear, time.wMonth, time.wDay);
    SYSTEMTIME first = time;
    first.wMonth = 1;
    first.wDay = 1;
    FILETIME firstFile;
    SystemTimeToFileTime(&first, &firstFile);
    ULARGE_INTEGER start{{firstFile.dwLowDateTime, firstFile.dwHighDateTime}};
    ULARGE_INTEGER now{{file.dwLowDateTime, file.dwHighDateTime}};
    day.year = time.wYear;
    day.dayOfYear = static_cast<int>((now.QuadPart - start.QuadPart) / (24ull * 3600ull * 10000000ull)) + 1;
    return day;
}

// Account entry i: three a day over ten years, payments of amounts no download repeats.
int AccountDay(int i) { return i / 3; }
double AccountAmount(int i) { return 1.00 + i * 0.01; }

void OpenAccount(const char* path) {
    transactionList.Clear();
    for (int i = 0; i < kAccountEntries; ++i) {
        TransactionRecord& record = *transactionList.Append()->record;
        const Day day = DayOf(AccountDay(i));
        record.SetDate(day.text, static_cast<uint16_t>(day.year), static_cast<uint16_t>(day.dayOfYear));
        char label[32];
        snprintf(label, sizeof label, "ENTRY %d", i);
        record.SetDescription(label);
        record.SetPayment(AccountAmount(i));
    }
    ShowBenchAccount(path);
}

// The download: 5,000 transactions over the same years, between the account's entries;
// with overlap, every second one is an entry the account holds.
std::string Download(bool overlap) {
    std::string text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                       "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                       "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS>"
                       "<CURDEF>USD\r\n<BANKACCTFROM><BANKID>021000021<ACCTID>000123456<ACCTTYPE>CHECKING"
                       "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    char line[256];
    for (int k = 0; k < kDownloadEntries; ++k) {
        int day;
        double amount;
        if (overlap && k % 2 == 1) {
            const int i = (k * 2) % kAccountEntries;
            day = AccountDay(i);
            amount = -AccountAmount(i);
        } else {
            day = (k * 2) / 3;
            amount = k % 5 == 0 ? 1500.00 + k : -(200000.00 + k) / 100.0;
        }
        snprintf(line, sizeof line,
                 "<STMTTRN><TRNTYPE>OTHER<DTPOSTED>%s120000<TRNAMT>%.2f<FITID>%d<NAME>DOWNLOADED %d</STMTTRN>\r\n",
                 DayOf(day).text, amount, k + 1, k);
        text += line;
    }
    return text + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// Answers the Open dialog with the download's path and the preview with OK, noting the
// times a person would see.
struct Answers {
    std::string path;
    double openOk = 0, previewShown = 0, previewOk = 0;
    bool previewSeen = false;
} answers;

void CALLBACK OnAnswerTimer(HWND dialog, UINT, UINT_PTR id, DWORD) {
    // A modal dialog shows when its loop first goes idle; timers come after its paints.
    if (!IsWindowVisible(dialog)) return;
    KillTimer(dialog, id);
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    if (strcmp(caption, "Open") == 0) {
        HWND name = GetDlgItem(dialog, cmb13);
        if (!name) name = GetDlgItem(dialog, edt1);
        SetWindowTextA(name, answers.path.c_str());
        answers.openOk = Now();
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return;
    }
    answers.previewShown = Now();
    answers.previewSeen = strcmp(caption, "Import Bank File") == 0;
    answers.previewOk = Now();
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

LRESULT CALLBACK AnswerHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (strcmp(className, "#32770") == 0) SetTimer(window, kAnswerTimer, 0, OnAnswerTimer);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Measure(const char* accountPath, const char* downloadPath, bool overlap) {
    HANDLE file = CreateFileA(downloadPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string download = Download(overlap);
    DWORD written = 0;
    WriteFile(file, download.data(), static_cast<DWORD>(download.size()), &written, nullptr);
    CloseHandle(file);
    answers.path = downloadPath;
    std::vector<double> previews, adds, saves;
    for (int run = 0; run < kRuns; ++run) {
        OpenAccount(accountPath);
        answers.previewSeen = false;
        SendMessageA(appState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_IMPORT_BANK_FILE, 0), 0);
        UpdateWindow(appState.mainWindow);
        PumpMessages();
        const double painted = Now();
        if (!answers.previewSeen || appState.accountModified) {
            printf("the import did not run through (run %d)\n", run);
            return;
        }
        previews.push_back(answers.previewShown - answers.openOk);
        adds.push_back(painted - answers.previewOk);
        // The crash-safe save of the same account alone, as the import made it.
        const double start = Now();
        dataFile.WriteAccountFile(accountPath, accountData, transactionList);
        saves.push_back(Now() - start);
    }
    size_t entries = 0;
    for (TransactionNode* node = transactionList.head; node; node = node->next) ++entries;
    printf("%s: %d transactions into %d entries, %zu entries after (%zu bytes of OFX)\n",
           overlap ? "half of them in the account" : "every one new", kDownloadEntries, kAccountEntries, entries,
           download.size());
    Report("  Open dialog's OK until the preview is painted", previews);
    Report("  preview's OK until the register is repainted", adds);
    Report("  of which at most: the save of the account alone", saves);
}

}  // namespace

int main() {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    char accountPath[MAX_PATH], downloadPath[MAX_PATH];
    snprintf(accountPath, sizeof accountPath, "%sbrassleaf-import-bench-%lu.BLF", folder, GetCurrentProcessId());
    snprintf(downloadPath, sizeof downloadPath, "%sbrassleaf-import-bench-%lu.ofx", folder, GetCurrentProcessId());
    if (!OpenBenchMainWindow()) return 1;
    HHOOK hook = SetWindowsHookExA(WH_CBT, AnswerHook, nullptr, GetCurrentThreadId());
    Measure(accountPath, downloadPath, false);
    Measure(accountPath, downloadPath, true);
    UnhookWindowsHookEx(hook);
    DeleteFileA(accountPath);
    DeleteFileA(downloadPath);
    return 0;
}
