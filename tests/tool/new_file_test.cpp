// The new account file's one safe step, through the platform's own calls: it is made
// where no file is, never over one, and no temporary file stays behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tool/new_file.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "(missing)";
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    return text;
}

TEST(NewFile, IsMadeOnlyWhereNoFileIs) {
    const std::string path = testing::TempDir() + "new_file_test.blf";
    std::remove(path.c_str());
    char error[512] = {};
    const unsigned char first[] = "first";
    ASSERT_EQ(WriteNewFile(path.c_str(), first, 5, error, sizeof error), NewFileWritten) << error;
    EXPECT_TRUE(PathExists(path.c_str()));
    EXPECT_EQ(ReadAll(path), "first");
    const unsigned char second[] = "second";
    EXPECT_EQ(WriteNewFile(path.c_str(), second, 6, error, sizeof error), NewFileExists);
    EXPECT_NE(std::string(error).find(path), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), "first");
    std::remove(path.c_str());
    EXPECT_FALSE(PathExists(path.c_str()));
    // A folder that is not there: nothing made, a reason given.
    const std::string nowhere = testing::TempDir() + "no_such_folder/x.blf";
    EXPECT_EQ(WriteNewFile(nowhere.c_str(), first, 5, error, sizeof error), NewFileFailed);
    EXPECT_FALSE(PathExists(nowhere.c_str()));
}

}  // namespace
