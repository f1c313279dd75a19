// The version resources of Brassleaf.exe and brassleaf-tool.exe, as Windows reads them
// (Explorer's Details tab, installers): the project's version in the numbers and in the
// texts, the product's name and each program's own description and file name.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// The version facts of one program as plain values: ReadVersion fills them from the file's
// resource, and the test compares them with numbers and text derived from BRASSLEAF_VERSION_TEXT.
// When reading stops early, found stays false and the rest keeps its zeros and empty strings, so
// found has to be checked first.
struct ProgramVersion {
    bool found = false;
    DWORD fileMs = 0, fileLs = 0, productMs = 0, productLs = 0;
    std::wstring fileVersion, productVersion, productName, description, originalName, company;
};

// Each char becomes one wchar_t with no code page conversion, so the text has to be ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Looks only in the string table for US English (0409) in Unicode (04B0). The pointer found lies
// inside block, so the text is returned as a copy; a missing string comes back as "(none)", which
// a failed comparison then prints.
std::wstring StringValue(std::vector<char>& block, const wchar_t* name) {
    wchar_t query[128];
    swprintf(query, 128, L"\\StringFileInfo\\040904B0\\%ls", name);
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length) || !value) return L"(none)";
    return value;
}

ProgramVersion ReadVersion(const std::string& path) {
    ProgramVersion version;
    const std::wstring widePath = Wide(path);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &handle);
    if (size == 0) return version;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(widePath.c_str(), 0, size, block.data())) return version;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query yields the fixed numeric part, again a pointer into block, so its numbers are
    // copied out before block is destroyed.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return version;
    version.found = fixed->dwSignature == VS_FFI_SIGNATURE;
    version.fileMs = fixed->dwFileVersionMS;
    version.fileLs = fixed->dwFileVersionLS;
    version.productMs = fixed->dwProductVersionMS;
    version.productLs = fixed->dwProductVersionLS;
    version.fileVersion = StringValue(block, L"FileVersion");
    version.productVersion = StringValue(block, L"ProductVersion");
    version.productName = StringValue(block, L"ProductName");
    version.description = StringValue(block, L"FileDescription");
    version.originalName = StringValue(block, L"OriginalFilename");
    version.company = StringValue(block, L"CompanyName");
    return version;
}

struct ProgramCase {
    const char* file;
    const wchar_t* description;
};

TEST(VersionInfo, BothProgramsCarryTheProjectsVersion) {
    unsigned major = 99, minor = 99, patch = 99;
    ASSERT_EQ(sscanf(BRASSLEAF_VERSION_TEXT, "%u.%u.%u", &major, &minor, &patch), 3) << BRASSLEAF_VERSION_TEXT;
    // MAKELONG takes the low word first. Version 1.2.3 gives 0x00010002 here and 0x00030000 below,
    // where the low word, the fourth part of the version, must be zero.
    const DWORD expectedMs = MAKELONG(minor, major);
    const DWORD expectedLs = MAKELONG(0, patch);
    const std::wstring text = Wide(BRASSLEAF_VERSION_TEXT);
    const ProgramCase cases[] = {
        {"Brassleaf.exe", L"Brassleaf checkbook register"},
        {"brassleaf-tool.exe", L"Brassleaf command-line tool for account files"},
    };
    for (const ProgramCase& program : cases) {
        SCOPED_TRACE(program.file);
        const ProgramVersion version = ReadVersion(harness::BuildPath(program.file));
        // A failure here ends the whole test, so a program later in the list is then not checked.
        ASSERT_TRUE(version.found) << "no version resource";
        EXPECT_EQ(version.fileMs, expectedMs);
        EXPECT_EQ(version.fileLs, expectedLs);
        EXPECT_EQ(version.productMs, expectedMs);
        EXPECT_EQ(version.productLs, expectedLs);
        EXPECT_EQ(version.fileVersion, text);
        EXPECT_EQ(version.productVersion, text);
        EXPECT_EQ(version.productName, L"Brassleaf");
        EXPECT_EQ(version.description, program.description);
        EXPECT_EQ(version.originalName, Wide(program.file));
        EXPECT_EQ(version.company, L"OrvantaGames");
    }
}

}  // namespace
