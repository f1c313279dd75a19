#include "storage/format/options_record.h"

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
