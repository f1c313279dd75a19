// Saving an account never loses the file that was there: it is written beside it,
// flushed, and put in its place in one step, or the old file stays byte for byte.
#include <windows.h>

#include <string>
#include <vector>

#include "common/app_state.h"
#include "failing_calls.h"
#include "harness.h"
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
        calls_.Heal();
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
    // What the file must hold after a save: the header and the entries in list order,
    // without the last one when blankTail says that it is the register's untouched row.
    Bytes Expected(bool blankTail = false) const {
        Bytes bytes(header_.bytes, header_.bytes + 128);
        for (TransactionNode* node = list_.head; node; node = node->next)
            if (node->next || !blankTail) bytes.insert(bytes.end(), node->record->Bytes(), node->record->Bytes() + 128);
        return bytes;
    }
    // The number of platform writes a save of these bytes takes: one per block.
    static int Blocks(const Bytes& bytes) {
        return static_cast<int>((bytes.size() + kSaveBlockSize - 1) / kSaveBlockSize);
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
    test_calls::FailingCalls calls_;
    DataFile file_;
    ACCOUNTDATA header_;
    TransactionList list_;
    std::string path_;
};

TEST_F(AccountSaveTest, ASaveWritesTheHeaderAndEveryEntryInListOrderAndLeavesNoTemporaryFile) {
    Fill(4);
    // The first save makes the file; a later one replaces a longer file completely.
    ASSERT_TRUE(file_.WriteAccountFile(path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), Expected());
    ASSERT_TRUE(WriteBytes(path_, Previous()));
    ASSERT_TRUE(file_.WriteAccountFile(path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), Expected());
    EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"});
    EXPECT_TRUE(answerer_.Seen().empty());

    // The saved file reads back through the program's own reading of an account file.
    ACCOUNTDATA header;
    TransactionList read;
    ASSERT_EQ(file_.ReadAccountFile(path_.c_str(), header, read), AccountRead);
    EXPECT_EQ(Bytes(header.bytes, header.bytes + 128), Bytes(header_.bytes, header_.bytes + 128));
    TransactionNode* saved = list_.head;
    int count = 0;
    for (TransactionNode* node = read.head; node; node = node->next, saved = saved->next, ++count) {
        ASSERT_NE(saved, nullptr) << "more entries read than saved";
        EXPECT_EQ(Bytes(node->record->Bytes(), node->record->Bytes() + 128),
                  Bytes(saved->record->Bytes(), saved->record->Bytes() + 128));
    }
    EXPECT_EQ(count, 4);
}

// The header and the records go out in blocks; the bytes are the same whichever way the
// entries fall on the block boundaries, and the register's untouched last row is left out
// while a blank entry anywhere else is kept.
TEST_F(AccountSaveTest, TheFileIsTheSameBytesWhereverTheBlocksEnd) {
    constexpr int perBlock = static_cast<int>(kSaveBlockSize / 128);
    struct Case {
        int entries;
        bool blankTail;  // a blank entry appended behind the entries
        bool blankInside;  // a blank entry first, followed by the others
    };
    const Case cases[] = {
        {0, false, false},            {0, true, false},
        {1, true, true},              {perBlock - 1, false, false},  // the first block exactly full
        {perBlock - 1, true, false},  // the blank row would start the second block
        {perBlock, false, true},      {2 * perBlock - 1, false, false},
        {2 * perBlock + 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, blank tail " << c.blankTail << ", blank inside "
                                        << c.blankInside);
        list_.Clear();
        if (c.blankInside) list_.Append();
        Fill(c.entries);
        if (c.blankTail) list_.Append();
        const Bytes expected = Expected(c.blankTail);
        ASSERT_TRUE(WriteBytes(path_, Previous()));
        ASSERT_TRUE(file_.WriteAccountFile(path_.c_str(), header_, list_));
        EXPECT_EQ(ReadBytes(path_), expected);
        EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"});
        // As many platform writes as blocks, no more: one write beyond them never comes.
        calls_.failingWrite = Blocks(expected) + 1;
        EXPECT_TRUE(file_.WriteAccountFile(path_.c_str(), header_, list_));
        calls_.Heal();
    }
    EXPECT_TRUE(answerer_.Seen().empty());
}

