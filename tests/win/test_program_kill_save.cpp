// A save that is killed: the program's save of an account of 100,000 entries runs in a
// process of its own (save_kill_helper.exe), and the test ends that process with
// TerminateProcess at delays from the start of the save to well past its end. After
// every kill the account file is either the version before the save or the one the save
// makes, byte for byte; a temporary file that a kill leaves behind is taken over by the
// next save, and nothing in the folder looks like a second account.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "ledger/transaction_list.h"
#include "save_kill/kill_test_account.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"
#include "storage_test_files.h"

using storage_test::Bytes;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

namespace {

constexpr int kKills = 48;

double NowMs() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

Bytes Gathered(TransactionList& list, const ACCOUNTDATA& header) {
    Bytes bytes(header.bytes, header.bytes + kAccountHeaderSize);
    for (TransactionNode* node = list.head; node; node = node->next)
        bytes.insert(bytes.end(), node->record->Bytes(), node->record->Bytes() + kAccountRecordSize);
    return bytes;
}

// How far the save had gone when it was killed, as the folder shows it afterwards (a
// temporary file may also be the one an earlier kill left, not yet emptied).
enum Phase { BeforeTemporaryFile, WritingTemporaryFile, TemporaryFileWritten, Replaced };
const char* const kPhaseNames[] = {
    "old file, no temporary file",
    "old file, temporary file shorter than the new version",
    "old file, temporary file as long as the new version",
    "new file, no temporary file",
};

class KillSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.File("CHECK1.BLF");
        char temporary[MAX_PATH];
        ASSERT_TRUE(TemporaryAccountPath(path_.c_str(), temporary, sizeof temporary));
        temporary_ = temporary;
        TransactionList list;
        ACCOUNTDATA header;
        ASSERT_TRUE(kill_test::MakeAccount(list, header));
        old_ = Gathered(list, header);
        ASSERT_NE(kill_test::Edit(list), nullptr);
        new_ = Gathered(list, header);
        ASSERT_NE(old_, new_);

        snprintf(prefix_, sizeof prefix_, "BrassleafKillSave.%lu", GetCurrentProcessId());
        saving_ = CreateEventA(nullptr, TRUE, FALSE, (std::string(prefix_) + ".saving").c_str());
        saved_ = CreateEventA(nullptr, TRUE, FALSE, (std::string(prefix_) + ".saved").c_str());
        ASSERT_NE(saving_, nullptr);
        ASSERT_NE(saved_, nullptr);
    }
    void TearDown() override {
        CloseHandle(saving_);
        CloseHandle(saved_);
    }

    // Starts the helper on the account file; nullptr when it cannot be started.
    HANDLE StartSave() {
        ResetEvent(saving_);
        ResetEvent(saved_);
        return harness::StartProcess(harness::BuildPath("tests/win/save_kill/save_kill_helper.exe"), "",
                                     "\"" + path_ + "\" \"" + prefix_ + "\"");
    }
    // Waits for the helper to end (killing it if it hangs) and gives its exit code.
    static DWORD Finish(HANDLE process) {
        if (WaitForSingleObject(process, 30000) == WAIT_TIMEOUT) TerminateProcess(process, 99);
        WaitForSingleObject(process, 10000);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        return code;
    }
    void PutOldFileBack() {
        if (ReadBytes(path_) != old_) {
            ASSERT_TRUE(WriteBytes(path_, old_));
        }
    }
    // The size of the temporary file, or -1 when there is none.
    long long TemporarySize() const {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(temporary_.c_str(), GetFileExInfoStandard, &data)) return -1;
        return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    // What the account picker and the start-up look for: the account files in the folder.
    std::vector<std::string> AccountFiles() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder_.Path() + "\\*.BLF").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do names.push_back(found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    // A save left to run to its end: it succeeds and leaves the new file alone in the
    // folder. Returns how long it took from the signal before the save to the one after.
    double WholeSave() {
        HANDLE process = StartSave();
        EXPECT_NE(process, nullptr);
        if (!process) return 0.0;
        double took = 0.0;
        if (WaitForSingleObject(saving_, 30000) == WAIT_OBJECT_0) {
            const double start = NowMs();
            if (WaitForSingleObject(saved_, 30000) == WAIT_OBJECT_0) took = NowMs() - start;
        }
        EXPECT_EQ(Finish(process), 0u);
        EXPECT_GT(took, 0.0) << "the save signals before and after itself";
        EXPECT_TRUE(ReadBytes(path_) == new_) << "a whole save writes the new version";
        EXPECT_EQ(TemporarySize(), -1) << "no temporary file after a save";
        EXPECT_EQ(AccountFiles(), std::vector<std::string>{"CHECK1.BLF"});
        return took;
    }

    harness::TempFolder folder_;
    std::string path_, temporary_;
    Bytes old_, new_;
    char prefix_[64] = {};
    HANDLE saving_ = nullptr;
    HANDLE saved_ = nullptr;
};

