/*
 * Converts the seven options integers between a struct and their 28-byte file form, supplies
 * first-start values and repairs the show states. Encoding and decoding share one field order, at
 * offsets 0 to 24 in steps of 4, so a field moved in one must move in the other. Decoding checks
 * no values: KeepWindowShown is a step of its own and changes the two show states alone.
 */
#include "storage/format/options_record.h"

#include "ledger/byte_fields.h"

namespace {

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
    // Seven fields of 4 bytes make 28; a field added to the array without a matching
    // kOptionsFileSize stops the build.
    static_assert(sizeof fields == kOptionsFileSize);
    for (size_t index = 0; index < 7; ++index) WriteI32LE(out + 4 * index, fields[index]);
}

OptionsRecord DecodeOptions(const unsigned char (&in)[kOptionsFileSize]) {
    OptionsRecord record;
    record.DateFormat = ReadI32LE(in + 0);
    record.CmdShow = ReadI32LE(in + 4);
    record.StartShow = ReadI32LE(in + 8);
    record.WindowLeft = ReadI32LE(in + 12);
    record.WindowTop = ReadI32LE(in + 16);
    record.WindowWidth = ReadI32LE(in + 20);
    record.WindowHeight = ReadI32LE(in + 24);
    return record;
}

bool IsWholeOptionsFile(uint64_t fileSize) { return fileSize == kOptionsFileSize; }

void KeepWindowShown(OptionsRecord& record) {
    record.CmdShow = ShowStateOrNormal(record.CmdShow);
    record.StartShow = ShowStateOrNormal(record.StartShow);
}
