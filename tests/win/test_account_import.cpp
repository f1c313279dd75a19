// File > Import Bank File... through the real path: the system's Open dialog answered by
// typing the file's path into its name field, the account choice and the preview of the
// program's table, the register and the account file read back byte for byte.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstdlib>
#include <random>
#include <set>

#include "account/import_bank_file.h"
#include "app/date_format.h"
#include "app/main_window.h"
#include "dialogs/dialog_table.h"
#include "dialogs/import_dialogs.h"
#include "register_fixture.h"
#include "resources/resource_ids.h"
#include "storage/folders.h"

using namespace register_test;

namespace {

constexpr int kMessageBoxIconId = 1088;   // the icon of a message box

// One transaction of a bank file: its day (YYYYMMDD), signed amount, name and check number.
struct BankTransaction {
    std::string date;
    std::string amount;
    std::string name;
    std::string number;
};

// Ids restart at 1 in each statement, so one transaction can carry different ids in two downloads:
// CORNER GROCERY is number 2 in January() and number 1 in the later file of the overlap test.
// Matching by id alone would therefore fail these tests. Names and account numbers go in as they
// stand and must hold no markup characters.
std::string OfxStatement(const std::string& accountId, const std::vector<BankTransaction>& transactions) {
    std::string text = "<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD\r\n"
                       "<BANKACCTFROM><BANKID>021000021<ACCTID>" +
                       accountId + "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    int id = 0;
    for (const BankTransaction& t : transactions) {
        // A transaction without a check number gets no check number element at all, rather than an
        // empty one.
        text += "<STMTTRN><TRNTYPE>OTHER<DTPOSTED>" + t.date + "120000<TRNAMT>" + t.amount + "<FITID>" +
                std::to_string(++id) + (t.number.empty() ? "" : "<CHECKNUM>" + t.number) + "<NAME>" + t.name +
                "</STMTTRN>\r\n";
    }
    return text + "</BANKTRANLIST></STMTRS></STMTTRNRS>\r\n";
}

// Each string is a whole statement with its own account number, so passing two of them makes a
// file of two accounts.
std::string Ofx(const std::vector<std::string>& statements) {
    std::string text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                       "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                       "<BANKMSGSRSV1>\r\n";
    for (const std::string& statement : statements) text += statement;
    return text + "</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// One statement means one account, so the import goes from the Open dialog to the preview or a
// message without asking for an account.
std::string Ofx(const std::vector<BankTransaction>& transactions) { return Ofx({OfxStatement("000123456", transactions)}); }

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The records an account's list holds, as its file holds them after the header.
Bytes RecordsOf(const std::vector<TestEntry>& entries) {
    Bytes bytes;
    for (const TestEntry& entry : entries) {
        TransactionRecord record;
        // Zeroed first so that bytes FillRecord does not set have a known value; the files are
        // compared byte for byte.
        record.Zero();
        FillRecord(record, entry);
        // A record takes 128 bytes in the file, with nothing between one record and the next.
        bytes.insert(bytes.end(), record.Bytes(), record.Bytes() + 128);
    }
    return bytes;
}

// What the preview showed.
struct SeenPreview {
    // All of this is copied while the dialog is up. Its controls are gone by the time Import
    // returns, so the tests check the copy.
    std::string caption, summary, matched, unreadable, dateNote;
    std::vector<std::string> headings;
    std::vector<std::string> rows;      // the cells of each row joined by " | "
    std::vector<std::string> reasons;
    bool reasonsShown = false;
    bool ownedByMain = false;
    bool centred = false;
};

// The message hands the list a pointer to this buffer, which works because the test and the
// program share one process. Text beyond 127 characters is cut.
std::string ListViewCell(HWND list, int row, int column) {
    char text[128] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Reads the dialog from inside the answer to it, before its button is pressed. The number of
// columns comes from the list's own header, so an added or missing column shows up in both the
// headings and the rows.
SeenPreview ReadPreview(HWND dialog) {
    SeenPreview seen;
    seen.caption = harness::WindowText(dialog);
    seen.summary = harness::WindowText(GetDlgItem(dialog, kImportSummaryId));
    seen.matched = harness::WindowText(GetDlgItem(dialog, kImportMatchedId));
    seen.unreadable = harness::WindowText(GetDlgItem(dialog, kImportUnreadableId));
    seen.dateNote = harness::WindowText(GetDlgItem(dialog, kImportDateNoteId));
    HWND list = GetDlgItem(dialog, kImportEntriesId);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < columns; ++c) {
        char text[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(header, HDM_GETITEMA, c, reinterpret_cast<LPARAM>(&item));
        seen.headings.push_back(text);
    }
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
        std::string row;
        // Empty cells keep their separators, so the position of a value tells its column: in
        // "01/05/26 |  | SALARY |  | 2,345.67" the amount is a deposit and the payment is blank.
        for (int c = 0; c < columns; ++c) row += (c ? " | " : "") + ListViewCell(list, r, c);
        seen.rows.push_back(row);
    }
    HWND reasons = GetDlgItem(dialog, kImportReasonsId);
    // Visibility is recorded apart from the contents, since a hidden list box can still be asked
    // for its lines.
    seen.reasonsShown = IsWindowVisible(reasons) != FALSE;
    const int reasonCount = static_cast<int>(SendMessageA(reasons, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < reasonCount; ++i) {
        char text[256] = {};
        SendMessageA(reasons, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        seen.reasons.push_back(text);
    }
    seen.ownedByMain = GetWindow(dialog, GW_OWNER) == appState.mainWindow;
    RECT main{}, own{};
    GetWindowRect(appState.mainWindow, &main);
    GetWindowRect(dialog, &own);
    // The sum of two opposite edges is twice the centre, which avoids halves. A difference of 1 is
    // allowed for widths that cannot be centred exactly: edges 0 and 800 against 201 and 600 give
    // 800 and 801.
    seen.centred = std::abs((main.left + main.right) - (own.left + own.right)) <= 1 &&
                   std::abs((main.top + main.bottom) - (own.top + own.bottom)) <= 1;
    return seen;
}

// A test opens an account, queues one answer for each dialog it expects in the order they will
// come, and then calls Import. The answers leave what they saw in the members at the end of the
// class, where the checks find it.
class ImportTest : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // The Date Format is the program's; every test begins with MM/DD/YY.
        SetProgramDateFormat(DateFormatMonthDayYear);
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
    // write is reported with the path and the test goes on.
    std::string BankFile(const std::string& name, const std::string& content) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(storage_test::WriteBytes(path, BytesOf(content))) << path;
        return path;
    }

    void Import() {
        // SendMessage returns only when the whole command is over, dialogs included, so the
        // answers have to be queued before this call.
        SendMessageA(appState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_IMPORT_BANK_FILE, 0), 0);
        Pump(30);
    }

    // The system's Open dialog: the path typed into its name field, then button.
    void AnswerOpen(const std::string& path, int button = IDOK) {
        // The path is captured by value because the answer runs later, inside Import, when the
        // caller's string may be gone.
        answerer_.Expect(button, [this, path](HWND dialog) {
            openCaption_ = harness::WindowText(dialog);
            char folder[MAX_PATH] = {};
            // The folder is asked for before anything is typed, so it is the one the dialog
            // started in.
            SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
            openFolder_ = folder;
            // Cleared so that a second Open dialog in the same test does not add its filters to
            // those of the first.
            openFilters_.clear();
            HWND types = GetDlgItem(dialog, cmb1);
            const int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[128] = {};
                SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                openFilters_.push_back(text);
            }
            // The name field is a combo box in some forms of the Open dialog and a plain edit
            // control in others; whichever exists is used.
            HWND name = GetDlgItem(dialog, cmb13);
            if (!name) name = GetDlgItem(dialog, edt1);
            ASSERT_NE(name, nullptr) << "no file name field in the Open dialog";
            // A full path is typed, so the file is found whatever folder the dialog shows.
            SetWindowTextA(name, path.c_str());
        });
    }
    void AnswerPreview(int button) {
        answerer_.Expect(button, [this](HWND dialog) {
            preview_ = ReadPreview(dialog);
            // The count lets a test prove that no preview came, which preview_ alone cannot do as
            // it keeps the last one seen.
            ++previews_;
        });
    }
    // A message box: its caption and text, whether it shows the information icon.
    void AnswerMessage() {
        answerer_.Expect(IDOK, [this](HWND box) {
            // A message box keeps its text in the static control with the id 0xFFFF. Caption and
            // text become one string, as in "Import | There is no open account to import into."
            messages_.push_back(harness::WindowText(box) + " | " + harness::WindowText(GetDlgItem(box, 0xFFFF)));
            // This holds the answer for the latest box only, while messages_ gathers one string
            // for each box.
            informationIcon_ = IsWindowVisible(GetDlgItem(box, kMessageBoxIconId)) != FALSE;
        });
    }
    // Suits a file of one account that brings something new. With nothing new a message comes in
    // place of the preview, and the preview's answer would be left waiting.
    void ImportFile(const std::string& path, int previewButton = IDOK) {
        AnswerOpen(path);
        AnswerPreview(previewButton);
        Import();
    }

