// Making an account: the first start without files, the start-up loop that insists on an
// account, Create New Account from the menu, and the slots new accounts go into.
#include "account_life_fixture.h"

#include "common/fonts.h"
#include "storage/format/account_data.h"

using namespace account_test;

namespace {

using Double = std::vector<unsigned char>;

// How the statement's balance lands in the file: the header's double and the opening
// entry's payment and deposit, little-endian IEEE 754.
struct NewAccountCase {
    const char* name;
    const char* typed;
    Double statementBalance;
    Double payment;
    Double deposit;
};

const Double kNoAmount(8, 0);
const Double k1234_56 = {0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x4A, 0x93, 0x40};
const Double kMinus50 = {0, 0, 0, 0, 0, 0, 0x49, 0xC0};
const Double k50 = {0, 0, 0, 0, 0, 0, 0x49, 0x40};

// A new account "Household" of the statement of 1 March 2007 (day 60), laid out byte by byte.
Bytes NewAccountFile(const NewAccountCase& c) {
    Bytes file(256, 0);
    file[0] = 0xFE;
    memcpy(&file[2], "Household", 9);
    std::copy(c.statementBalance.begin(), c.statementBalance.end(), file.begin() + 91);
    memcpy(&file[99], "20070301", 8);
    file[108] = 0xD7;  // 2007
    file[109] = 0x07;
    file[110] = 60;
    file[128] = 'R';
    memcpy(&file[130], "20070301", 8);
    file[139] = 0xD7;
    file[140] = 0x07;
    file[141] = 60;
    memcpy(&file[150], "OPENING BALANCE", 15);
    std::copy(c.payment.begin(), c.payment.end(), file.begin() + 240);
    std::copy(c.deposit.begin(), c.deposit.end(), file.begin() + 248);
    return file;
}

void PrintTo(const NewAccountCase& c, std::ostream* out) { *out << c.typed; }

class FirstStartTest : public AccountLifeTest, public ::testing::WithParamInterface<NewAccountCase> {};

}  // namespace

TEST_P(FirstStartTest, WithoutFilesTheThreeDialogsMakeTheAccountAndItOpensInCurrentView) {
    std::vector<std::string> offered;
    const auto keepOffered = [&](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, kEntryFieldId, text, sizeof text);
        offered.push_back(text);
    };
    const auto type = [&](const char* text) {
        return [=, &keepOffered](HWND dialog) {
            keepOffered(dialog);
            SetDlgItemTextA(dialog, kEntryFieldId, text);
        };
    };
    Answer(IDOK, type("Household"));
    Answer(IDOK, type(GetParam().typed));
    Answer(IDOK, type("03/01/07"));
    Answer(IDOK);
    StartProgram();

    EXPECT_EQ(shown_, (Names{kNameDialog, kBalanceDialog, kDateDialog, kOutstandingNotice}));
    char today[9], todayShown[9];
    dateConverter.TodayText(today, sizeof today);
    dateConverter.DisplayDate(today, todayShown, sizeof todayShown);
    EXPECT_EQ(offered, (Names{"", "0.00", todayShown}));

    EXPECT_EQ(DataFiles(), Names{"CHECK1.BLF"}) << "no temporary file stays behind";
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), NewAccountFile(GetParam()));
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK1.BLF"));
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(Title(), "Brassleaf - [Household]");

    EXPECT_EQ(appState.viewMode, 1);
    EXPECT_EQ(appState.viewMenuId, IDM_VIEW_CURRENT);
    EXPECT_TRUE(MenuChecked(IDM_VIEW_CURRENT));
    EXPECT_FALSE(MenuChecked(IDM_VIEW_ALL));
    EXPECT_EQ(appState.topIndex, 0);
    // The reconciled opening entry is not shown: one blank row waits for the first entry.
    for (int row = 0; row < kRowCount; ++row)
        for (int column = ColumnMark; column < (row == 0 ? ColumnBalance : kColumnCount); ++column)
            EXPECT_EQ(Cell(row, column), "") << row << "," << column;
    EXPECT_TRUE(CursorInDateCell(0));
    const Bytes file = ReadSlot("CHECK1.BLF");
    ASSERT_NE(transactionList.head, nullptr);
    EXPECT_EQ(Bytes(transactionList.head->record->Bytes(), transactionList.head->record->Bytes() + 128),
              Bytes(file.begin() + 128, file.end()));
    for (HWND cell : cellWindows)
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(cell, WM_GETFONT, 0, 0)), fontSet.registerFont);
}

