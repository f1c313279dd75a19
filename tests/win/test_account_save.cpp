// Saving an account never loses the file that was there: it is written beside it,
// flushed, and put in its place in one step, or the old file stays byte for byte.
#include <windows.h>

#include <string>
#include <vector>

#include "common/app_state.h"
#include "harness.h"
#include "storage/account_writer.h"
#include "storage/data_file.h"
#include "storage_test_files.h"

using storage_test::Bytes;
using storage_test::FolderEntries;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

namespace {

using Names = std::vector<std::string>;

class AccountSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        header_.SetFileType();
        header_.SetAccountName("HOUSEHOLD");
        header_.SetStatementBalance(250.75);
        header_.SetStatementDate("20070301");
        header_.SetStatementYear(2007);
        header_.SetStatementDayOfYear(60);
        path_ = folder_.File("CHECK1.BLF");
    }
    void TearDown() override {
        failingRecordWriteForTest = 0;
        EXPECT_FALSE(file_.IsOpen());
        EXPECT_EQ(answerer_.Pending(), 0u) << "a message the test expected never came";
    }

    void Fill(int entries) {
        for (int index = 0; index < entries; ++index) {
            TransactionRecord& record = *list_.Append()->record;
            record.SetDescription(("ENTRY " + std::to_string(index)).c_str());
            record.SetPayment(1.25 * (index + 1));
        }
    }
    // What the file must hold after a save: the header and the entries in list order.
    Bytes Expected() const {
        Bytes bytes(header_.bytes, header_.bytes + 128);
        for (TransactionNode* node = list_.head; node; node = node->next)
            bytes.insert(bytes.end(), node->record->Bytes(), node->record->Bytes() + 128);
        return bytes;
    }
    // An earlier state of the account file, different from what the save writes.
    Bytes Previous() const {
        Bytes bytes(128 + 128 * 9 + 5, 0x3C);
        bytes[0] = 254;
        bytes[1] = 0;
        return bytes;
    }
    void ExpectSaveMessage(size_t index, const std::string& path) {
        ASSERT_GT(answerer_.Seen().size(), index);
        EXPECT_EQ(answerer_.Seen()[index].caption, "File Write Error");
        EXPECT_EQ(answerer_.Seen()[index].text, "Unable to save account " + path + ".");
    }

    harness::TempFolder folder_;
    harness::DialogAnswerer answerer_;
    DataFile file_;
    ACCOUNTDATA header_;
    TransactionList list_;
    std::string path_;
};

TEST_F(AccountSaveTest, ASaveWritesTheHeaderAndEveryEntryInListOrderAndLeavesNoTemporaryFile) {
    Fill(4);
    // The first save makes the file; a later one replaces a longer file completely.
    ASSERT_TRUE(WriteAccountFile(file_, path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), Expected());
    ASSERT_TRUE(WriteBytes(path_, Previous()));
    ASSERT_TRUE(WriteAccountFile(file_, path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), Expected());
    EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"});
    EXPECT_TRUE(answerer_.Seen().empty());

    // The saved file reads back through the account file's own calling order.
    const int count = file_.FileCountAcctRecords(path_.c_str());
    ASSERT_EQ(count, 4);
    ASSERT_EQ(file_.OpenFileForReading(path_.c_str()), 1);
    ACCOUNTDATA header;
    DWORD delivered = 0;
    file_.ReadACCOUNTDATA(header, &delivered);
    EXPECT_TRUE(IsAcceptedAccountHeader(header, delivered));
    EXPECT_EQ(file_.MoveFilePointerPastACCOUNTDATA(), 128);
    TransactionNode* node = list_.head;
    for (int index = 0; index < count; ++index, node = node->next) {
        TransactionRecord record;
        record.Zero();
        ASSERT_TRUE(file_.read(record));
        EXPECT_EQ(Bytes(record.Bytes(), record.Bytes() + 128), Bytes(node->record->Bytes(), node->record->Bytes() + 128));
    }
    file_.CloseFile();
}