    // The file as the account of these entries, with the header the test opened it with.
    Bytes FileOf(const std::vector<TestEntry>& entries) const {
        // The first 128 bytes are the header, taken from the file as it was opened. An import that
        // changed the header would therefore fail the comparison as well.
        Bytes bytes(saved_.begin(), saved_.begin() + 128);
        const Bytes records = RecordsOf(entries);
        bytes.insert(bytes.end(), records.begin(), records.end());
        return bytes;
    }
    // The rows the register shows, each as its seven cells joined by " | ".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int r = 0; r < kRowCount; ++r) {
            std::string row;
            bool any = false;
            for (int c = 0; c < kColumnCount; ++c) {
                const std::string text = Cell(r, c);
                any = any || !text.empty();
                row += (c ? " | " : "") + text;
            }
            // A row with text in at least one cell is kept; blank rows below the entries are
            // dropped, so the result ends with the last entry shown.
            if (any) rows.push_back(row);
        }
        return rows;
    }

    std::string openCaption_, openFolder_;
    std::vector<std::string> openFilters_;
    SeenPreview preview_;
    int previews_ = 0;
    std::vector<std::string> messages_;
    bool informationIcon_ = false;
};

// The opening 1,500.00 less the rent of 650.00 leaves 850.00, the balance the imports start from.
// The list is built on the first call and shared after that.
const std::vector<TestEntry>& SmallAccount() {
    static const std::vector<TestEntry> entries = {
        {"OPENING BALANCE", "01/01/26", "", 'R', 0.0, 1500.00},
        {"RENT", "01/03/26", "101", 0, 650.00},
    };
    return entries;
}

