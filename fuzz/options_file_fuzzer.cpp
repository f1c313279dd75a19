// Any byte string as an options file: only a whole record is read, its show states are
// made sound, the date format reaches the converter, and what is saved reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/log.h"
#include "ledger/date_converter.h"
#include "storage/format/options_record.h"

bool loggingEnabled = false;

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OptionsRecord record = DefaultOptions(0);
    if (IsWholeOptionsFile(size)) {
        unsigned char bytes[kOptionsFileSize];
        memcpy(bytes, data, sizeof bytes);
        record = DecodeOptions(bytes);
        unsigned char again[kOptionsFileSize];
        EncodeOptions(record, again);
        Require(memcmp(again, data, sizeof again) == 0);
        KeepWindowShown(record);
    }
    Require(record.CmdShow == 1 || record.CmdShow == 3);
    Require(record.StartShow == 1 || record.StartShow == 3);

    DateConverter converter;
    converter.SetDateFormat(record.DateFormat);
    Require(converter.dateFormat >= 0 && converter.dateFormat <= 3);
    Require(converter.dateFormat == record.DateFormat || converter.dateFormat == 0);
    const DatePattern pattern = converter.GetFormatPattern();
    Require(pattern.pattern != nullptr && strlen(pattern.pattern) == 8);

    // Saved at the end of the run with the format in use, then read at the next start.
    record.DateFormat = converter.dateFormat;
    unsigned char saved[kOptionsFileSize];
    EncodeOptions(record, saved);
    const OptionsRecord next = DecodeOptions(saved);
    Require(memcmp(&next, &record, sizeof record) == 0);
    return 0;
}