INSTANTIATE_TEST_SUITE_P(StatementBalances, FirstStartTest,
                         ::testing::Values(NewAccountCase{"Deposit", "1,234.56", k1234_56, kNoAmount, k1234_56},
                                           NewAccountCase{"Payment", "-50.00", kMinus50, k50, kNoAmount},
                                           NewAccountCase{"NoAmount", "0.00", kNoAmount, kNoAmount, kNoAmount}),
                         [](const ::testing::TestParamInfo<NewAccountCase>& info) { return std::string(info.param.name); });

// The three creation dialogs typed key by key, as a person types them: characters posted
// to the entry field and taken by the dialog's own loop, then OK. The name fills all 88
// characters of its field (wider than the field shows), the date carries a four-digit year.
TEST_F(AccountLifeTest, TypedCreationDialogsReachTheHeaderByteForByte) {
    std::string name;
    for (int i = 0; name.size() < 88; ++i) name += "Household account " + std::to_string(i) + " ";
    name.resize(88);
    // The answer presses OK by a message posted after these, so the keys come first.
    const auto typeKeys = [](const std::string& keys) {
        return [keys](HWND dialog) {
            HWND field = GetDlgItem(dialog, kEntryFieldId);
            PostMessageA(field, EM_SETSEL, 0, -1);
            PostMessageA(field, WM_CHAR, VK_BACK, 1);
            for (unsigned char c : keys) PostMessageA(field, WM_CHAR, c, 1);
        };
    };
    Answer(IDOK, typeKeys(name + "XYZ"));  // the three keys beyond the field are refused
    Answer(IDOK, typeKeys("1,234.56"));
    Answer(IDOK, typeKeys("03/01/2007"));
    Answer(IDOK);
    StartProgram();
    EXPECT_EQ(shown_, (Names{kNameDialog, kBalanceDialog, kDateDialog, kOutstandingNotice}));

    NewAccountCase deposit{"Deposit", "1,234.56", k1234_56, kNoAmount, k1234_56};
    Bytes expected = NewAccountFile(deposit);
    std::fill(expected.begin() + 2, expected.begin() + 91, 0);
    memcpy(&expected[2], name.data(), 88);
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), expected);
    EXPECT_EQ(Title(), "Brassleaf - [" + name + "]");
}

namespace {

// Which creation dialog the user cancels: 0 the name, 1 the ending balance, 2 the date.
class CancelledCreationTest : public AccountLifeTest, public ::testing::WithParamInterface<int> {
protected:
    // The creation dialogs up to the cancelled one.
    void AnswerUntilCancel() {
        const int cancelled = GetParam();
        const char* texts[] = {"Household", "100.00", "03/01/07"};
        for (int step = 0; step < cancelled; ++step) AnswerEntry(IDOK, texts[step]);
        AnswerEntry(IDCANCEL, texts[cancelled]);
    }
    Names CreationUntilCancel() const {
        const Names dialogs = {kNameDialog, kBalanceDialog, kDateDialog};
        return Names(dialogs.begin(), dialogs.begin() + GetParam() + 1);
    }
};

}  // namespace