// The disk fills up at the first, third or last entry: the save fails as a whole.
TEST_F(AccountSaveTest, ASaveWhoseRecordWriteFailsLeavesThePreviousFileByteIdentical) {
    Fill(5);
    const Bytes previous = Previous();
    ASSERT_TRUE(WriteBytes(path_, previous));
    size_t messages = 0;
    for (int failing : {3, 1, 5}) {
        SCOPED_TRACE(failing);
        failingRecordWriteForTest = failing;
        answerer_.Expect(IDOK);
        EXPECT_FALSE(WriteAccountFile(file_, path_.c_str(), header_, list_));
        EXPECT_EQ(ReadBytes(path_), previous);
        EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"}) << "the temporary file is removed";
        ASSERT_EQ(answerer_.Seen().size(), ++messages) << "one message per failed save";
        ExpectSaveMessage(messages - 1, path_);
    }
    failingRecordWriteForTest = 0;
    EXPECT_TRUE(WriteAccountFile(file_, path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), Expected());
}

TEST_F(AccountSaveTest, ASaveIntoAFolderThatDoesNotExistShowsTheMessageAndChangesNothing) {
    Fill(2);
    const std::string missing = folder_.File("gone");
    const std::string path = missing + "\\CHECK1.BLF";
    answerer_.Expect(IDOK);
    EXPECT_FALSE(WriteAccountFile(file_, path.c_str(), header_, list_));
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    ExpectSaveMessage(0, path);
    EXPECT_FALSE(storage_test::Exists(missing));
    EXPECT_TRUE(FolderEntries(folder_.Path()).empty());
}

// Windows refuses to replace a read-only file, Wine would not: the save refuses on both.
TEST_F(AccountSaveTest, AReadOnlyAccountFileIsNotReplaced) {
    Fill(1);
    const Bytes previous = Previous();
    ASSERT_TRUE(WriteBytes(path_, previous));
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    answerer_.Expect(IDOK);
    EXPECT_FALSE(WriteAccountFile(file_, path_.c_str(), header_, list_));
    ExpectSaveMessage(0, path_);
    EXPECT_EQ(ReadBytes(path_), previous);
    EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"});
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Every account path that fits the file name buffer can be saved: its temporary file
// is named to fit as well (256 to 259 characters once had no room for "<path>.tmp").
TEST_F(AccountSaveTest, TheLongestAccountPathsAreSaved) {
    Fill(2);
    for (size_t length : {256u, 259u}) {
        SCOPED_TRACE(length);
        std::string path = folder_.Path() + "\\";
        path += std::string(length - path.size(), 'C');
        ASSERT_TRUE(WriteBytes(path, Previous()));
        EXPECT_TRUE(WriteAccountFile(file_, path.c_str(), header_, list_));
        EXPECT_EQ(ReadBytes(path), Expected());
        ASSERT_TRUE(DeleteFileA(path.c_str()));
        EXPECT_TRUE(FolderEntries(folder_.Path()).empty()) << "no temporary file stays behind";
    }
}

// A save that was cut off (power lost) leaves its temporary file; the next save takes it over.
TEST_F(AccountSaveTest, ATemporaryFileLeftByAnInterruptedSaveIsReplaced) {
    Fill(3);
    ASSERT_TRUE(WriteBytes(path_, Previous()));
    char temporary[MAX_PATH];
    ASSERT_TRUE(TemporaryAccountPath(path_.c_str(), temporary, sizeof temporary));
    EXPECT_EQ(std::string(temporary), path_.substr(0, path_.size() - 1) + "~");
    char twice[MAX_PATH];
    ASSERT_TRUE(TemporaryAccountPath(temporary, twice, sizeof twice));
    EXPECT_EQ(std::string(twice), path_.substr(0, path_.size() - 1) + "$") << "never the account's own name";
    ASSERT_TRUE(WriteBytes(temporary, Bytes(1000, 0x77)));
    EXPECT_TRUE(WriteAccountFile(file_, path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), Expected());
    EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"});
}

}  // namespace
