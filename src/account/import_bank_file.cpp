#include "account/import_bank_file.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "common/app_state.h"
#include "common/message_box.h"
#include "common/system_calls.h"
#include "dialogs/dialog_table.h"
#include "dialogs/import_dialogs.h"
#include "dialogs/show_dialog.h"
#include "exchange/ansi_text.h"
#include "exchange/bank_file.h"
#include "exchange/merge_incoming.h"
#include "ledger/balances.h"
#include "ledger/program_ledger.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "register/row_checks.h"
#include "register/view_balances.h"
#include "storage/folders.h"
#include "storage/format/account_data.h"
#include "storage/save_account.h"

namespace {

constexpr char kFilter[] = "Bank files (*.ofx;*.qfx;*.qif;*.csv)\0*.ofx;*.qfx;*.qif;*.csv\0All files (*.*)\0*.*\0";

void Tell(const char* text) { ShowInfo(appState.mainWindow, text, kImportTitle); }

bool IsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where a bank's download is: the user's Downloads folder where there is one, else the
// documents folder the accounts live under.
void StartFolder(char* out, std::size_t size) {
    std::snprintf(out, size, "%s", documentsFolder);
    PWSTR downloads = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &downloads)) && downloads) {
        char path[MAX_PATH];
        const int made = WideCharToMultiByte(CP_ACP, 0, downloads, -1, path, sizeof path, nullptr, nullptr);
        if (made > 0 && IsFolder(path)) std::snprintf(out, size, "%s", path);
    }
    CoTaskMemFree(downloads);
}

// The system's Open dialog; false when the user cancelled (or the dialog failed, which
// is said).
bool ChooseBankFile(char* path, std::size_t size) {
    char folder[kPathRecordSize];
    StartFolder(folder, sizeof folder);
    path[0] = 0;
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = appState.mainWindow;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(size);
    dialog.lpstrInitialDir = folder;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameA(&dialog)) return true;
    if (CommDlgExtendedError() != 0) Tell("The Open dialog could not be shown.");
    return false;
}

// Reads size bytes from the start of an open file, in as many reads as the system takes.
bool ReadWhole(HANDLE file, unsigned char* bytes, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(size - done);
        if (!systemCalls().ReadFile(file, bytes + done, wanted, &got) || got == 0) return false;
        done += got;
    }
    return true;
}

// The whole file in memory (from malloc); false, said, when it cannot be read or is far
// larger than any bank's download.
bool LoadFile(const char* path, unsigned char*& bytes, std::size_t& size) {
    char text[kPathRecordSize + 80];
    HANDLE file = systemCalls().OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    LARGE_INTEGER length{};
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &length)) {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        std::snprintf(text, sizeof text, "Unable to read the file %s.", path);
        Tell(text);
        return false;
    }
    if (length.QuadPart > static_cast<LONGLONG>(kBankFileSizeLimit)) {
        CloseHandle(file);
        std::snprintf(text, sizeof text, "The file %s is larger than 64 MiB: it is not a bank's download.", path);
        Tell(text);
        return false;
    }
    size = static_cast<std::size_t>(length.QuadPart);
    bytes = static_cast<unsigned char*>(std::malloc(size + 1));
    const bool read = bytes && ReadWhole(file, bytes, size);
    CloseHandle(file);
    if (read) return true;
    if (bytes) std::snprintf(text, sizeof text, "Unable to read the file %s.", path);
    else std::snprintf(text, sizeof text, "Insufficient memory.");
    std::free(bytes);
    bytes = nullptr;
    Tell(text);
    return false;
}

// Dates such as 01/02/2026 are read in the order of the Date Format in use when the
// file's own dates do not tell it.
BankDateOrder DateOrderInUse() {
    const int format = dateConverter.dateFormat;
    return format == DateFormatDayMonthYear || format == DateFormatYearDayMonth ? BankDateDayMonth : BankDateMonthDay;
}

// Why a file cannot be taken as a whole, in the program's words.
void ExplainRefusal(const BankReadResult& read, const char* path) {
    char text[1400];
    switch (read.status) {
        case BankReadUnknownFormat:
            std::snprintf(text, sizeof text, "%s is not a bank file Brassleaf can read: it reads OFX, QFX, QIF and CSV files.",
                          path);
            break;
        case BankReadColumnsUnknown: {
            char headers[sizeof read.foundHeaders];
            std::uint64_t replaced = 0;
            Utf8ToAnsi(read.foundHeaders, headers, sizeof headers, replaced);
            char found[sizeof headers + 64];
            if (headers[0]) std::snprintf(found, sizeof found, "The columns it names are %s.", headers);
            else std::snprintf(found, sizeof found, "It has no row of column names.");
            std::snprintf(text, sizeof text,
                          "Brassleaf cannot tell the columns of %s. %s It needs a date column (Date, Posting Date or "
                          "Transaction Date) and an amount column (Amount, or Debit and Credit, Withdrawal and "
                          "Deposit, Payment and Deposit).",
                          path, found);
            break;
        }
        case BankReadTooLarge:
            std::snprintf(text, sizeof text, "The file %s is larger than 64 MiB: it is not a bank's download.", path);
            break;
        case BankReadNoMemory: std::snprintf(text, sizeof text, "Insufficient memory."); break;
        default: std::snprintf(text, sizeof text, "The account chosen is not in %s.", path); break;
    }
    Tell(text);
}

