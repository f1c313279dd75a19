#pragma once
// What the tests of the account's life share: a data folder of their own with real
// account files, the main window made in-process with its first paint asking for an
// account, and the dialogs and messages answered and recorded as the user saw them.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "common/app_state.h"
#include "dialogs/dialog_table.h"
#include "failing_calls.h"
#include "focus_recorder.h"
#include "harness.h"
#include "invariant_watch.h"
#include "ledger/date_converter.h"
#include "ledger/program_ledger.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "resources/resource_ids.h"
#include "storage/data_file.h"
#include "storage/folders.h"
#include "storage_test_files.h"

namespace account_test {

using storage_test::Bytes;
using Names = std::vector<std::string>;

// An entry of a fixture account, its date as typed in MM/DD/YY.
struct Entry {
    std::string date;
    std::string description;
    double payment = 0.0;
    double deposit = 0.0;
    bool reconciled = false;
};

inline Bytes RecordBytes(const Entry& entry) {
    TransactionRecord record;
    record.Zero();
    if (entry.reconciled) record.SetMark(TransactionRecord::kReconciledMark);
    if (!entry.date.empty()) {
        DateConverter converter;
        if (!converter.ParseDate(entry.date.c_str())) ADD_FAILURE() << "fixture date " << entry.date;
        record.SetDate(converter.dateText, static_cast<uint16_t>(converter.year),
                       static_cast<uint16_t>(converter.dayOfYear));
    }
    record.SetDescription(entry.description.c_str());
    record.SetPayment(entry.payment);
    record.SetDeposit(entry.deposit);
    return Bytes(record.Bytes(), record.Bytes() + sizeof record);
}

// A header with the given first two bytes and name; its statement fields stay zero.
inline Bytes HeaderBytes(const std::string& name, unsigned char first = 254, unsigned char second = 0) {
    Bytes header(128, 0);
    header[0] = first;
    header[1] = second;
    memcpy(header.data() + 2, name.data(), std::min<size_t>(name.size(), 88));
    return header;
}

inline Bytes AccountBytes(const std::string& name, const std::vector<Entry>& entries) {
    Bytes bytes = HeaderBytes(name);
    for (const Entry& entry : entries) {
        const Bytes record = RecordBytes(entry);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// count entries "ENTRY 0", "ENTRY 1"... in date order, each a payment of 1.00 more.
inline std::vector<Entry> Entries(int count, bool reconciled = false, int firstNumber = 0) {
    std::vector<Entry> entries;
    for (int i = firstNumber; i < firstNumber + count; ++i) {
        char date[16];
        snprintf(date, sizeof date, "%02d/%02d/%02d", 1 + i / 28 % 12, 1 + i % 28, 7 + i / 336);
        entries.push_back({date, "ENTRY " + std::to_string(i), 1.0 + i, 0.0, reconciled});
    }
    return entries;
}

// The dialogs and messages as the tests name them: caption, then the text of a message
// box, or the first label of a dialog (its entry field's label, or its question).
inline const std::string kNameDialog = "Create New Account | Checking Account Name:";
inline const std::string kBalanceDialog = "Create New Account | Ending Balance:";
inline const std::string kDateDialog = "Create New Account | Date:";
inline const std::string kOutstandingNotice =
    "Create New Account | You will now need to enter any outstanding transactions that are not shown on your last "
    "statement for this checking account.";
inline const std::string kAllSlotsMessage =
    "Create New Account | All account files are in use. Delete an account before you create another one.";
inline const std::string kStartupChoice = " | &Open Existing Account";
inline const std::string kNoAccountDialog =
    "Brassleaf | You must create an account or open an existing account to use Brassleaf.";
inline const std::string kQuitQuestion = "Quit | Are you sure?";
inline const std::string kLoseChangesQuestion = "Quit | The latest changes could not be saved. Quit and lose them?";
inline const std::string kOpenList = "Open Existing Account | Account:";
inline const std::string kDeleteList = "Delete Existing Account | Account:";
inline const std::string kDeleteVerify = "Delete Account Verification | Account:";
inline const std::string kNotAccountFile =
    "File Type Error | This is not a Brassleaf file or the file has been damaged!";
inline const std::string kStatementBalanceDialog = "Balance Brassleaf | Current Balance:";
inline std::string OpenFailure(const std::string& path) { return "File Read Error | Unable to open account " + path + "."; }
inline std::string SaveFailure(const std::string& path) { return "File Write Error | Unable to save account " + path + "."; }

inline std::string Describe(HWND dialog) {
    std::string what;
    if (HWND text = GetDlgItem(dialog, 0xFFFF)) what = harness::WindowText(text);
    else if (HWND label = GetDlgItem(dialog, 2500)) what = harness::WindowText(label);
    else if (HWND question = GetDlgItem(dialog, 2502)) what = harness::WindowText(question);
    else if (HWND button = GetDlgItem(dialog, IDOK)) what = harness::WindowText(button);
    return harness::WindowText(dialog) + " | " + what;
}

// A name for a case of a table of cases: letters and digits kept, anything else an underscore.
inline std::string CaseName(const std::string& text) {
    std::string name = text;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class AccountLifeTest : public harness::MainWindowTest {
protected:
    void SetUp() override {
        const std::string documents = folder_.File("documents");
        const std::string appData = folder_.File("appdata");
        for (const std::string& base : {documents, appData}) {
            CreateDirectoryA(base.c_str(), nullptr);
            CreateDirectoryA((base + "\\OrvantaGames").c_str(), nullptr);
            CreateDirectoryA((base + "\\OrvantaGames\\Brassleaf").c_str(), nullptr);
        }
        snprintf(documentsFolder, sizeof documentsFolder, "%s", documents.c_str());
        snprintf(appDataFolder, sizeof appDataFolder, "%s", appData.c_str());
        MakeAccountSlotPaths();
        MakeOptionsFilePath(optionsPath, "Options.dta");
        dataFolder_ = documents + "\\OrvantaGames\\Brassleaf";
        optionsFile_ = appData + "\\OrvantaGames\\Brassleaf\\Options.dta";
        optionsInit.LoadOptions(optionsPath);
        runStartupLoop_ = true;
        invariantWatch_.Start();
    }
    void TearDown() override {
        calls_.Heal();
        invariantWatch_.Stop();
        MainWindowTest::TearDown();
    }

    // Makes the main window; its first paint runs the start-up loop, answered with what
    // the test has queued.
    void StartProgram() {
        MainWindowTest::SetUp();
        harness::Pump(50);
    }

    std::string Slot(const std::string& fileName) const { return dataFolder_ + "\\" + fileName; }
    void WriteSlot(const std::string& fileName, const Bytes& bytes) {
        ASSERT_TRUE(storage_test::WriteBytes(Slot(fileName), bytes)) << fileName;
    }
    Bytes ReadSlot(const std::string& fileName) const { return storage_test::ReadBytes(Slot(fileName)); }
    // The names in the data folder, sorted.
    Names DataFiles() const {
        Names names = storage_test::FolderEntries(dataFolder_);
        std::sort(names.begin(), names.end());
        return names;
    }

    void Command(int id) { SendMessageA(appState.mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    bool MenuChecked(int id) const {
        return (GetMenuState(GetMenu(appState.mainWindow), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    std::string Cell(int row, int column) const { return harness::WindowText(cellWindows[kColumnCount * row + column]); }
    std::string Title() const { return harness::WindowText(appState.mainWindow); }
    // The records of the list in list order.
    Bytes ListBytes() const {
        Bytes bytes;
        for (TransactionNode* node = transactionList.head; node; node = node->next)
            bytes.insert(bytes.end(), node->record->Bytes(), node->record->Bytes() + 128);
        return bytes;
    }
    static Bytes RecordsOf(const Bytes& file) { return file.size() > 128 ? Bytes(file.begin() + 128, file.end()) : Bytes(); }

    // Queues the answer to the next dialog or message, recorded in shown_ as Describe names it.
    void Answer(int button, std::function<void(HWND)> action = nullptr) {
        answerer_.Expect(button, [this, action](HWND dialog) {
            shown_.push_back(Describe(dialog));
            if (action) action(dialog);
        });
    }
    // Types text into the entry field of a dialog, then presses button.
    void AnswerEntry(int button, const std::string& text) {
        Answer(button, [text](HWND dialog) { SetDlgItemTextA(dialog, kEntryFieldId, text.c_str()); });
    }
    // The three creation dialogs filled in and confirmed, and the notice after them.
    void AnswerCreation(const std::string& name, const std::string& balance = "0.00",
                        const std::string& date = "03/01/07") {
        AnswerEntry(IDOK, name);
        AnswerEntry(IDOK, balance);
        AnswerEntry(IDOK, date);
        Answer(IDOK);
    }
    // An account list: entry index (from 0) chosen, then button.
    void AnswerList(int index, int button = IDOK, std::function<void(HWND)> more = nullptr) {
        Answer(button, [index, more](HWND dialog) {
            HWND list = GetDlgItem(dialog, kAccountListId);
            SendMessageA(list, LB_SETCURSEL, index, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kAccountListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            if (more) more(dialog);
        });
    }
    // The names an account list shows.
    static Names ListedNames(HWND dialog) {
        Names names;
        HWND list = GetDlgItem(dialog, kAccountListId);
        const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char name[128] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
            names.push_back(name);
        }
        return names;
    }
    // Opens the account of the only file at start: the start-up choice, then its list.
    void AnswerOpenAtStart() {
        Answer(IDOK);
        AnswerList(0);
    }
    // The window that last got the keyboard focus is the Date cell of row.
    bool CursorInDateCell(int row) const { return focus_.LastIn(appState.mainWindow) == cellWindows[kColumnCount * row + ColumnDate]; }

    harness::TempFolder folder_;
    test_calls::FailingCalls calls_;
    invariant_watch::Watch invariantWatch_;
    harness::FocusRecorder focus_;
    std::string dataFolder_;
    std::string optionsFile_;
    std::vector<std::string> shown_;
};

}  // namespace account_test