// The loop insists: OK on the reminder starts over, Quit asks, No starts over, Yes ends.
TEST_P(CancelledCreationTest, AtFirstStartNoFileIsMadeAndTheLoopInsistsUntilTheUserQuits) {
    ASSERT_TRUE(DeleteFileA(optionsFile_.c_str()));
    AnswerUntilCancel();
    Answer(IDOK);  // the reminder: try again
    AnswerEntry(IDCANCEL, "");
    Answer(IDCANCEL);  // the reminder: Quit
    Answer(IDNO);
    AnswerEntry(IDCANCEL, "");
    Answer(IDCANCEL);
    Answer(IDYES);
    StartProgram();
    harness::Pump(200);

    Names expected = CreationUntilCancel();
    for (const std::string& step : {kNoAccountDialog, kNameDialog, kNoAccountDialog, kQuitQuestion, kNameDialog,
                                    kNoAccountDialog, kQuitQuestion})
        expected.push_back(step);
    EXPECT_EQ(shown_, expected);
    EXPECT_TRUE(DataFiles().empty());
    EXPECT_EQ(appState.accountOpen, 0);
    EXPECT_FALSE(IsWindow(appState.mainWindow)) << "Yes closes the program";
    EXPECT_EQ(storage_test::ReadBytes(optionsFile_).size(), 28u) << "and the options are written as it ends";
}

// Create New Account while an account is open, in the All view, at the end of its 20
// entries: any Cancel brings it back from its file as it was, in the Current view.
TEST_P(CancelledCreationTest, WhileAnAccountIsOpenBringsThatAccountBackUnchanged) {
    std::vector<Entry> entries = Entries(2, true);
    const std::vector<Entry> open = Entries(20, false, 2);
    entries.insert(entries.end(), open.begin(), open.end());
    const Bytes household = AccountBytes("Household", entries);
    WriteSlot("CHECK1.BLF", household);
    AnswerOpenAtStart();
    StartProgram();
    ASSERT_EQ(appState.accountOpen, 1);
    Command(IDM_VIEW_ALL);
    ASSERT_EQ(appState.viewMode, 0);
    shown_.clear();

    AnswerUntilCancel();
    Command(IDM_CREATE_ACCOUNT);
    EXPECT_EQ(shown_, CreationUntilCancel());
    EXPECT_EQ(DataFiles(), Names{"CHECK1.BLF"});
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), household);
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK1.BLF"));
    EXPECT_EQ(ListBytes(), RecordsOf(household));
    EXPECT_EQ(Title(), "Brassleaf - [Household]");
    EXPECT_EQ(appState.viewMode, 1);
    EXPECT_TRUE(MenuChecked(IDM_VIEW_CURRENT));
    EXPECT_FALSE(MenuChecked(IDM_VIEW_ALL));
    EXPECT_EQ(appState.topIndex, 2) << "20 entries shown: the window ends at the last one";
    EXPECT_EQ(Cell(0, ColumnDescription), "ENTRY 4");
    EXPECT_EQ(Cell(17, ColumnDescription), "ENTRY 21");
    EXPECT_EQ(Cell(18, ColumnDescription), "");
}

