#pragma once
#include <windows.h>

// The program's two fonts, made before the entry point runs and deleted at the end.
class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    HFONT dialogFont = nullptr;    // bold Arial: every control of every dialog
    HFONT registerFont = nullptr;  // Arial: the painted texts and the 135 cells
};

extern FontSet fontSet;
