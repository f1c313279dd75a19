#pragma once
#include <cstddef>

#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

#include "exchange/bank_file.h"

enum ToolCommand : int { CommandNone = 0, CommandList, CommandCheck, CommandExport, CommandImport, CommandHelp, CommandVersion };
enum ExportFormat : int { FormatNone = 0, FormatCsv, FormatQif, FormatOfx, FormatOfx2 };

// What the command line asks for. Paths point into argv.
struct ToolOptions {
    ToolCommand command = CommandNone;
    const char* path = nullptr;
    int viewMode = ViewCurrent;                   // the view the program opens an account in
    int dateFormat = DateFormatMonthDayYear;      // the program's format until another is chosen
    ExportFormat format = FormatNone;
    const char* outPath = nullptr;                // none: standard output
    // import
    const char* newPath = nullptr;                // the account file to make
    const char* name = nullptr;                   // the account's name (UTF-8); none: from the file
    BankFormat importFormat = BankFormatAuto;
    const char* account = nullptr;                // the statement or account to take
    BankDateOrder dateOrder = BankDateMonthDay;
    bool dryRun = false;
};

// Reads argv (argv[0] is the program). On failure error says what is wrong, in one line.
// An option belongs to its command: --view and --date-format to list, --format and -o
// to export, --new, --name, --format, --account, --date-order and --dry-run to import;
// "--option=value" and "--option value" are both taken.
bool ParseToolArguments(int argc, const char* const* argv, ToolOptions& options, char* error, std::size_t errorSize);

// The usage text, every command and option.
extern const char kToolUsage[];
