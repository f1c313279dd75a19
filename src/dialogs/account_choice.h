#pragma once
#include <cstdint>

// The parameter of the account list dialogs (1 and 3) and of the delete verification
// (dialog 2). The texts are the caller's fixed-size entries; the list dialogs step
// through them by the entry sizes given here.
struct AccountChoice {
    std::int32_t nameSize = 89;        // size of one entry of names (88 characters and a 0)
    std::int32_t fileNameSize = 256;   // size of one entry of fileNames
    std::int32_t count = 0;            // number of entries to list
    std::int32_t selected = 0;         // written by the list dialog: the chosen entry, from 1
    const char* names = nullptr;       // the first account name
    const char* paths = nullptr;       // the first path
    const char* fileNames = nullptr;   // the first file name
};
