// DataFile on real files in a temporary folder: sizes, the type check, exclusive opens,
// read-only files, folders at a file's path, paths too long for its buffer, the messages
// the user sees and the lines the log gets. What it reads is read through the program's
// own reading of an account file.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/app_state.h"
#include "failing_calls.h"
#include "harness.h"
#include "storage/data_file.h"
#include "storage_test_files.h"

using storage_test::Bytes;
using storage_test::LookOf;
using storage_test::MessageLook;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

namespace {

// A header for the files of these tests: type 254 0 and a name.
Bytes HeaderBytes(const char* name) {
    ACCOUNTDATA header;
    header.SetFileType();
    header.SetAccountName(name);
    header.SetStatementBalance(-12.5);
    return {header.bytes, header.bytes + sizeof header.bytes};
}

Bytes RecordBytes(int index) {
    TransactionRecord record;
    record.Zero();
    record.SetDescription(("ENTRY " + std::to_string(index)).c_str());
    record.SetDeposit(10.0 * index);
    return {record.Bytes(), record.Bytes() + sizeof record};
}

Bytes AccountBytes(int records, size_t trailing) {
    Bytes bytes = HeaderBytes("CHECKING");
    for (int index = 0; index < records; ++index) {
        const Bytes record = RecordBytes(index);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.insert(bytes.end(), trailing, 0xEE);
    return bytes;
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's messages belong to its main window; a plain window stands in for it.
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        appState.mainWindow = owner_;
    }
    void TearDown() override {
        EXPECT_FALSE(file_.IsOpen()) << "every use closes the file again";
        file_.CloseFile();
        appState.mainWindow = nullptr;
        DestroyWindow(owner_);
        EXPECT_EQ(answerer_.Pending(), 0u) << "a message the test expected never came";
    }

    // Answers the next message box with OK and notes how it looked.
    void ExpectMessage(MessageLook* look) {
        answerer_.Expect(IDOK, [look](HWND box) { *look = LookOf(box); });
    }
    void ExpectSeen(size_t index, const std::string& caption, const std::string& text) {
        ASSERT_GT(answerer_.Seen().size(), index);
        EXPECT_EQ(answerer_.Seen()[index].caption, caption);
        EXPECT_EQ(answerer_.Seen()[index].text, text);
    }

    harness::TempFolder folder_;
    harness::DialogAnswerer answerer_;
    test_calls::FailingCalls calls_;
    DataFile file_;
    HWND owner_ = nullptr;
};

TEST_F(DataFileTest, ANewDataFileHasNoFileOpenAndAsksForExclusiveReadWriteAccess) {
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(file_.m_hFile, nullptr);
    EXPECT_EQ(file_.m_DesiredAccess, static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE));
    EXPECT_EQ(file_.m_ShareMode, 0u);
    EXPECT_EQ(file_.m_CreationDisposition, static_cast<DWORD>(OPEN_EXISTING));
    EXPECT_EQ(file_.m_FileName[0], '\0');

    const std::string path = folder_.File("CHECK1.BLF");
    file_.OpenFileForWriting(path.c_str());
    ASSERT_TRUE(file_.IsOpen());
    EXPECT_EQ(file_.m_CreationDisposition, static_cast<DWORD>(CREATE_ALWAYS));
    EXPECT_STREQ(file_.m_FileName, path.c_str());
    file_.CloseFile();
    EXPECT_EQ(file_.OpenFileForReading(path.c_str()), 1);
    EXPECT_EQ(file_.m_CreationDisposition, static_cast<DWORD>(OPEN_EXISTING));
    file_.CloseFile();
    EXPECT_EQ(file_.m_hFile, nullptr);
}

