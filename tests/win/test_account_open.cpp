// Opening an account file: where the register's window starts, files of every size, files
// that are damaged or cannot be read, and what stays of the account open before.
#include "account/account_life.h"
#include "account_life_fixture.h"

using namespace account_test;

namespace {

struct WindowCase {
    int unreconciled;
    int reconciled;  // placed before the others
    int topIndex;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.unreconciled << " shown, " << c.reconciled << " reconciled"; }

class OpenWindowTest : public AccountLifeTest, public ::testing::WithParamInterface<WindowCase> {};

}  // namespace

// The window ends at the last entry shown in the Current view: 18 rows of entries and the
// bottom row free; the cursor is in the Date cell of the last filled row.
TEST_P(OpenWindowTest, TheWindowStartsSoThatTheLastEntryIsInView) {
    const WindowCase& c = GetParam();
    std::vector<Entry> entries = Entries(c.reconciled, true);
    const std::vector<Entry> open = Entries(c.unreconciled, false, c.reconciled);
    entries.insert(entries.end(), open.begin(), open.end());
    const Bytes file = AccountBytes("Household", entries);
    WriteSlot("CHECK1.BLF", file);
    AnswerOpenAtStart();
    StartProgram();

    EXPECT_EQ(shown_, (Names{kStartupChoice, kOpenList}));
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(appState.topIndex, c.topIndex);
    EXPECT_EQ(appState.transactionCount, c.unreconciled);
    EXPECT_EQ(ListBytes(), RecordsOf(file));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), file) << "opening writes nothing";
    const int filled = std::min(c.unreconciled - c.topIndex, 18);
    EXPECT_EQ(Cell(0, ColumnDescription), "ENTRY " + std::to_string(c.reconciled + c.topIndex));
    EXPECT_EQ(Cell(filled - 1, ColumnDescription), "ENTRY " + std::to_string(c.reconciled + c.unreconciled - 1));
    EXPECT_EQ(Cell(filled, ColumnDescription), "");
    EXPECT_TRUE(CursorInDateCell(filled - 1));
}

INSTANTIATE_TEST_SUITE_P(Counts, OpenWindowTest,
                         ::testing::Values(WindowCase{25, 0, 7}, WindowCase{18, 0, 0}, WindowCase{19, 0, 1},
                                           WindowCase{10, 0, 0}, WindowCase{20, 5, 2}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::to_string(info.param.unreconciled) + "_shown_" +
                                    std::to_string(info.param.reconciled) + "_reconciled";
                         });

namespace {

struct SizeCase {
    int records;
    int extraBytes;  // a damaged tail shorter than a record
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.records << " records and " << c.extraBytes << " bytes"; }

class OpenSizeTest : public AccountLifeTest, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

// The number of entries is the number of whole records behind the header; a bare header
// opens with one empty entry. Nothing is written until a change is committed.
TEST_P(OpenSizeTest, AFileOpensWithItsWholeRecordsAndStaysUnchanged) {
    Bytes file = AccountBytes("Household", Entries(GetParam().records));
    for (int i = 0; i < GetParam().extraBytes; ++i) file.push_back(static_cast<unsigned char>(0xA0 + i));
    WriteSlot("CHECK1.BLF", file);
    AnswerOpenAtStart();
    StartProgram();

    ASSERT_EQ(appState.accountOpen, 1);
    const Bytes expected = GetParam().records == 0 ? Bytes(128, 0) : RecordsOf(AccountBytes("Household", Entries(GetParam().records)));
    EXPECT_EQ(ListBytes(), expected);
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), file);
    Command(IDM_VIEW_ALL);
    Command(IDM_VIEW_CURRENT);
    EXPECT_FALSE(appState.accountModified);
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OpenSizeTest,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{3, 5}, SizeCase{2, 0}, SizeCase{1, 127}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.records) + "_records_" +
                                    std::to_string(info.param.extraBytes) + "_bytes_more";
                         });

namespace {

struct DamagedCase {
    const char* what;
    Bytes file;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what; }

class DamagedFileTest : public AccountLifeTest, public ::testing::WithParamInterface<DamagedCase> {};

Bytes Damaged(size_t size, unsigned char first, unsigned char second) {
    Bytes file(size, 0x41);
    if (size > 0) file[0] = first;
    if (size > 1) file[1] = second;
    return file;
}

}  // namespace