std::string CancelledDialogName(const ::testing::TestParamInfo<int>& info) {
    const char* names[] = {"Name", "EndingBalance", "StatementDate"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachDialog, CancelledCreationTest, ::testing::Values(0, 1, 2), CancelledDialogName);

namespace {

struct OneFileCase {
    const char* existing;
    const char* made;
};

void PrintTo(const OneFileCase& c, std::ostream* out) { *out << c.existing << " -> " << c.made; }

class OneFileTest : public AccountLifeTest, public ::testing::WithParamInterface<OneFileCase> {};

}  // namespace

// With one account file the start-up offers the choice; Escape there creates an account
// in the first slot for new accounts that is free.
TEST_P(OneFileTest, EscapeInTheStartUpChoiceCreatesAnAccountInTheFirstFreeSlot) {
    const Bytes existing = AccountBytes("Existing", Entries(3));
    WriteSlot(GetParam().existing, existing);
    Answer(IDCANCEL);
    AnswerCreation("Household");
    StartProgram();

    EXPECT_EQ(shown_, (Names{kStartupChoice, kNameDialog, kBalanceDialog, kDateDialog, kOutstandingNotice}));
    Names files = {GetParam().existing, GetParam().made};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(DataFiles(), files);
    EXPECT_EQ(ReadSlot(GetParam().existing), existing);
    EXPECT_EQ(ReadSlot(GetParam().made).size(), 256u);
    EXPECT_EQ(std::string(appState.accountPath), Slot(GetParam().made));
    EXPECT_EQ(Title(), "Brassleaf - [Household]");
}

INSTANTIATE_TEST_SUITE_P(Slots, OneFileTest,
                         ::testing::Values(OneFileCase{"CHECK1.BLF", "CHECK2.BLF"},
                                           OneFileCase{"SAMPLE.BLF", "CHECK1.BLF"},
                                           OneFileCase{"CHECK2.BLF", "CHECK1.BLF"}),
                         [](const ::testing::TestParamInfo<OneFileCase>& info) {
                             return CaseName(std::string(info.param.existing) + " gives " + info.param.made);
                         });

// Two or more files: the list at once, in slot order whatever the names, with the file
// name of the selection beside it.
TEST_F(AccountLifeTest, WithSeveralFilesTheListComesAtOnceInSlotOrder) {
    WriteSlot("SAMPLE.BLF", AccountBytes("Middle", Entries(1)));
    WriteSlot("CHECK3.BLF", AccountBytes("Alpha", Entries(2)));
    WriteSlot("CHECK1.BLF", AccountBytes("Zed", Entries(3)));
    Names listed;
    std::string firstFileName, chosenFileName;
    Answer(IDOK, [&](HWND dialog) {
        listed = ListedNames(dialog);
        firstFileName = harness::WindowText(GetDlgItem(dialog, kFileNameId));
        HWND list = GetDlgItem(dialog, kAccountListId);
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kAccountListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        chosenFileName = harness::WindowText(GetDlgItem(dialog, kFileNameId));
    });
    StartProgram();

    EXPECT_EQ(shown_, Names{kOpenList});
    EXPECT_EQ(listed, (Names{"Zed", "Alpha", "Middle"}));
    EXPECT_EQ(firstFileName, "CHECK1.BLF");
    EXPECT_EQ(chosenFileName, "CHECK3.BLF");
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK3.BLF"));
    EXPECT_EQ(Title(), "Brassleaf - [Alpha]");
    EXPECT_EQ(ListBytes(), RecordsOf(AccountBytes("Alpha", Entries(2))));
}

// With every slot for new accounts taken the user is told so, nothing is written, and the
// open account comes back.
TEST_F(AccountLifeTest, WithAllTenSlotsTakenCreateSaysSoAndWritesNothing) {
    std::vector<Bytes> files;
    for (int slot = 0; slot < 10; ++slot) {
        files.push_back(AccountBytes("Account " + std::to_string(slot + 1), Entries(slot + 1)));
        WriteSlot(kAccountFileNames[slot], files.back());
    }
    const Names before = DataFiles();
    AnswerList(0);
    StartProgram();
    ASSERT_EQ(Title(), "Brassleaf - [Account 1]");
    shown_.clear();

    Answer(IDOK);
    Command(IDM_CREATE_ACCOUNT);
    EXPECT_EQ(shown_, Names{kAllSlotsMessage});
    EXPECT_EQ(DataFiles(), before);
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(ReadSlot(kAccountFileNames[slot]), files[slot]) << slot;
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK1.BLF"));
    EXPECT_EQ(Title(), "Brassleaf - [Account 1]");
    EXPECT_EQ(ListBytes(), RecordsOf(files[0]));
}

// A file that appears in the chosen slot while the dialogs are open is never emptied: the
// account takes the next free slot.
TEST_F(AccountLifeTest, AFileThatAppearsInTheChosenSlotMeanwhileIsLeftAlone) {
    const Bytes other = AccountBytes("Other", Entries(4));
    AnswerEntry(IDOK, "Household");
    AnswerEntry(IDOK, "0.00");
    Answer(IDOK, [&](HWND dialog) {
        SetDlgItemTextA(dialog, kEntryFieldId, "03/01/07");
        WriteSlot("CHECK1.BLF", other);
    });
    Answer(IDOK);
    StartProgram();

    EXPECT_EQ(shown_, (Names{kNameDialog, kBalanceDialog, kDateDialog, kOutstandingNotice}));
    EXPECT_EQ(DataFiles(), (Names{"CHECK1.BLF", "CHECK2.BLF"}));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), other);
    EXPECT_EQ(ReadSlot("CHECK2.BLF").size(), 256u);
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK2.BLF"));
}

