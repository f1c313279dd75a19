// The tool's command line: what each form asks for, and every form that is refused.
#include <cstring>

#include "tool/tool_args.h"
#include "tool_test_files.h"

namespace {

// One command line and what the parser should make of it. The error part is searched for inside
// the message, so the wording around it may change without breaking the test.
struct ArgsCase {
    std::vector<const char*> args;   // after the program name
    bool accepted;
    const char* errorPart;           // of the error, when refused
};

// Puts a program name in front, as main would receive it, and turns the error buffer into a
// string. The argv vector is gone after the return, but the arguments are string literals, so
// options can still be read even if it keeps pointers to them.
bool Parse(const std::vector<const char*>& args, ToolOptions& options, std::string& error) {
    std::vector<const char*> argv = {"brassleaf-tool"};
    argv.insert(argv.end(), args.begin(), args.end());
    char text[256] = {};
    // The count includes the program name. Unlike main's argv, this array has no null pointer
    // after its last element, so the parser has to go by the count.
    const bool ok = ParseToolArguments(static_cast<int>(argv.size()), argv.data(), options, text, sizeof text);
    error = text;
    return ok;
}

TEST(ToolArguments, RefusedFormsSayWhatIsWrong) {
    // Options belong to their command: --view is good for list but unknown to check and import,
    // and --format is unknown to list. Several cases stop right after an option that takes a
    // value, where the parser must report the missing value and not read past the end.
    const ArgsCase cases[] = {
        {{}, false, "no command given"},
        {{"show", "a.blf"}, false, "unknown command \"show\""},
        {{"list"}, false, "no account file given"},
        {{"list", "a.blf", "--bogus"}, false, "unknown option --bogus"},
        {{"list", "a.blf", "--view"}, false, "the option --view needs a value"},
        {{"list", "a.blf", "--view", "some"}, false, "unknown view \"some\" for --view"},
        {{"list", "a.blf", "--date-format=mm"}, false, "unknown date format \"mm\""},
        {{"list", "a.blf", "--format", "csv"}, false, "unknown option --format"},
        {{"check", "a.blf", "--view", "all"}, false, "unknown option --view"},
        {{"check", "a.blf", "b.blf"}, false, "more than one account file given (\"b.blf\")"},
        {{"export", "a.blf"}, false, "export needs --format csv, qif, ofx or ofx2"},
        {{"import", "bank.ofx"}, false, "import needs --new ACCOUNT.BLF"},
        {{"import", "--new", "a.blf"}, false, "no bank file given"},
        {{"import", "bank.ofx", "--new", "a.blf", "--format", "xls"}, false, "unknown format \"xls\" for --format"},
        {{"import", "bank.ofx", "--new", "a.blf", "--view", "all"}, false, "unknown option --view"},
        {{"export", "a.blf", "--new", "b.blf"}, false, "unknown option --new"},
        {{"export", "a.blf", "--format", "xls"}, false, "unknown format \"xls\""},
        {{"export", "a.blf", "--format", "csv", "-o"}, false, "the option -o needs a value"},
        {{"export", "a.blf", "-x"}, false, "unknown option -x"},
    };
    for (const ArgsCase& c : cases) {
        // Fresh options for each case, so nothing from an earlier parse can influence a refusal.
        ToolOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.errorPart;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << "got: " << error;
    }
}

TEST(ToolArguments, AcceptedFormsGiveTheirOptions) {
    // One options object serves all the parses below, so values left from an earlier one would
    // show up in a later check.
    ToolOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"list", "a.blf"}, options, error)) << error;
    EXPECT_EQ(options.command, CommandList);
    EXPECT_STREQ(options.path, "a.blf");
    // Neither option was given, so these are the defaults: the current view and month, day, year.
    EXPECT_EQ(options.viewMode, ViewCurrent);
    EXPECT_EQ(options.dateFormat, DateFormatMonthDayYear);

    // Options may stand before the file, and a value may follow an equals sign or come as the next
    // argument. Both forms are mixed here.
    ASSERT_TRUE(Parse({"list", "--view=all", "--date-format", "ydm", "a.blf"}, options, error)) << error;
    EXPECT_EQ(options.viewMode, ViewAll);
    EXPECT_EQ(options.dateFormat, DateFormatYearDayMonth);
    EXPECT_STREQ(options.path, "a.blf");

    ASSERT_TRUE(Parse({"export", "a.blf", "--format=ofx", "-o", "out.ofx"}, options, error)) << error;
    EXPECT_EQ(options.command, CommandExport);
    EXPECT_EQ(options.format, FormatOfx);
    EXPECT_STREQ(options.outPath, "out.ofx");

    // After "--" a name that begins with a dash is a file.
    ASSERT_TRUE(Parse({"check", "--", "-odd.blf"}, options, error)) << error;
    EXPECT_EQ(options.command, CommandCheck);
    EXPECT_STREQ(options.path, "-odd.blf");

    // The bank file is the plain argument and the account to be made comes with --new, so the two
    // names end up in path and newPath.
    ASSERT_TRUE(Parse({"import", "bank.qif", "--new=A.BLF", "--name", "Household", "--format", "qif", "--account",
                       "Everyday", "--date-order", "dmy", "--dry-run"},
                      options, error))
        << error;
    EXPECT_EQ(options.command, CommandImport);
    EXPECT_STREQ(options.path, "bank.qif");
    EXPECT_STREQ(options.newPath, "A.BLF");
    EXPECT_STREQ(options.name, "Household");
    EXPECT_EQ(options.importFormat, BankFormatQif);
    EXPECT_STREQ(options.account, "Everyday");
    EXPECT_EQ(options.dateOrder, BankDateDayMonth);
    EXPECT_TRUE(options.dryRun);
    // The previous parse set qif, dmy and --dry-run. This one gives none of them and must be back
    // at the defaults, so a parse has to reset what it does not find.
    ASSERT_TRUE(Parse({"import", "bank.ofx", "--new", "B.BLF"}, options, error)) << error;
    EXPECT_EQ(options.importFormat, BankFormatAuto);
    EXPECT_EQ(options.dateOrder, BankDateMonthDay);
    EXPECT_FALSE(options.dryRun);
    ASSERT_TRUE(Parse({"export", "a.blf", "--format", "ofx2"}, options, error)) << error;
    EXPECT_EQ(options.format, FormatOfx2);

    // Help and version are accepted with no command and no file, which the other forms require.
    ASSERT_TRUE(Parse({"--help"}, options, error));
    EXPECT_EQ(options.command, CommandHelp);

    ASSERT_TRUE(Parse({"--version"}, options, error));
    EXPECT_EQ(options.command, CommandVersion);
}

}  // namespace