// A file that is not an account file is refused with the type message: no account is
// open afterwards, nothing of the account open before stays shown, and no file changes.
TEST_P(DamagedFileTest, IsRefusedAndNoFileChanges) {
    const Bytes household = AccountBytes("Household", Entries(5));
    WriteSlot("CHECK1.BLF", household);
    WriteSlot("CHECK2.BLF", GetParam().file);
    AnswerList(0);
    StartProgram();
    ASSERT_EQ(Title(), "Brassleaf - [Household]");
    shown_.clear();

    AnswerList(1);
    Answer(IDOK);
    Command(IDM_OPEN_ACCOUNT);
    EXPECT_EQ(shown_, (Names{kOpenList, kNotAccountFile}));
    EXPECT_EQ(appState.accountOpen, 0);
    EXPECT_EQ(std::string(appState.accountPath), Slot("CHECK2.BLF")) << "the path that was refused";
    EXPECT_EQ(transactionList.head, nullptr);
    EXPECT_EQ(Title(), "Brassleaf");
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Cell(row, ColumnDescription), "") << row;

    // The end of the program has nothing to save either.
    SendMessageA(appState.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(appState.mainWindow));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), household);
    EXPECT_EQ(ReadSlot("CHECK2.BLF"), GetParam().file);
    EXPECT_EQ(DataFiles(), (Names{"CHECK1.BLF", "CHECK2.BLF"}));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values(DamagedCase{"empty", {}}, DamagedCase{"two bytes", Damaged(2, 254, 0)},
                                           DamagedCase{"short of a header", Damaged(127, 254, 0)},
                                           DamagedCase{"FE 01", Damaged(384, 254, 1)},
                                           DamagedCase{"00 00", Damaged(384, 0, 0)}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return CaseName(info.param.what); });

namespace {

// How the second account fails to be read: held open by another opener, or a read that
// fails part way through a long file.
enum class ReadFault { HeldOpen, FailingRead };

void PrintTo(ReadFault fault, std::ostream* out) { *out << (fault == ReadFault::HeldOpen ? "held open" : "failing read"); }

class UnreadableFileTest : public AccountLifeTest, public ::testing::WithParamInterface<ReadFault> {};

}  // namespace

// A file that cannot be read to its end opens no account: the list is emptied, so that no
// half-read account can be saved over the file by a later commit.
TEST_P(UnreadableFileTest, OpensNoAccountAndNothingIsWrittenAfterwards) {
    const Bytes household = AccountBytes("Household", Entries(5));
    const Bytes second = AccountBytes("Second", Entries(600));
    WriteSlot("CHECK1.BLF", household);
    WriteSlot("CHECK2.BLF", second);
    AnswerList(0);
    StartProgram();
    ASSERT_EQ(Title(), "Brassleaf - [Household]");
    shown_.clear();

    HANDLE held = INVALID_HANDLE_VALUE;
    AnswerList(1, IDOK, [&](HWND) {
        if (GetParam() == ReadFault::HeldOpen)
            held = CreateFileA(Slot("CHECK2.BLF").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        else
            calls_.failingRead = 2;  // the header came, the first block of entries fails
    });
    Answer(IDOK);
    Command(IDM_OPEN_ACCOUNT);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    calls_.Heal();
    EXPECT_EQ(GetParam() == ReadFault::HeldOpen, held != INVALID_HANDLE_VALUE);

    EXPECT_EQ(shown_, (Names{kOpenList, OpenFailure(Slot("CHECK2.BLF"))}));
    EXPECT_EQ(appState.accountOpen, 0);
    EXPECT_EQ(transactionList.head, nullptr);
    EXPECT_EQ(Title(), "Brassleaf");
    // What the user types into the cells now has no account to go into: the commands that
    // commit, and the end of the program, save nothing.
    appState.accountModified = true;
    shown_.clear();
    Command(IDM_VIEW_ALL);
    Command(IDM_VIEW_CURRENT);
    SendMessageA(appState.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(IsWindow(appState.mainWindow));
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), household);
    EXPECT_EQ(ReadSlot("CHECK2.BLF"), second);
    EXPECT_EQ(DataFiles(), (Names{"CHECK1.BLF", "CHECK2.BLF"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadableFileTest, ::testing::Values(ReadFault::HeldOpen, ReadFault::FailingRead),
                         [](const ::testing::TestParamInfo<ReadFault>& info) {
                             return std::string(info.param == ReadFault::HeldOpen ? "HeldOpen" : "FailingRead");
                         });

// Opening closes the account open before completely before the list is shown: nothing of
// it stays in the register, the list, the title or the account state.
TEST_F(AccountLifeTest, TheAccountOpenBeforeIsClosedWhileTheListIsShown) {
    const Bytes household = AccountBytes("Household", Entries(5));
    WriteSlot("CHECK1.BLF", household);
    WriteSlot("CHECK2.BLF", AccountBytes("Second", Entries(2)));
    AnswerList(0);
    StartProgram();
    ASSERT_EQ(Cell(0, ColumnDescription), "ENTRY 0");
    appState.accountModified = true;  // saved by the commit step before the list

    bool open = true, modified = true, listEmpty = false, cellsEmpty = false, entriesForgotten = false;
    std::string title;
    AnswerList(0, IDCANCEL, [&](HWND) {
        open = appState.accountOpen != 0;
        modified = appState.accountModified;
        listEmpty = transactionList.head == nullptr;
        title = Title();
        cellsEmpty = true;
        for (int row = 0; row < kRowCount; ++row)
            for (int column = ColumnMark; column < kColumnCount; ++column) cellsEmpty = cellsEmpty && Cell(row, column).empty();
        entriesForgotten = std::all_of(std::begin(registerGrid.rowEntries), std::end(registerGrid.rowEntries),
                                       [](TransactionNode* node) { return node == nullptr; });
    });
    Command(IDM_OPEN_ACCOUNT);
    EXPECT_FALSE(open);
    EXPECT_FALSE(modified);
    EXPECT_TRUE(listEmpty);
    EXPECT_TRUE(cellsEmpty);
    EXPECT_TRUE(entriesForgotten);
    EXPECT_EQ(title, "Brassleaf");
    // Cancel brings the account back from its file, which the commit step had written.
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), household);
    EXPECT_EQ(Cell(0, ColumnDescription), "ENTRY 0");
}

// A path to open that fills its whole record, without room for its terminator, does not
// fit: it is refused with the open message naming the whole path, never cut to a shorter
// one (which would name another file), and the account open before stays as it was.
TEST_F(AccountLifeTest, APathToOpenThatDoesNotFitItsRecordIsRefusedNeverCut) {
    const Bytes household = AccountBytes("Household", Entries(3));
    WriteSlot("CHECK1.BLF", household);
    AnswerOpenAtStart();
    StartProgram();
    ASSERT_EQ(appState.accountOpen, 1);
    shown_.clear();
    const std::string openPath = appState.accountPath;
    const Bytes entries = ListBytes();

    const std::string tooLong(sizeof appState.pendingPath, 'X');
    memcpy(appState.pendingPath, tooLong.data(), tooLong.size());
    Answer(IDOK);
    OpenAccount();
    EXPECT_EQ(shown_, (Names{OpenFailure(tooLong)}));
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(appState.accountPath, openPath);
    EXPECT_EQ(ListBytes(), entries);
    EXPECT_EQ(Title(), "Brassleaf - [Household]");
    EXPECT_EQ(Cell(0, ColumnDescription), "ENTRY 0");
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), household);
    appState.pendingPath[0] = '\0';
}

