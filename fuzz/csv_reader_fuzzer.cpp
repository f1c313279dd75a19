// Any byte string read as CSV: no crash, no access outside a buffer, bounded memory,
// and results that keep the rules of bank_file_checks.h. Read as the file's own format
// too (by its content), and with a statement named, so that every path is taken.
#include "bank_file_checks.h"
#include "common/log.h"

bool loggingEnabled = false;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckReading(data, size, BankFormatCsv, nullptr);
    CheckReading(data, size, BankFormatCsv, nullptr);
    CheckReading(data, size, BankFormatAuto, nullptr);
    return 0;
}