// ... and where it took the last free slot, the creation ends as a cancelled one does.
TEST_F(AccountLifeTest, AFileThatTakesTheLastFreeSlotMeanwhileEndsTheCreation) {
    std::vector<Bytes> files(10);
    for (int slot = 1; slot < 10; ++slot) {
        files[slot] = AccountBytes("Account " + std::to_string(slot + 1), Entries(1));
        WriteSlot(kAccountFileNames[slot], files[slot]);
    }
    AnswerList(0);
    StartProgram();
    ASSERT_EQ(std::string(appState.accountPath), Slot("CHECK2.BLF"));
    shown_.clear();

    files[0] = AccountBytes("Other", Entries(4));
    AnswerEntry(IDOK, "Household");
    AnswerEntry(IDOK, "0.00");
    Answer(IDOK, [&](HWND dialog) {
        SetDlgItemTextA(dialog, kEntryFieldId, "03/01/07");
        WriteSlot("CHECK1.BLF", files[0]);
    });
    Answer(IDOK);
    Command(IDM_CREATE_ACCOUNT);
    EXPECT_EQ(shown_, (Names{kNameDialog, kBalanceDialog, kDateDialog, kAllSlotsMessage}));
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(ReadSlot(kAccountFileNames[slot]), files[slot]) << slot;
    EXPECT_EQ(DataFiles().size(), 10u);
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK2.BLF")) << "the account open before is back";
    EXPECT_EQ(Title(), "Brassleaf - [Account 2]");
}

// Files that all fail to open never trap the user: from the second round on, the start-up
// choice offers Create as well.
TEST_F(AccountLifeTest, WhenNoListedFileOpensTheNextRoundOffersToCreate) {
    const Bytes damaged = HeaderBytes("Damaged", 254, 1);
    WriteSlot("CHECK1.BLF", damaged);
    WriteSlot("CHECK2.BLF", damaged);
    AnswerList(0);
    Answer(IDOK);  // the type message
    Answer(IDOK);  // the reminder: try again
    Answer(IDCANCEL);  // Create in the start-up choice
    AnswerCreation("Household");
    StartProgram();

    EXPECT_EQ(shown_, (Names{kOpenList, kNotAccountFile, kNoAccountDialog, kStartupChoice, kNameDialog,
                             kBalanceDialog, kDateDialog, kOutstandingNotice}));
    EXPECT_EQ(DataFiles(), (Names{"CHECK1.BLF", "CHECK2.BLF", "CHECK3.BLF"}));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), damaged);
    EXPECT_EQ(ReadSlot("CHECK2.BLF"), damaged);
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK3.BLF"));
}

// The opening entry holds whatever the dialog took, down to -9,999,999.99, beyond what the
// register's cells take: it must not hold up the commands once it is shown.
TEST_F(AccountLifeTest, AnOpeningBalanceBeyondTheCellLimitsHoldsUpNoCommand) {
    AnswerCreation("Household", "-9999999.99");
    StartProgram();
    ASSERT_EQ(appState.accountOpen, 1);
    EXPECT_DOUBLE_EQ(appState.openingBalance, -9999999.99);
    const Bytes file = ReadSlot("CHECK1.BLF");
    ASSERT_EQ(file.size(), 256u);
    Command(IDM_VIEW_ALL);
    ASSERT_EQ(appState.viewMode, 0);
    shown_.clear();

    AnswerList(0, IDCANCEL);
    Command(IDM_OPEN_ACCOUNT);
    EXPECT_EQ(shown_, Names{kOpenList}) << "no message about the amount, and the list came";
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), file);
    EXPECT_EQ(appState.viewMode, 1);
}