// A file's read-only mark does not keep it from being opened, and opening clears it.
TEST_F(AccountLifeTest, AReadOnlyFileOpensAndLosesItsMark) {
    const Bytes household = AccountBytes("Household", Entries(3));
    WriteSlot("CHECK1.BLF", household);
    ASSERT_TRUE(SetFileAttributesA(Slot("CHECK1.BLF").c_str(), FILE_ATTRIBUTE_READONLY));
    AnswerOpenAtStart();
    StartProgram();
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_EQ(GetFileAttributesA(Slot("CHECK1.BLF").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), household);
}

// After a disk error there is no account to go back to: cancelling the next list (or a
// creation and the list after it) leaves no account open and asks for no file.
TEST_F(AccountLifeTest, AfterADiskErrorCancelledPicksOpenNothing) {
    WriteSlot("CHECK1.BLF", AccountBytes("Household", Entries(3)));
    AnswerOpenAtStart();
    StartProgram();
    ASSERT_EQ(appState.accountOpen, 1);
    shown_.clear();

    // The working folder disappears, as on a drive whose medium is taken out. (The folder
    // itself is held as the working folder; the one above it can be moved away.)
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, saved);
    const std::string drive = folder_.File("drive");
    const std::string medium = drive + "\\medium";
    ASSERT_TRUE(CreateDirectoryA(drive.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(medium.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA(medium.c_str()));
    if (!MoveFileA(drive.c_str(), folder_.File("taken out").c_str())) {
        SetCurrentDirectoryA(saved);
        GTEST_SKIP() << "the working folder cannot be taken away here";
    }
    Answer(IDOK);
    Command(IDM_OPEN_ACCOUNT);
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(shown_, Names{"Disk Error | The disk is not ready."});
    EXPECT_EQ(appState.accountOpen, 0);
    EXPECT_STREQ(appState.accountPath, "");

    shown_.clear();
    AnswerList(0, IDCANCEL);
    Command(IDM_OPEN_ACCOUNT);
    AnswerEntry(IDCANCEL, "");
    AnswerList(0, IDCANCEL);
    Command(IDM_CREATE_ACCOUNT);
    EXPECT_EQ(shown_, (Names{kOpenList, kNameDialog, kOpenList})) << "never \"Unable to open account .\"";
    EXPECT_EQ(appState.accountOpen, 0);
    EXPECT_EQ(Title(), "Brassleaf");
}
