#pragma once
// The program's folders and file paths, fixed at start: the account files live under
// the user's documents folder, the options file under the application-data folder.

#include <cstddef>

constexpr int kPathRecordSize = 772;

// Copies path whole into out (size bytes, zero-filled first). A path that does not fit is
// refused (false, out left empty) rather than cut short, since a cut path names another
// file. No more than size bytes of path are looked at, so a record that a path fills to
// its end without a terminator is refused too.
bool CopyWholePath(char* out, std::size_t size, const char* path);
// The account file names in slot order: the slots for new accounts, then the sample.
constexpr int kAccountSlotCount = 11;
extern const char* const kAccountFileNames[kAccountSlotCount];
constexpr int kSampleSlot = kAccountSlotCount - 1;

extern char documentsFolder[kPathRecordSize];
extern char appDataFolder[kPathRecordSize];
extern char accountSlots[kAccountSlotCount][kPathRecordSize];
extern char optionsPath[kPathRecordSize];

// Does the start-up work: finds the two special folders and makes the program's folders.
class FolderSetup {
public:
    FolderSetup() = default;
    virtual ~FolderSetup() = default;

    void PrepareFolders();
    bool GetSpecialFolderPath(int folder, char* out);  // out holds kPathRecordSize bytes
    bool FolderExistsInAppData(const char* subPath);
    bool FolderExistsInDocuments(const char* subPath);
    void CreateFolderInAppData(const char* subPath);
    void CreateFolderInDocuments(const char* subPath);
};

// Zero-fill the record, then put folder + "\" + name into it. A path that does not fit
// is refused (false, record left empty) rather than cut, since a cut path names another file.
bool MakeAccountFilePath(char* record, const char* fileName);
// Whether the slot has a path: one whose path did not fit at start is empty, and is left
// out of every count and list of account files (it can never be opened or made).
bool AccountSlotKnown(int slot);
// Builds every slot's path in table order; a slot that does not fit stays unknown.
void MakeAccountSlotPaths();
bool MakeOptionsFilePath(char* record, const char* fileName);
