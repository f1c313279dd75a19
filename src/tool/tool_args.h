#pragma once
#include <cstddef>

#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

enum ToolCommand : int { CommandNone = 0, CommandList, CommandCheck, CommandExport, CommandHelp, CommandVersion };
enum ExportFormat : int { FormatNone = 0, FormatCsv, FormatQif, FormatOfx };

// What the command line asks for. Paths point into argv.
struct ToolOptions {
    ToolCommand command = CommandNone;
    const char* path = nullptr;
    int viewMode = ViewCurrent;                   // the view the program opens an account in
    int dateFormat = DateFormatMonthDayYear;      // the program's format until another is chosen
    ExportFormat format = FormatNone;
    const char* outPath = nullptr;                // none: standard output
};

// Reads argv (argv[0] is the program). On failure error says what is wrong, in one line.
// An option belongs to its command: --view and --date-format to list, --format and -o
// to export; "--option=value" and "--option value" are both taken.
bool ParseToolArguments(int argc, const char* const* argv, ToolOptions& options, char* error, std::size_t errorSize);

// The usage text, every command and option.
extern const char kToolUsage[];
