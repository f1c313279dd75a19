/*
 * Reads the command line into a ToolOptions, or stops at the first fault with one line in error.
 * ParseToolArguments takes the command from argv[1], then moves an ArgumentWalk over the rest:
 * ReadName splits an option, TakeOption and TakeImportOption store it, and Value may use up one
 * more argument by moving the same next index as the main loop. Words become values through the
 * Choice tables. CheckComplete looks for what is required at the very end, so options and the file
 * may come in any order.
 */
#include "tool/tool_args.h"

#include <cstdio>
#include <cstring>
#include <iterator>

const char kToolUsage[] =
    "usage: brassleaf-tool list FILE.BLF [--view all|current] [--date-format mdy|dmy|ymd|ydm]\n"
    "       brassleaf-tool check FILE.BLF\n"
    "       brassleaf-tool export FILE.BLF --format csv|qif|ofx|ofx2 [-o OUT]\n"
    "       brassleaf-tool import FILE --new ACCOUNT.BLF [--name TEXT] [--format auto|ofx|qif|csv]\n"
    "                      [--account ACCTID] [--date-order mdy|dmy] [--dry-run]\n"
    "       brassleaf-tool --help\n"
    "       brassleaf-tool --version\n";

namespace {

struct Choice {
    const char* name;
    int value;
};

// Help and version are not in this table, as they are spelled like options and matched before it
// is searched.
constexpr Choice kCommands[] = {
    {"list", CommandList}, {"check", CommandCheck}, {"export", CommandExport}, {"import", CommandImport}};
constexpr Choice kViews[] = {{"all", ViewAll}, {"current", ViewCurrent}};
constexpr Choice kDateFormats[] = {{"mdy", DateFormatMonthDayYear},
                                   {"dmy", DateFormatDayMonthYear},
                                   {"ymd", DateFormatYearMonthDay},
                                   {"ydm", DateFormatYearDayMonth}};
constexpr Choice kFormats[] = {{"csv", FormatCsv}, {"qif", FormatQif}, {"ofx", FormatOfx}, {"ofx2", FormatOfx2}};
constexpr Choice kImportFormats[] = {
    {"auto", BankFormatAuto}, {"ofx", BankFormatOfx}, {"qif", BankFormatQif}, {"csv", BankFormatCsv}};
constexpr Choice kDateOrders[] = {{"mdy", BankDateMonthDay}, {"dmy", BankDateDayMonth}};

// The comparison is exact, case included; without a match value keeps what it had.
template <std::size_t N>
bool Pick(const Choice (&choices)[N], const char* name, int& value) {
    for (const Choice& choice : choices) {
        if (std::strcmp(choice.name, name) == 0) {
            value = choice.value;
            return true;
        }
    }
    return false;
}

// The arguments after the command, one at a time, with "--name=value" split in two.
struct ArgumentWalk {
    int argc;
    const char* const* argv;
    int next;
    // Holds 63 characters; a longer name is cut and cannot match an option, the longest of which,
    // --date-format, has 13.
    char name[64] = {};
    const char* inlineValue = nullptr;
    char* error;
    std::size_t errorSize;

    // The value of the option just read: its inline part or the following argument.
    const char* Value() {
        // An empty inline part counts as a value: --name= gives an empty text and does not take
        // the next argument.
        if (inlineValue) return inlineValue;
        // The next argument is taken whatever it looks like: in "-o --format" the output name is
        // --format. Moving next keeps the loop in ParseToolArguments from reading it again.
        if (next < argc) return argv[next++];
        snprintf(error, errorSize, "the option %s needs a value", name);
        return nullptr;
    }
};

// value changes on a match alone, so a default passed in survives a fault; the error line comes
// from Value when no text was given, otherwise from the end of this function.
bool TakeChoice(ArgumentWalk& walk, const char* what, const Choice* choices, std::size_t count, int& value) {
    const char* text = walk.Value();
    if (!text) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(choices[i].name, text) == 0) {
            value = choices[i].value;
            return true;
        }
    }
    snprintf(walk.error, walk.errorSize, "unknown %s \"%s\" for %s", what, text, walk.name);
    return false;
}

bool Is(const ArgumentWalk& walk, const char* name) { return std::strcmp(walk.name, name) == 0; }

bool TakeImportOption(ArgumentWalk& walk, ToolOptions& options) {
    // The tables hold int, so a choice lands here first and is then cast to its enum.
    int value = 0;
    if (Is(walk, "--new")) return (options.newPath = walk.Value()) != nullptr;
    if (Is(walk, "--name")) return (options.name = walk.Value()) != nullptr;
    if (Is(walk, "--account")) return (options.account = walk.Value()) != nullptr;
    if (Is(walk, "--format")) {
        if (!TakeChoice(walk, "format", kImportFormats, std::size(kImportFormats), value)) return false;
        options.importFormat = static_cast<BankFormat>(value);
        return true;
    }
    if (Is(walk, "--date-order")) {
        if (!TakeChoice(walk, "date order", kDateOrders, std::size(kDateOrders), value)) return false;
        options.dateOrder = static_cast<BankDateOrder>(value);
        return true;
    }
    // This option takes no value: --dry-run=yes fails the test and ends as an unknown option.
    if (Is(walk, "--dry-run") && !walk.inlineValue) {
        options.dryRun = true;
        return true;
    }
    snprintf(walk.error, walk.errorSize, "unknown option %s", walk.name);
    return false;
}

