// The program's folders and the paths built on them, made at start.
#include <windows.h>

#include <cstring>
#include <string>

#include "common/log.h"
#include "harness.h"
#include "storage/folders.h"

namespace {

// INVALID_FILE_ATTRIBUTES has its bits all set, so it would pass the directory test as well; a
// path that does not exist must be ruled out first.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Runs the folder start-up with the log written into a temporary working folder.
class FolderTest : public ::testing::Test {
protected:
    // The working folder changes before any folder start-up runs, because Log() looks for log.txt
    // inside work_. Logging is switched on last, so the probe's own lookups come before it.
    void SetUp() override {
        GetCurrentDirectoryA(MAX_PATH, savedFolder_);
        SetCurrentDirectoryA(work_.Path().c_str());
        FolderSetup probe;
        probe.GetSpecialFolderPath(0x0005, documentsFolder);
        probe.GetSpecialFolderPath(0x001a, appDataFolder);
        // An empty base would turn the removals below into "\OrvantaGames" at the root of the
        // current drive, so SetUp stops here instead.
        ASSERT_NE(documentsFolder[0], '\0');
        ASSERT_NE(appDataFolder[0], '\0');
        documents_ = documentsFolder;
        appData_ = appDataFolder;
        // These trees lie under the folders that the program itself looks up, not under work_.
        // Whatever stands there is deleted, so that PrepareFolders meets missing folders.
        harness::RemoveTree(documents_ + "\\OrvantaGames");
        harness::RemoveTree(appData_ + "\\OrvantaGames");
        loggingEnabled = true;
    }
    // The old working folder is restored before work_ is destroyed with the fixture, since Windows
    // does not remove a folder that is a process's current one.
    void TearDown() override {
        loggingEnabled = false;
        SetCurrentDirectoryA(savedFolder_);
        harness::RemoveTree(documents_ + "\\OrvantaGames");
        harness::RemoveTree(appData_ + "\\OrvantaGames");
    }
    std::string Log() { return harness::ReadWholeFile(work_.File("log.txt")); }

    harness::TempFolder work_;
    std::string documents_, appData_;
    char savedFolder_[MAX_PATH] = {};
};

}  // namespace

TEST_F(FolderTest, FirstStartMakesTheFourFoldersAndTheNextMakesNone) {
    FolderSetup().PrepareFolders();
    // 0 stands for a base folder that was missing, 1 for one that was already there, as the second
    // run below shows.
    EXPECT_NE(Log().find("retApp 0  retMyDoc 0\r\n"), std::string::npos) << Log();
    for (const std::string& base : {documents_, appData_}) {
        EXPECT_TRUE(IsFolder(base + "\\OrvantaGames"));
        EXPECT_TRUE(IsFolder(base + "\\OrvantaGames\\Brassleaf"));
    }
    FolderSetup().PrepareFolders();
    EXPECT_NE(Log().find("retApp 1  retMyDoc 1\r\n"), std::string::npos) << Log();
    // Each line: tenths of a second since the system started, at least four digits, a colon and a tab.
    const std::string log = Log();
    // The offset of this text is also the length of what precedes it. "1234:\tretApp 0" gives 4,
    // and since each character before it must be a digit, the line must also be the first in the
    // log.
    const size_t tab = log.find(":\tretApp 0");
    ASSERT_NE(tab, std::string::npos);
    ASSERT_GE(tab, 4u);
    for (size_t i = 0; i < tab; ++i) EXPECT_TRUE(isdigit(static_cast<unsigned char>(log[i]))) << log;
}

TEST_F(FolderTest, MissingInnerFolderIsMadeUnderAnExistingOne) {
    // Only the outer folder is made here. The expected retMyDoc 1 shows that the logged value
    // tells of the outer folder, even though the inner one is still missing.
    CreateDirectoryA((documents_ + "\\OrvantaGames").c_str(), nullptr);
    FolderSetup().PrepareFolders();
    EXPECT_NE(Log().find("retApp 0  retMyDoc 1\r\n"), std::string::npos) << Log();
    EXPECT_TRUE(IsFolder(documents_ + "\\OrvantaGames\\Brassleaf"));
}

