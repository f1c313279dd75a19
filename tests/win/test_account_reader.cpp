// Reading an account file: one handle, the header, then the records in one large read,
// all or nothing.
#include <windows.h>

#include <string>

#include "failing_calls.h"
#include "harness.h"
#include "storage/data_file.h"
#include "storage_test_files.h"

using storage_test::Bytes;

namespace {

class AccountReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        calls_.Heal();
        EXPECT_FALSE(file_.IsOpen()) << "no handle stays open";
        EXPECT_EQ(answerer_.Pending(), 0u) << "a message the test expected never came";
    }
    // A header and count records, each record filled with a byte of its own.
    static Bytes AccountOf(int count, size_t extra = 0) {
        Bytes bytes(128, 0);
        bytes[0] = 254;
        memcpy(&bytes[2], "Household", 9);
        for (int record = 0; record < count; ++record) bytes.insert(bytes.end(), 128, static_cast<unsigned char>(record % 250 + 1));
        bytes.insert(bytes.end(), extra, 0xEE);
        return bytes;
    }
    Bytes ListBytes() const {
        Bytes bytes;
        for (TransactionNode* node = list_.head; node; node = node->next)
            bytes.insert(bytes.end(), node->record->Bytes(), node->record->Bytes() + 128);
        return bytes;
    }
    int Read() { return file_.ReadAccountFile(path_.c_str(), header_, list_); }

    harness::TempFolder folder_;
    harness::DialogAnswerer answerer_;
    test_calls::FailingCalls calls_;
    DataFile file_;
    ACCOUNTDATA header_;
    TransactionList list_;
    std::string path_ = folder_.File("CHECK1.BLF");
};

}  // namespace

TEST_F(AccountReaderTest, EveryWholeRecordIsReadInFileOrderAndTheTailIsLeft) {
    const Bytes file = AccountOf(1300, 77);
    ASSERT_TRUE(storage_test::WriteBytes(path_, file));
    EXPECT_EQ(Read(), AccountRead);
    EXPECT_EQ(ListBytes(), Bytes(file.begin() + 128, file.begin() + 128 + 1300 * 128));
    EXPECT_EQ(Bytes(header_.bytes, header_.bytes + 128), Bytes(file.begin(), file.begin() + 128));
    EXPECT_TRUE(answerer_.Seen().empty());
    EXPECT_EQ(storage_test::ReadBytes(path_), file);
}

// 1,300 records take the header's read and one more for all of them: a read that would
// come after them never happens, either of them failing fails the whole account.
TEST_F(AccountReaderTest, ALongAccountTakesTwoReadsAndEitherFailingEmptiesTheList) {
    ASSERT_TRUE(storage_test::WriteBytes(path_, AccountOf(1300)));
    calls_.failingRead = 3;
    EXPECT_EQ(Read(), AccountRead);
    for (int failing : {2, 1}) {
        SCOPED_TRACE(failing);
        calls_.failingRead = failing;
        answerer_.Expect(IDOK);
        EXPECT_EQ(Read(), AccountNotReadable);
        EXPECT_EQ(list_.head, nullptr);
        ASSERT_FALSE(answerer_.Seen().empty());
        EXPECT_EQ(answerer_.Seen().back().caption, "File Read Error");
        EXPECT_EQ(answerer_.Seen().back().text, "Unable to open account " + path_ + ".");
    }
}

// A file too short for a header is not read at all: the header held before stays.
TEST_F(AccountReaderTest, AShortFileLeavesTheHeaderAsItWas) {
    header_.SetAccountName("Earlier");
    for (size_t size : {0u, 1u, 2u, 127u}) {
        SCOPED_TRACE(size);
        Bytes file(size, 0);
        if (size > 0) file[0] = 254;
        ASSERT_TRUE(storage_test::WriteBytes(path_, file));
        list_.Append();
        answerer_.Expect(IDOK);
        EXPECT_EQ(Read(), AccountNotAccountFile);
        EXPECT_EQ(list_.head, nullptr);
        EXPECT_EQ(answerer_.Seen().back().caption, "File Type Error");
        char name[89];
        header_.AccountName(name, sizeof name);
        EXPECT_STREQ(name, "Earlier");
        EXPECT_EQ(storage_test::ReadBytes(path_), file);
    }
}

TEST_F(AccountReaderTest, AMissingFileIsReportedOnceByTheOpening) {
    answerer_.Expect(IDOK);
    EXPECT_EQ(Read(), AccountNotReadable);
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].text, "Unable to open account " + path_ + ".");
    EXPECT_FALSE(storage_test::Exists(path_)) << "reading makes no file";
}