// The entries follow from the file's size: every whole record behind the header, none
// for a file with no whole header (refused as damaged), and one empty entry for a header
// without records. The bytes after the last whole record are never taken.
TEST_F(DataFileTest, TheEntriesReadFollowFromTheFileSize) {
    struct Case {
        size_t size;
        int entries;  // -1: refused as no account file
    };
    const Case cases[] = {{1, -1},  {64, -1},           {127, -1},
                          {128, 1}, {255, 1},           {256, 1},
                          {128 + 128 * 3, 3}, {128 + 128 * 3 + 1, 3}, {128 + 128 * 3 + 127, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = folder_.File("size" + std::to_string(c.size) + ".BLF");
        Bytes bytes = AccountBytes(static_cast<int>(c.size / 128), 0);
        bytes.resize(c.size, 0xEE);
        ASSERT_TRUE(WriteBytes(path, bytes));
        if (c.entries < 0) answerer_.Expect(IDOK);
        ACCOUNTDATA header;
        TransactionList list;
        const int result = file_.ReadAccountFile(path.c_str(), header, list);
        EXPECT_FALSE(file_.IsOpen());
        EXPECT_EQ(result, c.entries < 0 ? AccountNotAccountFile : AccountRead);
        int entries = 0;
        for (TransactionNode* node = list.head; node; node = node->next) {
            const Bytes record(node->record->Bytes(), node->record->Bytes() + 128);
            // A bare header opens with one empty entry, not with the bytes behind it.
            EXPECT_EQ(record, c.size < 256 ? Bytes(128, 0) : RecordBytes(entries)) << entries;
            ++entries;
        }
        EXPECT_EQ(entries, c.entries < 0 ? 0 : c.entries);
        EXPECT_EQ(ReadBytes(path), bytes) << "reading changes nothing";
    }
    for (const harness::SeenDialog& seen : answerer_.Seen()) {
        EXPECT_EQ(seen.caption, "File Type Error");
        EXPECT_EQ(seen.text, kNotAccountFileText);
    }
    EXPECT_EQ(answerer_.Seen().size(), 3u) << "only the files without a whole header are reported";
}

// An empty file is no account file: the user is told so by a message of the main window.
TEST_F(DataFileTest, AnEmptyFileIsReportedAsNoAccountFileAndGivesNoEntries) {
    const std::string path = folder_.File("CHECK1.BLF");
    ASSERT_TRUE(WriteBytes(path, {}));
    MessageLook look;
    ExpectMessage(&look);
    ACCOUNTDATA header;
    TransactionList list;
    EXPECT_EQ(file_.ReadAccountFile(path.c_str(), header, list), AccountNotAccountFile);
    EXPECT_EQ(list.head, nullptr);
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    ExpectSeen(0, "File Type Error", kNotAccountFileText);
    EXPECT_EQ(look.owner, owner_);
    EXPECT_TRUE(look.icon);
    EXPECT_TRUE(ReadBytes(path).empty());
}

// A damaged file holds part of a header at most: nothing of it reaches the header record,
// and the type check refuses it.
TEST_F(DataFileTest, AFileTooShortForAHeaderIsRefusedAndLeavesTheHeaderAsItWas) {
    for (size_t size : {0, 1, 2, 127}) {
        SCOPED_TRACE(size);
        const std::string path = folder_.File("short" + std::to_string(size) + ".BLF");
        Bytes bytes = HeaderBytes("DAMAGED");
        bytes.resize(size);
        ASSERT_TRUE(WriteBytes(path, bytes));

        ACCOUNTDATA header;
        memset(header.bytes, 0x5A, sizeof header.bytes);
        ASSERT_EQ(file_.OpenFileForReading(path.c_str()), 1);
        DWORD delivered = 999;
        EXPECT_TRUE(file_.ReadACCOUNTDATA(header, &delivered));
        file_.CloseFile();
        EXPECT_EQ(delivered, size);
        EXPECT_EQ(Bytes(header.bytes, header.bytes + 128), Bytes(128, 0x5A));
        EXPECT_FALSE(IsAcceptedAccountHeader(header, delivered));
    }
}

TEST_F(DataFileTest, OnlyAHeaderThatBeginsWith254And0IsAnAccountHeader) {
    struct Case {
        unsigned char first, second;
        bool accepted;
    };
    const Case cases[] = {{254, 0, true}, {254, 1, false}, {253, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        const std::string path = folder_.File("type.BLF");
        Bytes bytes(128 + 128, 0xFF);  // whatever follows the two bytes
        bytes[0] = c.first;
        bytes[1] = c.second;
        ASSERT_TRUE(WriteBytes(path, bytes));
        ACCOUNTDATA header;
        ASSERT_EQ(file_.OpenFileForReading(path.c_str()), 1);
        DWORD delivered = 0;
        EXPECT_TRUE(file_.ReadACCOUNTDATA(header, &delivered));
        file_.CloseFile();
        EXPECT_EQ(delivered, 128u);
        EXPECT_EQ(Bytes(header.bytes, header.bytes + 128), Bytes(bytes.begin(), bytes.begin() + 128));
        EXPECT_EQ(IsAcceptedAccountHeader(header, delivered), c.accepted);
    }
}

TEST_F(DataFileTest, AReadOnlyFileOpensAndIsNoLongerReadOnlyAfterwards) {
    const std::string path = folder_.File("CHECK1.BLF");
    const Bytes bytes = AccountBytes(1, 0);
    ASSERT_TRUE(WriteBytes(path, bytes));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

    ASSERT_EQ(file_.OpenFileForReading(path.c_str()), 1);
    ACCOUNTDATA header;
    EXPECT_TRUE(file_.ReadACCOUNTDATA(header));
    file_.CloseFile();
    EXPECT_EQ(Bytes(header.bytes, header.bytes + 128), HeaderBytes("CHECKING"));
    const DWORD attributes = GetFileAttributesA(path.c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(DataFileTest, AFileHeldOpenByAnotherHandleWithoutSharingCannotBeOpened) {
    const std::string path = folder_.File("CHECK1.BLF");
    ASSERT_TRUE(WriteBytes(path, AccountBytes(2, 0)));
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);

    MessageLook look;
    ExpectMessage(&look);
    EXPECT_EQ(file_.OpenFileForReading(path.c_str()), 0);
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(file_.m_hFile, nullptr) << "a failed open stores 0, never the invalid-handle value";
    ExpectSeen(0, "File Read Error", "Unable to open account " + path + ".");
    EXPECT_EQ(look.owner, owner_);
    EXPECT_TRUE(look.icon);

    // Reading the account opens the same way: the one message, and no entries.
    ExpectMessage(&look);
    ACCOUNTDATA header;
    TransactionList list;
    EXPECT_EQ(file_.ReadAccountFile(path.c_str(), header, list), AccountNotReadable);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(answerer_.Seen().size(), 2u);
    ExpectSeen(1, "File Read Error", "Unable to open account " + path + ".");

    CloseHandle(other);
    EXPECT_EQ(file_.ReadAccountFile(path.c_str(), header, list), AccountRead);
    ASSERT_NE(list.head, nullptr);
    EXPECT_EQ(list.head->next, list.tail);
    EXPECT_EQ(list.tail->next, nullptr);
}

TEST_F(DataFileTest, OpeningForWritingReplacesTheWholeContent) {
    const std::string path = folder_.File("CHECK1.BLF");
    ASSERT_TRUE(WriteBytes(path, AccountBytes(7, 33)));
    ACCOUNTDATA header;
    header.SetFileType();
    header.SetAccountName("NEW ACCOUNT");

    file_.OpenFileForWriting(path.c_str());
    ASSERT_TRUE(file_.IsOpen());
    EXPECT_TRUE(file_.WriteBlock(header.bytes, sizeof header.bytes));
    file_.CloseFile();
    EXPECT_EQ(ReadBytes(path), Bytes(header.bytes, header.bytes + 128)) << "what is not written again is gone";
}

TEST_F(DataFileTest, AFileThatCannotBeCreatedIsReported) {
    const std::string path = folder_.File("missing\\CHECK1.BLF");
    MessageLook look;
    ExpectMessage(&look);
    file_.OpenFileForWriting(path.c_str());
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(file_.m_hFile, nullptr);
    ExpectSeen(0, "File Write Error", "Unable to save account " + path + ".");
    EXPECT_EQ(look.owner, owner_);
    EXPECT_TRUE(look.icon);
    EXPECT_FALSE(storage_test::Exists(folder_.File("missing")));
}

TEST_F(DataFileTest, AFolderAtAFilePathExistsButCannotBeOpened) {
    const std::string folderPath = folder_.File("CHECK1.BLF");
    ASSERT_TRUE(CreateDirectoryA(folderPath.c_str(), nullptr));
    const std::string filePath = folder_.File("SAMPLE.BLF");
    ASSERT_TRUE(WriteBytes(filePath, AccountBytes(0, 0)));

    EXPECT_TRUE(file_.FileExists(folderPath.c_str()));
    EXPECT_TRUE(file_.FileExists(filePath.c_str()));
    EXPECT_FALSE(file_.FileExists(folder_.File("CHECK2.BLF").c_str()));

    MessageLook look;
    ExpectMessage(&look);
    EXPECT_EQ(file_.OpenFileForReading(folderPath.c_str()), 0);
    ExpectSeen(0, "File Read Error", "Unable to open account " + folderPath + ".");
}

// A path of 259 characters fits the file name buffer; one of 260 is refused with the
// operation's message. Cut to 259 it would name the other file, which must stay untouched.
TEST_F(DataFileTest, APathThatDoesNotFitTheFileNameIsRefusedNeverCut) {
    std::string fits = folder_.Path() + "\\";
    fits += std::string(259 - fits.size(), 'A');
    ASSERT_EQ(fits.size(), 259u);
    const Bytes bytes = AccountBytes(1, 0);
    ASSERT_TRUE(WriteBytes(fits, bytes));
    const std::string tooLong = fits + "B";

    ASSERT_EQ(file_.OpenFileForReading(fits.c_str()), 1);
    file_.CloseFile();

    MessageLook look;
    ExpectMessage(&look);
    EXPECT_EQ(file_.OpenFileForReading(tooLong.c_str()), 0);
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(file_.m_FileName[0], '\0');
    ExpectSeen(0, "File Read Error", "Unable to open account " + tooLong + ".");

    ExpectMessage(&look);
    file_.OpenFileForWriting(tooLong.c_str());
    EXPECT_FALSE(file_.IsOpen());
    ExpectSeen(1, "File Write Error", "Unable to save account " + tooLong + ".");

    ExpectMessage(&look);
    ACCOUNTDATA header;
    TransactionList list;
    EXPECT_EQ(file_.ReadAccountFile(tooLong.c_str(), header, list), AccountNotReadable);
    ExpectSeen(2, "File Read Error", "Unable to open account " + tooLong + ".");

    ExpectMessage(&look);
    list.Append();
    EXPECT_FALSE(file_.WriteAccountFile(tooLong.c_str(), header, list));
    ExpectSeen(3, "File Write Error", "Unable to save account " + tooLong + ".");
    EXPECT_EQ(answerer_.Seen().size(), 4u);
    EXPECT_EQ(ReadBytes(fits), bytes);
}

TEST_F(DataFileTest, FailuresWriteTheirLogLines) {
    storage_test::LogCapture log(folder_.Path());
    const std::string missing = folder_.File("CHECK2.BLF");
    const std::string unreachable = folder_.File("missing\\CHECK1.BLF");

    MessageLook look;
    ExpectMessage(&look);
    EXPECT_EQ(file_.OpenFileForReading(missing.c_str()), 0);

    ExpectMessage(&look);
    file_.OpenFileForWriting(unreachable.c_str());

    // A record that cannot be written (the second write here), then a block of two
    // records of which the disk takes only the first half (the fourth write).
    const std::string path = folder_.File("CHECK1.BLF");
    calls_.failingWrite = 2;
    file_.OpenFileForWriting(path.c_str());
    ASSERT_TRUE(file_.IsOpen());
    TransactionRecord record;
    record.Zero();
    EXPECT_TRUE(file_.WriteBlock(record.Bytes(), sizeof record));
    EXPECT_FALSE(file_.WriteBlock(record.Bytes(), sizeof record));
    EXPECT_TRUE(file_.WriteBlock(record.Bytes(), sizeof record));
    calls_.failingWrite = 4;
    calls_.shortWrite = true;
    const Bytes block(256, 0x41);
    EXPECT_FALSE(file_.WriteBlock(block.data(), static_cast<DWORD>(block.size())));
    calls_.Heal();
    file_.CloseFile();
    EXPECT_EQ(ReadBytes(path).size(), 384u);

    // A close that fails (the handle is no longer valid) still leaves no file open.
    HANDLE stale = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(stale, INVALID_HANDLE_VALUE);
    CloseHandle(stale);
    file_.m_hFile = stale;
    EXPECT_FALSE(file_.CloseFile());
    EXPECT_FALSE(file_.IsOpen());

    const std::vector<std::string> expected = {
        "DataFile::OpenFileForReading: SetFileAttributes: error 2",
        "DataFile::OpenFileForReading: CreateFile: m_hFile -1, error 2",
        missing,
        "Unable to save account " + unreachable + ".  error: 3",
        "DataFile::WriteBlock bResult 0 lpNumberOfBytesWritten 0 of 128",
        "DataFile::WriteBlock bResult 1 lpNumberOfBytesWritten 128 of 256",
        "DataFile::CloseFile: nResult 0, error 6",
    };
    EXPECT_EQ(log.Lines(), expected);
}

}  // namespace