// RENT PAYMENT has the amount, day and check number of RENT in SmallAccount() but another name, so
// it must be matched without the name. SALARY stands after a later transaction, so the import also
// has to sort. Three of the four are new.
const std::vector<BankTransaction>& January() {
    static const std::vector<BankTransaction> transactions = {
        {"20260103", "-650.00", "RENT PAYMENT", "101"},
        {"20260109", "-45.10", "CORNER GROCERY", ""},
        {"20260105", "2345.67", "SALARY", ""},
        {"20260109", "-1234.50", "INSURANCE", ""},
    };
    return transactions;
}

// Gives an empty string when the shell knows no such folder. A path it does give need not exist,
// so both callers check that themselves.
std::string DownloadsFolder() {
    PWSTR wide = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &wide)) && wide) {
        char text[MAX_PATH] = {};
        // Converted to the ANSI code page, because the dialog's folder is read with the ANSI calls
        // and the two are compared as text.
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        path = text;
    }
    // Called on failure too: the shell leaves freeing to the caller either way, and a null pointer
    // is accepted.
    CoTaskMemFree(wide);
    return path;
}

}  // namespace

TEST_F(ImportTest, TheMenuItemStandsAfterDeleteExistingAccount) {
    HMENU file = GetSubMenu(GetMenu(appState.mainWindow), 0);
    char text[64] = {};
    // Positions count from zero, so 3 is the fourth item of the first menu and 4 is the separator
    // below it.
    GetMenuStringA(file, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Import Bank File...");
    EXPECT_EQ(GetMenuItemID(file, 3), static_cast<UINT>(IDM_IMPORT_BANK_FILE));
    // The number itself is pinned, so renumbering the command fails here even if the menu and the
    // code still agree.
    EXPECT_EQ(IDM_IMPORT_BANK_FILE, 1005);
    EXPECT_TRUE(GetMenuState(file, 4, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(ImportTest, WithNoAccountOpenItSaysSoAndShowsNoOpenDialog) {
    checkEntriesAtEnd_ = false;
    AnswerMessage();
    Import();
    EXPECT_EQ(messages_, std::vector<std::string>{"Import | There is no open account to import into."});
    EXPECT_TRUE(informationIcon_);
    // One dialog in all, the message itself, so no Open dialog came before or after it.
    EXPECT_EQ(answerer_.Seen().size(), 1u);
}

TEST_F(ImportTest, ASmallAccountTakesTheNewEntriesInTheirDatePlaces) {
    Open(SmallAccount());
    const std::string path = BankFile("january.ofx", Ofx(January()));
    ImportFile(path);
    EXPECT_EQ(openCaption_, "Open");
    EXPECT_EQ(openFilters_, (std::vector<std::string>{"Bank files (*.ofx;*.qfx;*.qif;*.csv)", "All files (*.*)"}));
    const std::string downloads = DownloadsFolder();
    ASSERT_FALSE(downloads.empty());
    // Checked before the comparison below, because without this folder the program starts the
    // dialog elsewhere and the failure would mislead.
    ASSERT_NE(GetFileAttributesA(downloads.c_str()), INVALID_FILE_ATTRIBUTES) << "the test's Downloads folder";
    EXPECT_STRCASEEQ(openFolder_.c_str(), downloads.c_str()) << "the Open dialog starts in Downloads";

    EXPECT_EQ(preview_.caption, "Import Bank File");
    EXPECT_TRUE(preview_.ownedByMain);
    EXPECT_TRUE(preview_.centred) << "centred over the main window like every dialog of the program";
    EXPECT_EQ(preview_.summary, "3 new transactions will be added to HOUSEHOLD.");
    EXPECT_EQ(preview_.headings, (std::vector<std::string>{"Date", "Num", "Transaction Description", "Payment", "Deposit"}));
    // SALARY moves ahead to its date. The two transactions of 9 January keep the order they have
    // in the bank file.
    EXPECT_EQ(preview_.rows, (std::vector<std::string>{
                                 "01/05/26 |  | SALARY |  | 2,345.67",
                                 "01/09/26 |  | CORNER GROCERY | 45.10 | ",
                                 "01/09/26 |  | INSURANCE | 1,234.50 | ",
                             }));
    EXPECT_EQ(preview_.matched, "1 transaction is already in the register and is left out.");
    EXPECT_EQ(preview_.unreadable, "0 lines could not be read.");
    EXPECT_FALSE(preview_.reasonsShown);
    EXPECT_EQ(preview_.dateNote, "");

    // The file holds the account's entries and the new ones in date order, unreconciled.
    EXPECT_EQ(File(), FileOf({
                          SmallAccount()[0],
                          SmallAccount()[1],
                          {"SALARY", "01/05/26", "", 0, 0.0, 2345.67},
                          {"CORNER GROCERY", "01/09/26", "", 0, 45.10},
                          {"INSURANCE", "01/09/26", "", 0, 1234.50},
                      }));
    EXPECT_FALSE(appState.accountModified);
    // The opening balance has no row of its own but starts the running balance: 1,500.00 - 650.00
    // = 850.00, + 2,345.67 = 3,195.67, - 45.10 = 3,150.57, - 1,234.50 = 1,916.07.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          " | 01/03/26 | 101 | RENT | 650.00 |  | 850.00",
                          " | 01/05/26 |  | SALARY |  | 2,345.67 | 3,195.67",
                          " | 01/09/26 |  | CORNER GROCERY | 45.10 |  | 3,150.57",
                          " | 01/09/26 |  | INSURANCE | 1,234.50 |  | 1,916.07",
                      }));
    EXPECT_EQ(Ending(), "1,916.07");
    // Rows count from zero, so row 3 is INSURANCE, the last of the four.
    EXPECT_EQ(FocusedCell(), At(3, ColumnDate)) << "the cursor on the last entry added";
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

TEST_F(ImportTest, WithoutADownloadsFolderTheOpenDialogStartsInDocuments) {
    Open(SmallAccount());
    // The user's shell folders name a Downloads folder that is not there.
    constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    constexpr char kDownloadsValue[] = "{374DE290-123F-4565-9164-39C4925E467B}";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key), ERROR_SUCCESS);
    char original[MAX_PATH] = {};
    DWORD type = 0, size = sizeof original;
    // The old value is kept with its type and size, so it can be put back exactly. If there was
    // none, the value is deleted at the end instead.
    const bool hadValue = RegQueryValueExA(key, kDownloadsValue, nullptr, &type, reinterpret_cast<BYTE*>(original),
                                           &size) == ERROR_SUCCESS;
    const std::string missing = folder_.File("no-downloads-here");
    // The size of a registry string includes its ending zero, hence the + 1.
    RegSetValueExA(key, kDownloadsValue, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(missing.c_str()),
                   static_cast<DWORD>(missing.size() + 1));
    // Asked while the changed value is in place; it tells further down whether the shell took
    // notice of the change.
    const std::string downloads = DownloadsFolder();
    const std::string documents = folder_.File("documents");
    CreateDirectoryA(documents.c_str(), nullptr);
    // documentsFolder belongs to the program and outlives this test, so its text is saved here and
    // put back after the import.
    char kept[sizeof documentsFolder];
    snprintf(kept, sizeof kept, "%s", documentsFolder);
    snprintf(documentsFolder, sizeof documentsFolder, "%s", documents.c_str());
    // Cancel is enough, since the starting folder is read as soon as the dialog is up.
    AnswerOpen("", IDCANCEL);
    Import();
    // The folder and the registry are both restored before the checks below. A failed ASSERT
    // leaves the test at once and would otherwise keep the user's Downloads setting changed.
    snprintf(documentsFolder, sizeof documentsFolder, "%s", kept);
    if (hadValue) RegSetValueExA(key, kDownloadsValue, 0, type, reinterpret_cast<const BYTE*>(original), size);
    else RegDeleteValueA(key, kDownloadsValue);
    RegCloseKey(key);
    // Makes sure the test's condition was really met: the shell gave no folder, or one that does
    // not exist. Otherwise a start in Downloads would be right and the check after this would mean
    // nothing.
    ASSERT_TRUE(downloads.empty() || GetFileAttributesA(downloads.c_str()) == INVALID_FILE_ATTRIBUTES)
        << "the shell still gives an existing Downloads folder: " << downloads;
    EXPECT_STRCASEEQ(openFolder_.c_str(), documents.c_str());
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(ImportTest, TheSameFileAgainAddsNothingAndSaysSo) {
    Open(SmallAccount());
    const std::string path = BankFile("january.ofx", Ofx(January()));
    ImportFile(path);
    const Bytes imported = File();
    // Shows that the first import did bring its preview, so a count still at 1 after the second
    // one means that no other came.
    ASSERT_EQ(previews_, 1);
    AnswerOpen(path);
    AnswerMessage();
    Import();
    EXPECT_EQ(previews_, 1) << "no preview when nothing is new";
    EXPECT_EQ(messages_, std::vector<std::string>{"Import | Every transaction in this file is already in the register."});
    EXPECT_TRUE(informationIcon_);
    EXPECT_EQ(File(), imported);
    // Two entries from the start and three imported once.
    EXPECT_EQ(EntryCount(), 5u);
}

TEST_F(ImportTest, AnOverlappingDownloadAddsOnlyWhatIsNew) {
    Open(SmallAccount());
    ImportFile(BankFile("january.ofx", Ofx(January())));
    // The next download repeats the last days of the first (one of them dated a day later
    // by the bank) and brings two more, one of the same amount as an old one.
    ImportFile(BankFile("later.ofx", Ofx({
                                         {"20260110", "-45.10", "CORNER GROCERY", ""},
                                         {"20260109", "-1234.50", "INSURANCE", ""},
                                         {"20260112", "-45.10", "CORNER GROCERY", ""},
                                         {"20260120", "-12.00", "BOOKS", "102"},
                                     })));
    // CORNER GROCERY of 10 January is taken for the entry of the 9th, and INSURANCE matches
    // exactly. The grocery entry is then used up, so the second 45.10 on 12 January counts as new
    // although it too lies close to the 9th. With BOOKS that makes two new and two matched.
    EXPECT_EQ(preview_.summary, "2 new transactions will be added to HOUSEHOLD.");
    EXPECT_EQ(preview_.matched, "2 transactions are already in the register and are left out.");
    EXPECT_EQ(preview_.rows, (std::vector<std::string>{"01/12/26 |  | CORNER GROCERY | 45.10 | ",
                                                       "01/20/26 | 102 | BOOKS | 12.00 | "}));
    EXPECT_EQ(File(), FileOf({
                          SmallAccount()[0],
                          SmallAccount()[1],
                          {"SALARY", "01/05/26", "", 0, 0.0, 2345.67},
                          {"CORNER GROCERY", "01/09/26", "", 0, 45.10},
                          {"INSURANCE", "01/09/26", "", 0, 1234.50},
                          {"CORNER GROCERY", "01/12/26", "", 0, 45.10},
                          {"BOOKS", "01/20/26", "102", 0, 12.00},
                      }));
    // RENT is row 0, followed by SALARY, CORNER GROCERY, INSURANCE and CORNER GROCERY again, which
    // puts BOOKS in row 5.
    EXPECT_EQ(FocusedCell(), At(5, ColumnDate));
    checkEntriesAtEnd_ = false;   // two entries of one description, rightly
}

TEST_F(ImportTest, CancelInTheOpenDialogOrInThePreviewAddsNothing) {
    Open(SmallAccount());
    const std::string path = BankFile("january.ofx", Ofx(January()));
    // The path is typed in although the dialog is cancelled, so a program that ignored the button
    // would find a file to import.
    AnswerOpen(path, IDCANCEL);
    Import();
    EXPECT_EQ(previews_, 0);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(EntryCount(), 2u);

    // The preview has three new transactions to offer this time, so only its Cancel keeps them out
    // of the register.
    ImportFile(path, IDCANCEL);
    EXPECT_EQ(previews_, 1);
    EXPECT_EQ(preview_.summary, "3 new transactions will be added to HOUSEHOLD.");
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(ListLabels(), (std::vector<std::string>{"OPENING BALANCE", "RENT"}));
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(messages_, std::vector<std::string>{});
    // Two Open dialogs and one preview; neither Cancel brought a further dialog.
    EXPECT_EQ(answerer_.Seen().size(), 3u);
}

TEST_F(ImportTest, AFileOfTwoAccountsAsksWhichOne) {
    Open(SmallAccount());
    // The two accounts share no transaction, so the preview's rows reveal which statement was
    // used.
    const std::string path =
        BankFile("two.ofx", Ofx({OfxStatement("000123456", {{"20260104", "-9.99", "FIRST ACCOUNT", ""}}),
                                 OfxStatement("987654", {{"20260106", "-20.00", "CARD SHOP", ""},
                                                         {"20260107", "-30.00", "CARD CAFE", ""}})}));
    std::vector<std::string> listed;
    std::string caption, question;
    AnswerOpen(path);
    answerer_.Expect(IDOK, [&](HWND dialog) {
        caption = harness::WindowText(dialog);
        question = harness::WindowText(GetDlgItem(dialog, 2500));
        HWND list = GetDlgItem(dialog, kAccountListId);
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        // The second account is chosen so that a program falling back on the first would fail.
        // Setting the selection by message sends no notification, so the program has to read the
        // selection when OK is pressed.
        SendMessageA(list, LB_SETCURSEL, 1, 0);
    });
    AnswerPreview(IDOK);
    Import();
    EXPECT_EQ(caption, "Import Bank File");
    EXPECT_EQ(question, "This file holds several accounts. Choose the one to import:");
    EXPECT_EQ(listed, (std::vector<std::string>{"000123456", "987654"}));
    EXPECT_EQ(preview_.rows, (std::vector<std::string>{"01/06/26 |  | CARD SHOP | 20.00 | ",
                                                       "01/07/26 |  | CARD CAFE | 30.00 | "}));
    EXPECT_EQ(ListLabels(), (std::vector<std::string>{"OPENING BALANCE", "RENT", "CARD SHOP", "CARD CAFE"}));

    // Cancel in the choice: nothing more.
    const Bytes before = File();
    AnswerOpen(path);
    answerer_.Expect(IDCANCEL);
    Import();
    // Still 1, from the first half of the test: cancelling the choice ended the import before any
    // preview.
    EXPECT_EQ(previews_, 1);
    EXPECT_EQ(File(), before);
}

TEST_F(ImportTest, AFileThatCannotBeReadIsSaidAndNothingChanges) {
    Open(SmallAccount());
    const std::string path = BankFile("january.ofx", Ofx(January()));
    // Set only after the account is open and the bank file is written, so that the import's own
    // reading is what fails.
    calls_.failingRead = 1;   // the file's first read, as on a bad sector
    AnswerOpen(path);
    AnswerMessage();
    Import();
    // Lifted before the checks, which have to read the account file themselves.
    calls_.Heal();
    EXPECT_EQ(messages_, std::vector<std::string>{"Import | Unable to read the file " + path + "."});
    EXPECT_EQ(previews_, 0);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(ImportTest, ACsvWhoseColumnsCannotBeToldIsExplained) {
    Open(SmallAccount());
    // The message quotes three separate column names, which shows that the semicolons were
    // understood and only the headings were not.
    const std::string path = BankFile("umsatz.csv", "Wann;Betrag;Wer\r\n02.01.2026;-12,00;Laden\r\n");
    AnswerOpen(path);
    AnswerMessage();
    Import();
    EXPECT_EQ(previews_, 0);
    EXPECT_EQ(messages_, std::vector<std::string>{
                             "Import | Brassleaf cannot tell the columns of " + path +
                             ". The columns it names are \"Wann\", \"Betrag\", \"Wer\". It needs a date column (Date, "
                             "Posting Date or Transaction Date) and an amount column (Amount, or Debit and Credit, "
                             "Withdrawal and Deposit, Payment and Deposit)."});
    EXPECT_TRUE(FileUnchanged());
}

TEST_F(ImportTest, LinesNotReadAreListedAndDatesThatReadBothWaysFollowTheDateFormat) {
    Open(SmallAccount());
    SetProgramDateFormat(DateFormatDayMonthYear);
    // The register is drawn again so that its dates follow the format just set.
    RefreshRegister();
    // No date here has a number above 12, so nothing in the file settles whether day or month
    // comes first. The second transaction has a proper date but an amount that is no number, which
    // leaves two to import and one to report.
    const std::string path = BankFile("export.csv",
                                      "Date,Description,Amount\r\n"
                                      "02/03/2026,Shop,-12.00\r\n"
                                      "04/03/2026,Cafe,abc\r\n"
                                      "05/06/2026,Pay,100.00\r\n");
    ImportFile(path);
    EXPECT_EQ(preview_.summary, "2 new transactions will be added to HOUSEHOLD.");
    // Day first, as the Date Format has it: 2 March and 5 June, shown as DD/MM/YY.
    EXPECT_EQ(preview_.rows, (std::vector<std::string>{"02/03/26 |  | Shop | 12.00 | ", "05/06/26 |  | Pay |  | 100.00"}));
    EXPECT_EQ(preview_.matched, "0 transactions are already in the register and are left out.");
    EXPECT_EQ(preview_.unreadable, "1 line could not be read.");
    EXPECT_TRUE(preview_.reasonsShown);
    ASSERT_EQ(preview_.reasons.size(), 1u);
    EXPECT_EQ(preview_.reasons[0].rfind("Line 3: ", 0), 0u) << preview_.reasons[0];
    EXPECT_EQ(preview_.dateNote,
              "This file's dates could be read either way: they are read with the day first, as in the Date Format "
              "chosen (DD/MM/YY).");
    const TransactionRecord shop = FileRecord("Shop");
    EXPECT_EQ(shop.Year(), 2026);
    // 2 March is day 61 of 2026, which is no leap year. Read with the month first, the same text
    // would be 3 February, day 34.
    EXPECT_EQ(shop.DayOfYear(), 31 + 28 + 2);
}

TEST_F(ImportTest, AnImportThatWouldPassTheDisplayLimitIsRefusedWhole) {
    struct LimitCase {
        const char* what;
        std::vector<TestEntry> account;
        std::vector<BankTransaction> download;
    };
    // In the first case the account stands at 9,899,999.91. SMALL still fits with 9,900,000.91,
    // but LARGE brings 10,000,000.91, and then SMALL must not stay either. In the second case
    // 9,999,999.90 grows to 10,499,999.90 on 11 January and falls to 9,499,999.91 once PAID is
    // taken off. The final balance would fit, so the balance after each entry has to be tested and
    // not just the last.
    const LimitCase cases[] = {
        {"at the end",
         {{"OPENING BALANCE", "01/01/26", "", 'R', 0.0, 900000.00},
          {"BIG", "01/02/26", "", 0, 0.0, 999999.99}, {"BIG", "01/03/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/04/26", "", 0, 0.0, 999999.99}, {"BIG", "01/05/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/06/26", "", 0, 0.0, 999999.99}, {"BIG", "01/07/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/08/26", "", 0, 0.0, 999999.99}, {"BIG", "01/09/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/10/26", "", 0, 0.0, 999999.99}},
         {{"20260111", "1.00", "SMALL", ""}, {"20260112", "100000.00", "LARGE", ""}}},
        {"on the way, paid off later",
         {{"OPENING BALANCE", "01/01/26", "", 'R', 0.0, 999999.99}, {"BIG", "01/02/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/03/26", "", 0, 0.0, 999999.99}, {"BIG", "01/04/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/05/26", "", 0, 0.0, 999999.99}, {"BIG", "01/06/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/07/26", "", 0, 0.0, 999999.99}, {"BIG", "01/08/26", "", 0, 0.0, 999999.99},
          {"BIG", "01/09/26", "", 0, 0.0, 999999.99}, {"BIG", "01/10/26", "", 0, 0.0, 999999.99},
          {"PAID", "01/20/26", "", 0, 999999.99}},
         {{"20260111", "500000.00", "ONE TOO MANY", ""}}},
    };
    checkEntriesAtEnd_ = false;
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run in one test, so the message of the first must not be left for the second.
        messages_.clear();
        Open(c.account);
        const Bytes list = File();
        AnswerOpen(BankFile("big.ofx", Ofx(c.download)));
        // The preview is accepted and the refusal follows it, so the queue holds the preview
        // before the message.
        AnswerPreview(IDOK);
        AnswerMessage();
        Import();
        EXPECT_EQ(messages_, std::vector<std::string>{
                                 "Data Entry Error | The ending balance will be too large to display correctly."});
        EXPECT_TRUE(informationIcon_);
        EXPECT_TRUE(FileUnchanged());
        EXPECT_EQ(File(), list);
        EXPECT_EQ(EntryCount(), c.account.size()) << "nothing was added";
        EXPECT_FALSE(appState.accountModified);
    }
}

TEST_F(ImportTest, AFailedSaveKeepsTheEntriesAndTheAccountModified) {
    Open(SmallAccount());
    const std::string path = BankFile("january.ofx", Ofx(January()));
    // Set after the account and the bank file have been written, so the write that fails is the
    // save at the end of the import.
    calls_.failingWrite = 1;
    AnswerOpen(path);
    AnswerPreview(IDOK);
    AnswerMessage();
    Import();
    EXPECT_EQ(messages_, std::vector<std::string>{"File Write Error | Unable to save account " + path_ + "."});
    EXPECT_TRUE(FileUnchanged()) << "the file as it was";
    // The entries are in memory but not in the file, and this flag is what makes a later command
    // save them.
    EXPECT_TRUE(appState.accountModified);
    EXPECT_EQ(ListLabels(), (std::vector<std::string>{"OPENING BALANCE", "RENT", "SALARY", "CORNER GROCERY", "INSURANCE"}));
    EXPECT_EQ(FocusedCell(), At(3, ColumnDate));
    // The next command's commit saves them.
    calls_.Heal();
    // No new import is made here: the entries that reach the file are those kept since the failed
    // save.
    Command(IDM_VIEW_ALL);
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(FileLabels(File()), (std::vector<std::string>{"OPENING BALANCE", "RENT", "SALARY", "CORNER GROCERY", "INSURANCE"}));
}

TEST_F(ImportTest, ARowTypedAndNotLeftIsSavedBeforeTheFileIsChosen) {
    Open(SmallAccount());
    // The cursor is in RENT's row; its description is changed and the row not left.
    registerGrid.SetCurrentCell(0, ColumnDescription);
    // The move to the cell is completed before typing, so the text goes into RENT's description.
    Pump();
    TypeInto(0, ColumnDescription, "RENT FOR JANUARY");
    std::string recordInOpen;
    // The account file is read while the Open dialog is still up. The dialog is then cancelled, so
    // no save made by an import could account for the new text.
    answerer_.Expect(IDCANCEL, [&](HWND) {
        char text[90];
        FileRecord("RENT FOR JANUARY").GetDescription(text, sizeof text);
        recordInOpen = text;
    });
    Import();
    EXPECT_EQ(recordInOpen, "RENT FOR JANUARY") << "the row was saved before the Open dialog";
}

// Downloads of random windows of one bank history, in the three formats, into an account:
// after each one the account holds every transaction of the history downloaded so far
// exactly once, its file is its list, the list is in date order, and the cursor is on
// the last entry added. Replay with BRASSLEAF_IMPORT_SEED.
TEST_F(ImportTest, RandomDownloadsNeverBringATransactionTwice) {
    const char* seedText = std::getenv("BRASSLEAF_IMPORT_SEED");
    // Without the variable the seed is fixed, so ordinary runs repeat the same downloads. Base 0
    // lets the variable hold a decimal number or one beginning with 0x.
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 0)) : 0x1D0C5u;
    // The generator's sequence is laid down by the C++ standard. Taking remainders of it, rather
    // than using the library's distributions, keeps a seed's downloads the same with another
    // library.
    std::mt19937 random(seed);
    checkEntriesAtEnd_ = false;
    Open({{"OPENING BALANCE", "12/31/25", "", 'R', 0.0, 5000.00}});
    // The history: 80 days, a few transactions a day, some of them twins (same day and
    // amount); amounts of different days never repeat within two weeks, so that no two
    // transactions of the history could stand for each other.
    struct Transaction {
        int day;
        long cents;
        std::string number;
        std::string name;
    };
    std::vector<Transaction> history;
    for (int day = 0; day < 80; ++day) {
        const int count = static_cast<int>(random() % 3);
        for (int k = 0; k < count; ++k) {
            Transaction t;
            t.day = day;
            // The amount grows with the length of the history, so only twins share one. With two
            // transactions already there it is -(100 + 2 * 37) = -174, or -1.74; about one in four
            // is then turned into a deposit.
            t.cents = -(100 + static_cast<long>(history.size()) * 37);
            if (random() % 4 == 0) t.cents = -t.cents;
            if (random() % 5 == 0) t.number = std::to_string(1000 + history.size());
            t.name = "T" + std::to_string(history.size());
            history.push_back(t);
            if (random() % 8 == 0) {
                Transaction twin = t;
                // A twin keeps the day, amount and check number and differs only in its name, such
                // as T5 and T5B. The import must keep both, and the name lets the checks below
                // tell them apart.
                twin.name += "B";
                history.push_back(twin);
            }
        }
    }
    // Day 0 is 1 January 2026. The days are added to a Windows file time and converted back, which
    // leaves the lengths of the months to the system: day 31 comes out as 1 February.
    auto dateOf = [](int day, const char* pattern) {
        SYSTEMTIME time{};
        time.wYear = 2026;
        time.wMonth = 1;
        time.wDay = 1;
        FILETIME file;
        SystemTimeToFileTime(&time, &file);
        ULARGE_INTEGER value{{file.dwLowDateTime, file.dwHighDateTime}};
        // File times count units of 100 nanoseconds, ten million to the second.
        value.QuadPart += static_cast<ULONGLONG>(day) * 24ull * 3600ull * 10000000ull;
        file.dwLowDateTime = value.LowPart;
        file.dwHighDateTime = value.HighPart;
        FileTimeToSystemTime(&file, &time);
        char text[16];
        // 'i' gives the date as 20260201 for OFX; any other pattern gives 02/01/2026 for QIF and
        // CSV.
        if (pattern[0] == 'i') snprintf(text, sizeof text, "%04d%02d%02d", time.wYear, time.wMonth, time.wDay);
        else snprintf(text, sizeof text, "%02d/%02d/%04d", time.wMonth, time.wDay, time.wYear);
        return std::string(text);
    };
    auto money = [](long cents) {
        char text[32];
        // The sign is written apart and both halves use the absolute value, because the remainder
        // of a negative number is negative too: -174 has to become "-1.74".
        snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100, std::labs(cents) % 100);
        return std::string(text);
    };
    // Holds the names of the transactions accepted so far. A multiset counts repeats, so a
    // transaction entered twice in the account would make the comparison fail.
    std::multiset<std::string> imported;
    for (int step = 0; step < 14; ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
        int first = static_cast<int>(random() % 80);
        // A window covers 1 to 30 days and may run past day 79, where the history ends. It may
        // also hold no transaction at all, which brings a message of its own.
        int last = first + static_cast<int>(random() % 30);
        std::vector<const Transaction*> window;
        for (const Transaction& t : history)
            if (t.day >= first && t.day <= last) window.push_back(&t);
        const int format = static_cast<int>(random() % 3);
        std::string content;
        if (format == 0) {
            std::vector<BankTransaction> transactions;
            for (const Transaction* t : window) transactions.push_back({dateOf(t->day, "i"), money(t->cents), t->name, t->number});
            // Banks list a download newest first as often as oldest first.
            if (random() % 2) std::reverse(transactions.begin(), transactions.end());
            content = Ofx(transactions);
        } else if (format == 1) {
            content = "!Type:Bank\r\n";
            for (const Transaction* t : window)
                content += "D" + dateOf(t->day, "m") + "\r\nT" + money(t->cents) + "\r\nN" + t->number + "\r\nP" + t->name + "\r\n^\r\n";
        } else {
            content = "Date,Check Number,Description,Amount\r\n";
            for (const Transaction* t : window)
                content += dateOf(t->day, "m") + "," + t->number + "," + t->name + "," + money(t->cents) + "\r\n";
        }
        // What the account should hold if this download is accepted. It stays apart from imported
        // until the preview has really been answered with OK.
        std::multiset<std::string> expected = imported;
        size_t fresh = 0;
        for (const Transaction* t : window) {
            const std::string key = t->name;
            if (imported.count(key) == 0) {
                expected.insert(key);
                // Twins count one by one, as their names differ.
                ++fresh;
            }
        }
        const bool cancel = random() % 6 == 0;
        const std::string path = BankFile("download" + std::to_string(step) + (format == 0 ? ".ofx" : format == 1 ? ".qif" : ".csv"), content);
        // previews_ runs on through all the steps, so a step compares it with its own starting
        // value.
        const int previewsBefore = previews_;
        AnswerOpen(path);
        messages_.clear();
        // A window with nothing fresh, whether empty or downloaded before, brings a message and no
        // preview, so the choice to cancel has no effect then.
        if (fresh > 0) AnswerPreview(cancel ? IDCANCEL : IDOK);
        else AnswerMessage();
        Import();
        // Stops the test here, because an answer left over would be given to a dialog of the next
        // step and confuse the failures after it.
        ASSERT_EQ(answerer_.Pending(), 0u) << "a dialog that was expected did not come";
        if (fresh == 0) {
            EXPECT_EQ(messages_, std::vector<std::string>{std::string("Import | ") +
                                                          (window.empty() ? kNoTransactionsText : kNothingNewText)});
        }
        if (fresh > 0) {
            ASSERT_EQ(previews_, previewsBefore + 1);
            char summary[128];
            // The expected sentence comes from the program's own function, which handles one and
            // several. The fixed wording is checked in the tests above.
            NewEntriesText(fresh, "HOUSEHOLD", summary, sizeof summary);
            EXPECT_EQ(preview_.summary, summary);
            EXPECT_EQ(preview_.rows.size(), fresh);
            // After a Cancel the set stays as it was, so these transactions count as fresh again
            // when a later window covers them.
            if (!cancel) imported = expected;
        }
        // The account: the opening entry and every transaction downloaded, once.
        std::multiset<std::string> held;
        for (TransactionNode* node = transactionList.head; node; node = node->next) {
            char label[90];
            node->record->GetDescription(label, sizeof label);
            // The opening entry was not downloaded, and entries with a blank description stand for
            // no transaction, so both are left out.
            if (std::string(label) != "OPENING BALANCE" && label[0]) held.insert(label);
        }
        // Runs after a Cancel and after a message as well, where the account must hold just what
        // it held before.
        ASSERT_EQ(held, imported);
        EXPECT_FALSE(appState.accountModified);
        std::vector<std::string> inList = ListLabels();
        // Entries without a description are taken out of the list's labels before these are
        // compared with the file's.
        inList.erase(std::remove(inList.begin(), inList.end(), std::string()), inList.end());
        ASSERT_EQ(FileLabels(File()), inList) << "the file is the list";
        const std::vector<int> keys = DateKeys(File());
        // Equal dates pass, as they must with twins and with several transactions on one day.
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "the file is in date order";
        if (fresh > 0 && !cancel) {
            // The cursor is in the Date cell of the last entry added.
            ASSERT_GE(FocusedCell(), 0);
            // Cells are numbered row by row, so the remainder gives the column and the quotient
            // below gives the row.
            ASSERT_EQ(FocusedCell() % kColumnCount, ColumnDate);
            const int row = FocusedCell() / kColumnCount;
            std::string shown;
            // Joins the five columns from Date to Deposit in the way ReadPreview joins its cells,
            // leaving out the first column and the balance. The last row of the preview must
            // therefore be the entry the cursor is on.
            for (int c = ColumnDate; c <= ColumnDeposit; ++c) shown += (c > ColumnDate ? " | " : "") + Cell(row, c);
            EXPECT_EQ(shown, preview_.rows.back());
        }
    }
}