TEST_F(KillSaveTest, AKilledSaveLeavesTheOldOrTheNewFileByteForByteAndTheNextSaveTakesOver) {
    // How long a whole save takes here, so that the kills can be spread over all of it.
    double longest = 0.0;
    for (int run = 0; run < 3; ++run) {
        PutOldFileBack();
        longest = std::max(longest, WholeSave());
    }
    ASSERT_GT(longest, 0.0);

    std::map<int, std::vector<double>> delaysByPhase;
    int leftTemporaryFiles = 0, facedTemporaryFiles = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const double delay = 2.0 * longest * kill / (kKills - 1);
        SCOPED_TRACE(testing::Message() << "killed " << delay << " ms into a save of " << longest << " ms");
        PutOldFileBack();
        if (TemporarySize() >= 0) ++facedTemporaryFiles;
        HANDLE process = StartSave();
        ASSERT_NE(process, nullptr);
        ASSERT_EQ(WaitForSingleObject(saving_, 30000), WAIT_OBJECT_0);
        const double start = NowMs();
        while (NowMs() - start < delay) {
        }
        TerminateProcess(process, 9);
        const DWORD code = Finish(process);
        EXPECT_TRUE(code == 9 || code == 0) << "exit code " << code;

        const Bytes now = ReadBytes(path_);
        const bool isOld = now == old_;
        const bool isNew = now == new_;
        ASSERT_TRUE(isOld || isNew) << "the account file is " << now.size() << " bytes of neither version";
        const long long temporarySize = TemporarySize();
        Phase phase = Replaced;
        if (isOld) {
            if (temporarySize < 0) phase = BeforeTemporaryFile;
            else if (temporarySize < static_cast<long long>(new_.size())) phase = WritingTemporaryFile;
            else phase = TemporaryFileWritten;
        } else {
            EXPECT_EQ(temporarySize, -1) << "the replace takes the temporary file away";
        }
        if (temporarySize >= 0) ++leftTemporaryFiles;
        delaysByPhase[phase].push_back(delay);
        EXPECT_EQ(AccountFiles(), std::vector<std::string>{"CHECK1.BLF"}) << "nothing else looks like an account";
    }

    // Whatever the kills left, the next save runs through and cleans up behind itself.
    PutOldFileBack();
    WholeSave();

    std::cout << "save of " << kill_test::kEntries << " entries: " << longest << " ms (longest of 3); " << kKills
              << " kills from 0 to " << 2.0 * longest << " ms into the save; " << leftTemporaryFiles
              << " left a temporary file, " << facedTemporaryFiles
              << " saves started with one left by the kill before\n";
    for (const auto& [phase, delays] : delaysByPhase) {
        std::cout << "  " << delays.size() << " kills: " << kPhaseNames[phase] << " (at " << delays.front() << " to "
                  << delays.back() << " ms)\n";
    }
    EXPECT_TRUE(delaysByPhase.count(BeforeTemporaryFile) || delaysByPhase.count(WritingTemporaryFile) ||
                delaysByPhase.count(TemporaryFileWritten))
        << "some kills came before the replace";
    EXPECT_TRUE(delaysByPhase.count(Replaced)) << "some kills came after the replace";
}

}  // namespace
