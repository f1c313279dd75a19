#include "storage/format/options_record.h"

namespace {

// Signed 32-bit, little-endian, two's complement (the conversions are exact since C++20).
int32_t ReadInt32(const unsigned char* at) {
    uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte) value |= static_cast<uint32_t>(at[byte]) << (8 * byte);
    return static_cast<int32_t>(value);
}

void WriteInt32(unsigned char* at, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) at[byte] = static_cast<unsigned char>(bits >> (8 * byte));
}

// The show state as recorded when it is one of the two the program records (1 normal,
// 3 maximized), otherwise 1.
int32_t ShowStateOrNormal(int32_t value) { return value == 1 || value == 3 ? value : 1; }

}  // namespace

OptionsRecord DefaultOptions(int32_t dateFormat) {
    OptionsRecord record;
    record.DateFormat = dateFormat;
    record.CmdShow = 1;
    record.StartShow = 1;
    record.WindowLeft = 0;
    record.WindowTop = 0;
    record.WindowWidth = 800;
    record.WindowHeight = 600;
    return record;
}

void EncodeOptions(const OptionsRecord& record, unsigned char (&out)[kOptionsFileSize]) {
    const int32_t fields[] = {record.DateFormat, record.CmdShow,     record.StartShow,   record.WindowLeft,
                              record.WindowTop,  record.WindowWidth, record.WindowHeight};
    static_assert(sizeof fields == kOptionsFileSize);
    for (size_t index = 0; index < 7; ++index) WriteInt32(out + 4 * index, fields[index]);
}

OptionsRecord DecodeOptions(const unsigned char (&in)[kOptionsFileSize]) {
    OptionsRecord record;
    record.DateFormat = ReadInt32(in + 0);
    record.CmdShow = ReadInt32(in + 4);
    record.StartShow = ReadInt32(in + 8);
    record.WindowLeft = ReadInt32(in + 12);
    record.WindowTop = ReadInt32(in + 16);
    record.WindowWidth = ReadInt32(in + 20);
    record.WindowHeight = ReadInt32(in + 24);
    return record;
}

bool IsWholeOptionsFile(uint64_t fileSize) { return fileSize == kOptionsFileSize; }

void KeepWindowShown(OptionsRecord& record) {
    record.CmdShow = ShowStateOrNormal(record.CmdShow);
    record.StartShow = ShowStateOrNormal(record.StartShow);
}