TEST_F(FolderTest, FileWhereAFolderShouldBeDoesNotStopTheStart) {
    // A file that holds the folder's name makes creating that folder fail.
    FILE* blocker = fopen((documents_ + "\\OrvantaGames").c_str(), "wb");
    ASSERT_NE(blocker, nullptr);
    fclose(blocker);
    FolderSetup().PrepareFolders();
    EXPECT_NE(Log().find("retApp 0  retMyDoc 0\r\n"), std::string::npos) << "a file counts as a missing folder";
    EXPECT_FALSE(IsFolder(documents_ + "\\OrvantaGames"));
    EXPECT_TRUE(IsFolder(appData_ + "\\OrvantaGames\\Brassleaf")) << "the other folders are still made";
    // Building a path does not depend on the folder being there.
    EXPECT_TRUE(MakeAccountFilePath(accountSlots[0], "CHECK1.BLF"));
    // The blocker is a plain file, so the test deletes it itself rather than leave it to the tree
    // removal in TearDown.
    DeleteFileA((documents_ + "\\OrvantaGames").c_str());
}

TEST_F(FolderTest, PathsAreTheFoldersAndTheFileNames) {
    FolderSetup().PrepareFolders();
    EXPECT_EQ(documents_.back() == '\\', false) << "the documents folder has no trailing backslash";
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        ASSERT_TRUE(MakeAccountFilePath(accountSlots[slot], kAccountFileNames[slot]));
        EXPECT_EQ(std::string(accountSlots[slot]), documents_ + "\\OrvantaGames\\Brassleaf\\" + kAccountFileNames[slot]);
    }
    EXPECT_STREQ(kAccountFileNames[0], "CHECK1.BLF");
    EXPECT_STREQ(kAccountFileNames[9], "CHECK10.BLF");
    EXPECT_STREQ(kAccountFileNames[kSampleSlot], "SAMPLE.BLF");
    ASSERT_TRUE(MakeOptionsFilePath(optionsPath, "Options.dta"));
    EXPECT_EQ(std::string(optionsPath), appData_ + "\\OrvantaGames\\Brassleaf\\Options.dta");
    // The rest of each record is zero-filled.
    EXPECT_EQ(optionsPath[kPathRecordSize - 1], '\0');
}

TEST(FolderPaths, PathThatWouldNotFitIsRefusedNotCut) {
    // A documents folder so long that folder + "\OrvantaGames\Brassleaf\" + name passes 771 characters.
    std::string longFolder = "C:\\" + std::string(740, 'x');
    // The folder has 3 + 740 = 743 characters; with 24 for the two inner folders and their
    // backslashes and 10 for the name, the path would have 777.
    snprintf(documentsFolder, kPathRecordSize, "%s", longFolder.c_str());
    // The record is filled with letters first, so an empty string afterwards can only come from
    // the refused call.
    memset(accountSlots[0], 'j', kPathRecordSize);
    EXPECT_FALSE(MakeAccountFilePath(accountSlots[0], "CHECK1.BLF"));
    EXPECT_EQ(accountSlots[0][0], '\0') << "a refused path leaves the record empty";
    // One that just fits is made whole.
    std::string fitting = "C:\\" + std::string(771 - 3 - 24 - 10, 'y');
    // 734 letters and "C:\" make 737 characters; 737 + 24 + 10 is exactly 771.
    snprintf(documentsFolder, kPathRecordSize, "%s", fitting.c_str());
    ASSERT_TRUE(MakeAccountFilePath(accountSlots[0], "CHECK1.BLF"));
    EXPECT_EQ(strlen(accountSlots[0]), 771u);
    EXPECT_EQ(std::string(accountSlots[0]).substr(771 - 10), "CHECK1.BLF");
}

TEST(FolderPaths, SlotWhosePathDoesNotFitIsLeftOut) {
    // Long enough that the ten-character names fit exactly and "CHECK10.BLF" does not.
    const std::string folder = "C:\\" + std::string(771 - 3 - 24 - 10, 'z');
    snprintf(documentsFolder, kPathRecordSize, "%s", folder.c_str());
    MakeAccountSlotPaths();
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        SCOPED_TRACE(kAccountFileNames[slot]);
        // A name of ten characters gives 771 in all and fits, while "CHECK10.BLF" has eleven and
        // would give 772.
        const bool fits = strlen(kAccountFileNames[slot]) == 10;
        EXPECT_EQ(AccountSlotKnown(slot), fits);
        EXPECT_EQ(accountSlots[slot][0] != '\0', fits);
    }
    // The indexes just outside both ends of the slot range must be answered with false.
    EXPECT_FALSE(AccountSlotKnown(-1));
    EXPECT_FALSE(AccountSlotKnown(kAccountSlotCount));
}
