// How long saving and opening an account file take in the real program under Wine, held
// against the platform's floor for the same bytes, for accounts of 1,000 to 1,000,000
// entries; and how much memory an opened account of 100,000 entries takes above the
// program without one. Prints min / median / max in milliseconds over 35 runs and each
// median's ratio to its floor. Run by bench/run-win-bench.sh storage_bench.
//
//   save   WriteAccountFile: the temporary file, the records gathered into blocks, the
//          flush and the replace
//   floor  one WriteFile of the same bytes, already gathered, + flush + the same replace
//   open   the program's reading of an account file into its list (see OpenAccountFile)
//   floor  one ReadFile of the whole file into a buffer that is already there
//   list   the list's own allocation: as many Appends, no file at all
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_clock.h"
#include "common/app_state.h"
#include "ledger/program_ledger.h"
#include "ledger/transaction_list.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

bool loggingEnabled = false;

namespace {

constexpr int kRuns = 35;

struct Spread {
    double min, median, max;
};

Spread SpreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

void Print(const char* what, int entries, const Spread& spread) {
    printf("%-44s %7d entries: min %8.3f  median %8.3f  max %8.3f ms\n", what, entries, spread.min, spread.median,
           spread.max);
    fflush(stdout);
}

// The program's opening of an account file: the header and every record into the list.
const char kOpenPath[] = "ReadAccountFile (one pass)";
bool OpenAccountFile(const char* path) {
    return dataFile.ReadAccountFile(path, accountData, transactionList) == AccountRead;
}

// An account of entries: dated, numbered now and then, described, with an amount each.
void FillAccount(int entries) {
    transactionList.Clear();
    for (int index = 0; index < entries; ++index) {
        TransactionRecord& record = *transactionList.Append()->record;
        const int year = 2004 + index / 5000;
        const int day = 1 + (index / 14) % 365;
        char date[9];
        snprintf(date, sizeof date, "%04d%02d%02d", year, 1 + (day - 1) / 31 % 12, 1 + (day - 1) % 28);
        record.SetDate(date, static_cast<uint16_t>(year), static_cast<uint16_t>(day));
        if (index % 3 == 0) {
            char number[8];
            snprintf(number, sizeof number, "%d", 1000 + index % 9000);
            record.SetNumberText(number);
        }
        char description[48];
        snprintf(description, sizeof description, "ENTRY %d OF THE BENCHMARK ACCOUNT", index);
        record.SetDescription(description);
        if (index % 4 == 0) record.SetDeposit(100.0 + index % 1000);
        else record.SetPayment(1.25 + index % 300);
        if (index < entries / 2) record.SetMark(TransactionRecord::kReconciledMark);
    }
    accountData = ACCOUNTDATA{};
    accountData.SetFileType();
    accountData.SetAccountName("BENCHMARK");
    accountData.SetStatementBalance(1000.0);
}

// The bytes a save of the list writes, gathered once outside the measurement.
std::vector<unsigned char> AccountBytes() {
    std::vector<unsigned char> bytes(accountData.bytes, accountData.bytes + kAccountHeaderSize);
    for (TransactionNode* node = transactionList.head; node; node = node->next)
        bytes.insert(bytes.end(), node->record->Bytes(), node->record->Bytes() + kAccountRecordSize);
    return bytes;
}

bool SaveFloor(const char* path, const char* temporary, const std::vector<unsigned char>& bytes) {
    HANDLE file = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    return ok && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool OpenFloor(const char* path, std::vector<unsigned char>& buffer) {
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    DWORD got = 0;
    bool ok = GetFileSizeEx(file, &size) && static_cast<size_t>(size.QuadPart) <= buffer.size() &&
              ReadFile(file, buffer.data(), static_cast<DWORD>(size.QuadPart), &got, nullptr) &&
              got == static_cast<DWORD>(size.QuadPart);
    ok = CloseHandle(file) && ok;
    return ok;
}

bool failed = false;

void Check(bool ok, const char* what) {
    if (ok) return;
    fprintf(stderr, "%s failed\n", what);
    failed = true;
}

void MeasureAccount(int entries, const char* path) {
    char temporary[MAX_PATH];
    snprintf(temporary, sizeof temporary, "%s.floor", path);
    FillAccount(entries);
    const std::vector<unsigned char> bytes = AccountBytes();
    std::vector<double> saves, saveFloors;
    for (int run = 0; run < kRuns; ++run) {
        double start = Now();
        Check(SaveFloor(path, temporary, bytes), "the floor's save");
        saveFloors.push_back(Now() - start);
        start = Now();
        Check(dataFile.WriteAccountFile(path, accountData, transactionList), "WriteAccountFile");
        saves.push_back(Now() - start);
    }

    std::vector<unsigned char> buffer(bytes.size());
    std::fill(buffer.begin(), buffer.end(), 0);  // its pages are there before the floor runs
    std::vector<double> opens, openFloors, lists;
    for (int run = 0; run < kRuns; ++run) {
        double start = Now();
        Check(OpenFloor(path, buffer), "the floor's open");
        openFloors.push_back(Now() - start);
        transactionList.Clear();
        start = Now();
        Check(OpenAccountFile(path), "the program's open");
        opens.push_back(Now() - start);
        if (run == 0) Check(AccountBytes() == bytes, "the account read back");
        transactionList.Clear();
        start = Now();
        for (int index = 0; index < entries; ++index) Check(transactionList.Append() != nullptr, "Append");
        lists.push_back(Now() - start);
    }

    const Spread save = SpreadOf(saves), saveFloor = SpreadOf(saveFloors);
    const Spread open = SpreadOf(opens), openFloor = SpreadOf(openFloors), list = SpreadOf(lists);
    Print("save: WriteAccountFile", entries, save);
    Print("  floor: one WriteFile + flush + replace", entries, saveFloor);
    Print(kOpenPath, entries, open);
    Print("  floor: one ReadFile of the whole file", entries, openFloor);
    Print("  the list's own allocation (Appends)", entries, list);
    const double openBudget = 3.0 * openFloor.median + list.median;
    printf("  save / floor %.2fx (target 1.5x)   open / floor %.2fx (target 2x)   open %.3f ms against 3 x floor + list = %.3f ms: "
           "%s\n\n",
           save.median / saveFloor.median, open.median / openFloor.median, open.median, openBudget,
           open.median <= openBudget ? "within" : "OVER");
    fflush(stdout);
}

SIZE_T PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

// In a process of its own, so that nothing the measurements above held counts: the peak
// working set before and after opening the account at path, written to report.
int MeasureMemory(const char* path, const char* report) {
    const SIZE_T before = PeakWorkingSet();
    const bool opened = OpenAccountFile(path);
    const SIZE_T after = PeakWorkingSet();
    FILE* out = fopen(report, "w");
    if (!out) return 1;
    fprintf(out, "%d %llu %llu\n", opened ? 1 : 0, static_cast<unsigned long long>(before),
            static_cast<unsigned long long>(after));
    fclose(out);
    return opened ? 0 : 1;
}

void MeasureMemoryOf(int entries, const char* path) {
    FillAccount(entries);
    Check(dataFile.WriteAccountFile(path, accountData, transactionList), "WriteAccountFile");
    transactionList.Clear();
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    Check(GetFileAttributesExA(path, GetFileExInfoStandard, &attributes), "the file's size");
    const double fileSize = static_cast<double>(attributes.nFileSizeLow);

    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char report[MAX_PATH];
    snprintf(report, sizeof report, "%s.memory", path);
    char commandLine[3 * MAX_PATH + 16];
    snprintf(commandLine, sizeof commandLine, "\"%s\" memory \"%s\" \"%s\"", self, path, report);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        Check(false, "the memory process");
        return;
    }
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    int opened = 0;
    unsigned long long before = 0, after = 0;
    FILE* in = fopen(report, "r");
    const bool gotReport = in && fscanf(in, "%d %llu %llu", &opened, &before, &after) == 3;
    if (in) fclose(in);
    DeleteFileA(report);
    Check(gotReport && opened == 1, "the memory process's report");
    if (!gotReport) return;
    const double above = static_cast<double>(after - before);
    printf("peak working set, %d entries opened: %.2f MB before, %.2f MB after: %.2f MB above the program without "
           "an account, for a file of %.2f MB: %.2fx (target 1.3x)\n",
           entries, before / 1048576.0, after / 1048576.0, above / 1048576.0, fileSize / 1048576.0, above / fileSize);
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "memory") == 0) return MeasureMemory(argv[2], argv[3]);
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%sbrassleaf-storage-bench-%lu.BLF", folder, GetCurrentProcessId());
    printf("%d runs each; the program opens through %s\n\n", kRuns, kOpenPath);
    for (int entries : {1000, 10000, 100000, 1000000}) MeasureAccount(entries, path);
    MeasureMemoryOf(100000, path);
    DeleteFileA(path);
    return failed ? 1 : 0;
}
