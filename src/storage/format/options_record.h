#pragma once
#include <cstddef>
#include <cstdint>

// "Options.dta": seven signed 32-bit little-endian integers, no header.
struct OptionsRecord {
    int32_t DateFormat = 0;    // 0 to 3
    int32_t CmdShow = 0;       // 1 restored or 3 maximized, as the last size change left it
    int32_t StartShow = 0;     // show command for the first showing of the main window
    int32_t WindowLeft = 0;    // the main window's restored rectangle, in screen pixels
    int32_t WindowTop = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
};

constexpr unsigned kOptionsFileSize = 28;

// The values of a first start: format 0, shown normally, 800 x 600 at the top left.
OptionsRecord DefaultOptions(int32_t dateFormat);

// The record's 28 bytes as the file holds them, and back.
void EncodeOptions(const OptionsRecord& record, unsigned char (&out)[kOptionsFileSize]);
OptionsRecord DecodeOptions(const unsigned char (&in)[kOptionsFileSize]);

// Only a file of exactly one record is read; any other size is replaced by the defaults,
// since a short one would leave the window hidden and without a size.
bool IsWholeOptionsFile(uint64_t fileSize);

// The two show states the program records are 1 (normal) and 3 (maximized). Any other
// saved value is taken as 1, so that a damaged file never starts the window hidden.
void KeepWindowShown(OptionsRecord& record);