// Reads the file, asking which account to take when it holds several. False when it is
// not taken (said, or cancelled).
bool ReadChosenFile(const unsigned char* bytes, std::size_t size, const char* path, BankReadResult& read) {
    BankReadOptions options;
    options.dateOrder = DateOrderInUse();
    if (ReadBankFile(bytes, size, options, read)) return true;
    if (read.status != BankReadSeveralAccounts) {
        ExplainRefusal(read, path);
        return false;
    }
    // The statements are kept: the choice is shown from them before the file is read again.
    std::unique_ptr<BankStatement[]> statements(new (std::nothrow) BankStatement[kStatementLimit]);
    if (!statements) {
        Tell("Insufficient memory.");
        return false;
    }
    std::memcpy(statements.get(), read.statements, sizeof read.statements);
    ImportAccountChoice choice;
    choice.statements = statements.get();
    choice.count = read.statementCount;
    if (ShowDialog(appState.mainWindow, ImportAccountDialog, ImportAccountProc, reinterpret_cast<LPARAM>(&choice)) != 1)
        return false;
    options.statement = choice.chosen;
    if (ReadBankFile(bytes, size, options, read)) return true;
    ExplainRefusal(read, path);
    return false;
}

// The one place the register is told: its rows were bound before the entries came, so
// it forgets them and fills afresh, the window moving as little as it takes to show the
// entry and the cursor going into its Date cell.
void ShowAddedEntry(const TransactionNode* entry) {
    registerGrid.ForgetEntries();
    registerGrid.RefillShowing(entry->record, ColumnDate);
    const int shown = appState.transactionCount;
    ShowScrollPosition(shown, shown < kPageRows ? registerGrid.currentRow : appState.topIndex + registerGrid.currentRow);
}

// The balance results of both views: an entry added shows in each of them.
void BalancesOfBothViews(int (&results)[2]) {
    BalanceTotals totals;
    results[ViewAll] = RecalculateBalances(transactionList, ViewAll, totals);
    results[ViewCurrent] = RecalculateBalances(transactionList, ViewCurrent, totals);
}

// Every byte of the record is still 0, as TransactionList::Append made it.
bool IsAsAppended(const TransactionRecord& record) {
    static const TransactionRecord kNothing{};
    return std::memcmp(record.Bytes(), kNothing.Bytes(), sizeof kNothing) == 0;
}

// The empty entry the register offers at the end when its view shows nothing has done
// its part once entries come: it goes, as it goes when the user leaves it.
void DropBlankEnd(const TransactionNode* lastAdded) {
    TransactionNode* tail = transactionList.tail;
    if (!tail || tail == lastAdded || !IsAsAppended(*tail->record)) return;
    registerGrid.ForgetEntries();
    transactionList.Remove(tail);
}

// Adds the records, in register order, each in its date place, and saves the account
// once. An import that would take a balance past the display limit is refused whole.
void AddEntries(const IncomingSelection& selection) {
    const std::size_t count = selection.records.Size();
    std::unique_ptr<TransactionNode*[]> inserted(new (std::nothrow) TransactionNode*[count]);
    int before[2], after[2];
    BalancesOfBothViews(before);
    if (!inserted || !MergeRecords(transactionList, selection.records.begin(), count, inserted.get())) {
        RecalculateBalances();
        Tell("Insufficient memory.");
        return;
    }
    BalancesOfBothViews(after);
    for (int view : {ViewCurrent, ViewAll}) {
        // A balance beyond the limit already (a damaged file) never holds an import up.
        if (before[view] != BalanceOk || after[view] == BalanceOk) continue;
        RemoveMerged(transactionList, inserted.get(), count);
        RecalculateBalances();
        ShowBalanceError(appState.mainWindow, after[view], false);
        return;
    }
    DropBlankEnd(inserted[count - 1]);
    appState.accountModified = true;
    // A save that fails has said so and keeps the account modified: the entries stay in
    // the register, and the next commit or the end of the program tries again.
    SaveAccount(nullptr);
    ShowAddedEntry(inserted[count - 1]);
}

// The preview, then the adding on OK.
void OfferEntries(const BankReadResult& read, const IncomingSelection& selection) {
    char name[ACCOUNTDATA::kAccountNameSize];
    accountData.AccountName(name, sizeof name);
    ImportPreview preview;
    preview.accountName = name;
    preview.newEntries = selection.records.begin();
    preview.newCount = selection.records.Size();
    preview.matchedCount = selection.matchedCount;
    preview.unreadable = read.unreadable.begin();
    preview.unreadableListed = read.unreadable.Size();
    preview.unreadableCount = read.unreadableCount;
    preview.dateOrderAssumed = read.dateOrderAssumed;
    if (ShowDialog(appState.mainWindow, ImportPreviewDialog, ImportPreviewProc, reinterpret_cast<LPARAM>(&preview)) != 1)
        return;
    if (preview.newCount > 0) AddEntries(selection);
}

void ImportFile(const char* path) {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (!LoadFile(path, bytes, size)) return;
    std::unique_ptr<BankReadResult> read(new (std::nothrow) BankReadResult);
    std::unique_ptr<IncomingSelection> selection(new (std::nothrow) IncomingSelection);
    const bool taken = read && selection && ReadChosenFile(bytes, size, path, *read);
    std::free(bytes);
    if (!read || !selection) Tell("Insufficient memory.");
    if (!taken) return;
    if (!SelectNewEntries(transactionList, *read, *selection)) {
        Tell("Insufficient memory.");
        return;
    }
    if (selection->records.Empty() && read->unreadableCount == 0) {
        Tell(selection->matchedCount > 0 ? kNothingNewText : kNoTransactionsText);
        return;
    }
    OfferEntries(*read, *selection);
}

}  // namespace

void ImportBankFile() {
    if (!appState.accountOpen) {
        Tell(kNoAccountToImportText);
        return;
    }
    char path[kPathRecordSize];
    if (ChooseBankFile(path, sizeof path)) ImportFile(path);
}