// The disk fills up, or takes only part of a block, at the first, a middle or the last
// block: the save fails as a whole, the previous file stays byte for byte, the temporary
// file is gone and the user is told once per save.
TEST_F(AccountSaveTest, ABlockThatFailsOrIsWrittenShortLeavesThePreviousFileByteIdentical) {
    Fill(static_cast<int>(kSaveBlockSize / 128) * 5 / 2);
    const Bytes expected = Expected();
    const int blocks = Blocks(expected);
    ASSERT_EQ(blocks, 3);
    const Bytes previous = Previous();
    ASSERT_TRUE(WriteBytes(path_, previous));
    struct Case {
        const char* what;
        int failingWrite;
        bool shortWrite;
    };
    const Case cases[] = {
        {"first block fails", 1, false}, {"middle block fails", 2, false}, {"last block fails", blocks, false},
        {"first block short", 1, true},  {"middle block short", 2, true},  {"last block short", blocks, true},
    };
    size_t messages = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls_.failingWrite = c.failingWrite;
        calls_.shortWrite = c.shortWrite;
        answerer_.Expect(IDOK);
        EXPECT_FALSE(file_.WriteAccountFile(path_.c_str(), header_, list_));
        EXPECT_FALSE(file_.IsOpen());
        EXPECT_EQ(ReadBytes(path_), previous);
        EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"}) << "the temporary file is removed";
        ASSERT_EQ(answerer_.Seen().size(), ++messages) << "one message per failed save";
        ExpectSaveMessage(messages - 1, path_);
    }
    calls_.Heal();
    EXPECT_TRUE(file_.WriteAccountFile(path_.c_str(), header_, list_));
    EXPECT_EQ(ReadBytes(path_), expected);
}

TEST_F(AccountSaveTest, ASaveIntoAFolderThatDoesNotExistShowsTheMessageAndChangesNothing) {
    Fill(2);
    const std::string missing = folder_.File("gone");
    const std::string path = missing + "\\CHECK1.BLF";
    answerer_.Expect(IDOK);
    EXPECT_FALSE(file_.WriteAccountFile(path.c_str(), header_, list_));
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
    EXPECT_FALSE(file_.WriteAccountFile(path_.c_str(), header_, list_));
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
        EXPECT_TRUE(file_.WriteAccountFile(path.c_str(), header_, list_));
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
    // Longer or shorter than the new file, and with whatever marks a copy may have given it.
    struct Leftover {
        size_t size;
        DWORD attributes;
    };
    const Leftover leftovers[] = {{1000, FILE_ATTRIBUTE_NORMAL},
                                  {128 * 40, FILE_ATTRIBUTE_NORMAL},
                                  {0, FILE_ATTRIBUTE_NORMAL},
                                  {1000, FILE_ATTRIBUTE_READONLY},
                                  {1000, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}};
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(testing::Message() << leftover.size << " bytes, attributes " << leftover.attributes);
        ASSERT_TRUE(WriteBytes(temporary, Bytes(leftover.size, 0x77)));
        ASSERT_TRUE(SetFileAttributesA(temporary, leftover.attributes));
        EXPECT_TRUE(file_.WriteAccountFile(path_.c_str(), header_, list_));
        EXPECT_EQ(ReadBytes(path_), Expected());
        EXPECT_EQ(FolderEntries(folder_.Path()), Names{"CHECK1.BLF"});
        EXPECT_EQ(GetFileAttributesA(path_.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u)
            << "the account file takes none of the leftover's marks";
    }
}

}  // namespace
