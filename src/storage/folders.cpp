/*
 * Finds the user's documents and application-data folders, makes the program's two nested folders
 * under both, and builds file paths in records of kPathRecordSize bytes. PrepareFolders has to run
 * before the account and options paths are made, because those are joined onto the global folder
 * records it fills. A join that does not fit leaves its record empty, and that emptiness is what
 * AccountSlotKnown later reads as an unknown slot.
 */
#include "storage/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "common/log.h"

// The index here is also the index into accountSlots, and kSampleSlot is the last one, so the
// sample has to stay at the end.
const char* const kAccountFileNames[kAccountSlotCount] = {
    "CHECK1.BLF", "CHECK2.BLF", "CHECK3.BLF", "CHECK4.BLF", "CHECK5.BLF", "CHECK6.BLF",
    "CHECK7.BLF", "CHECK8.BLF", "CHECK9.BLF", "CHECK10.BLF", "SAMPLE.BLF"};

char documentsFolder[kPathRecordSize];
char appDataFolder[kPathRecordSize];
char accountSlots[kAccountSlotCount][kPathRecordSize];
char optionsPath[kPathRecordSize];

namespace {

// Folder parts bring their own leading backslash and a base ends without one, so joined parts meet
// in a single separator.
const char kMakerFolder[] = "\\OrvantaGames";
const char kProductFolder[] = "\\Brassleaf";
const char kSeparator[] = "\\";

// base + a + b + c + d into out, or false (out empty) when it would not fit. out must
// not be one of the inputs.
bool JoinPath(char* out, const char* base, const char* a, const char* b = "", const char* c = "",
              const char* d = "") {
    const int written = snprintf(out, kPathRecordSize, "%s%s%s%s%s", base, a, b, c, d);
    // snprintf returns the length the whole text needs without its terminator: 771 still fits the
    // record, 772 means the text was cut.
    if (written < 0 || written >= kPathRecordSize) {
        memset(out, 0, kPathRecordSize);
        return false;
    }
    return true;
}

bool IsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit included, so a missing path
    // would count as a folder without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExistsUnder(const char* base, const char* subPath) {
    char path[kPathRecordSize];
    return JoinPath(path, base, subPath) && IsFolder(path);
}

void CreateFolderUnder(const char* base, const char* subPath) {
    char path[kPathRecordSize];
    if (JoinPath(path, base, subPath)) CreateDirectoryA(path, nullptr);
}

bool MakeFilePath(char* record, const char* base, const char* fileName) {
    // snprintf leaves the bytes behind its terminator alone; clearing first keeps the tail of an
    // earlier, longer path out of the record.
    memset(record, 0, kPathRecordSize);
    return JoinPath(record, base, kMakerFolder, kProductFolder, kSeparator, fileName);
}

}  // namespace

bool FolderSetup::GetSpecialFolderPath(int folder, char* out) {
    memset(out, 0, kPathRecordSize);
    LPITEMIDLIST item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folder, &item)) || !item) return false;
    // The shell writes up to MAX_PATH characters; the record is larger than that.
    const bool found = SHGetPathFromIDListA(item, out);
    // The shell allocated the item list and the caller must free it, so this comes before the
    // result is tested and covers both outcomes.
    CoTaskMemFree(item);
    if (!found) {
        memset(out, 0, kPathRecordSize);
        return false;
    }
    // Some shells report the folder with a trailing backslash; the paths built on it
    // add their own separators.
    size_t length = strlen(out);
    while (length > 0 && out[length - 1] == '\\') out[--length] = '\0';
    return true;
}

bool FolderSetup::FolderExistsInAppData(const char* subPath) { return FolderExistsUnder(appDataFolder, subPath); }
bool FolderSetup::FolderExistsInDocuments(const char* subPath) { return FolderExistsUnder(documentsFolder, subPath); }
void FolderSetup::CreateFolderInAppData(const char* subPath) { CreateFolderUnder(appDataFolder, subPath); }
void FolderSetup::CreateFolderInDocuments(const char* subPath) { CreateFolderUnder(documentsFolder, subPath); }

void FolderSetup::PrepareFolders() {
    GetSpecialFolderPath(CSIDL_PERSONAL, documentsFolder);
    GetSpecialFolderPath(CSIDL_APPDATA, appDataFolder);

    const bool retApp = FolderExistsInAppData(kMakerFolder);
    const bool retMyDoc = FolderExistsInDocuments(kMakerFolder);
    LogMessage("retApp %i  retMyDoc %i", retApp ? 1 : 0, retMyDoc ? 1 : 0);
    // CreateDirectoryA makes one level only, so the outer folder has to exist before the product
    // folder is made inside it below.
    if (!retApp) CreateFolderInAppData(kMakerFolder);
    if (!retMyDoc) CreateFolderInDocuments(kMakerFolder);

    char productPath[kPathRecordSize];
    JoinPath(productPath, kMakerFolder, kProductFolder);
    const bool productInApp = FolderExistsInAppData(productPath);
    const bool productInDocuments = FolderExistsInDocuments(productPath);
    if (!productInApp) CreateFolderInAppData(productPath);
    if (!productInDocuments) CreateFolderInDocuments(productPath);
}

bool CopyWholePath(char* out, std::size_t size, const char* path) {
    if (size == 0) return false;
    memset(out, 0, size);
    if (!path) return false;
    const size_t length = strnlen(path, size);
    if (length >= size) return false;
    // The terminator is not copied: it is the zero left by the memset, and there is room for it
    // because length is at most size - 1.
    memcpy(out, path, length);
    return true;
}

bool MakeAccountFilePath(char* record, const char* fileName) { return MakeFilePath(record, documentsFolder, fileName); }
bool MakeOptionsFilePath(char* record, const char* fileName) { return MakeFilePath(record, appDataFolder, fileName); }

// The range tests come first and stop the evaluation, so a slot of -1 or 11 never indexes the
// table.
bool AccountSlotKnown(int slot) { return slot >= 0 && slot < kAccountSlotCount && accountSlots[slot][0] != '\0'; }

void MakeAccountSlotPaths() {
    for (int slot = 0; slot < kAccountSlotCount; ++slot)
        if (!MakeAccountFilePath(accountSlots[slot], kAccountFileNames[slot]))
            LogMessage("MakeAccountFilePath: the path of %s does not fit", kAccountFileNames[slot]);
}