// One option of the command; false with the error written when it is not one.
bool TakeOption(ArgumentWalk& walk, ToolOptions& options) {
    // The tests below name the command as well, so an option of another command falls through to
    // the last error: export with --view is refused. --format has one table for export and another
    // for import.
    const char* name = walk.name;
    if (options.command == CommandList && std::strcmp(name, "--view") == 0) {
        return TakeChoice(walk, "view", kViews, std::size(kViews), options.viewMode);
    }
    if (options.command == CommandList && std::strcmp(name, "--date-format") == 0) {
        return TakeChoice(walk, "date format", kDateFormats, std::size(kDateFormats), options.dateFormat);
    }
    if (options.command == CommandExport && std::strcmp(name, "--format") == 0) {
        int format = FormatNone;
        if (!TakeChoice(walk, "format", kFormats, std::size(kFormats), format)) return false;
        options.format = static_cast<ExportFormat>(format);
        return true;
    }
    if (options.command == CommandExport && (std::strcmp(name, "-o") == 0 || std::strcmp(name, "--output") == 0)) {
        options.outPath = walk.Value();
        return options.outPath != nullptr;
    }
    if (options.command == CommandImport) return TakeImportOption(walk, options);
    snprintf(walk.error, walk.errorSize, "unknown option %s", name);
    return false;
}

// Reads the argument at walk.next into walk.name (and its inline value).
void ReadName(ArgumentWalk& walk, const char* argument) {
    // Cleared first, or the inline value of an earlier option would serve this one too.
    walk.inlineValue = nullptr;
    // The first = splits an argument that begins with two dashes: --format=csv gives --format and
    // csv, --name=A=B gives the value A=B, while -o=x stays one name and is unknown.
    const char* equals = std::strncmp(argument, "--", 2) == 0 ? std::strchr(argument, '=') : nullptr;
    const std::size_t length = equals ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
    snprintf(walk.name, sizeof walk.name, "%.*s", static_cast<int>(length), argument);
    if (equals) walk.inlineValue = equals + 1;
}

bool CheckComplete(const ToolOptions& options, char* error, std::size_t errorSize) {
    if (!options.path) {
        snprintf(error, errorSize, options.command == CommandImport ? "no bank file given" : "no account file given");
        return false;
    }
    if (options.command == CommandExport && options.format == FormatNone) {
        snprintf(error, errorSize, "export needs --format csv, qif, ofx or ofx2");
        return false;
    }
    if (options.command == CommandImport && !options.newPath) {
        snprintf(error, errorSize, "import needs --new ACCOUNT.BLF, the account file to make");
        return false;
    }
    return true;
}

}  // namespace

bool ParseToolArguments(int argc, const char* const* argv, ToolOptions& options, char* error, std::size_t errorSize) {
    // Starts from the defaults, so nothing from an earlier use of options is left.
    options = ToolOptions{};
    if (argc < 2) {
        snprintf(error, errorSize, "no command given");
        return false;
    }
    // Help and version count as the first argument only and return without CheckComplete; "list
    // --help" is an unknown option.
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        options.command = CommandHelp;
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        options.command = CommandVersion;
        return true;
    }
    int command = CommandNone;
    if (!Pick(kCommands, argv[1], command)) {
        snprintf(error, errorSize, "unknown command \"%s\"", argv[1]);
        return false;
    }
    options.command = static_cast<ToolCommand>(command);
    ArgumentWalk walk{argc, argv, 2, {}, nullptr, error, errorSize};
    bool optionsEnded = false;
    while (walk.next < argc) {
        // next moves on before the argument is handled, so it already points at a possible value
        // when TakeOption calls Value.
        const char* argument = argv[walk.next++];
        // After the first -- the rest are file names even with a leading dash: "list -- -x.blf"
        // sets the path to -x.blf.
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != 0) {
            ReadName(walk, argument);
            if (!TakeOption(walk, options)) return false;
        } else if (!options.path) {
            // A lone - lands here too, as no character follows its dash, and is kept as a file
            // name.
            options.path = argument;
        } else {
            snprintf(error, errorSize, "more than one %s file given (\"%s\")",
                     options.command == CommandImport ? "bank" : "account", argument);
            return false;
        }
    }
    return CheckComplete(options, error, errorSize);
}
