/*
 * Turns a command line into one run of the tool and its exit status. RunTool answers help and
 * version itself and hands import to RunImport; for the rest RunCommand loads the account file
 * once and passes it to the check, RunList or RunExport. Reports and exports go through an
 * OutputSink over a FILE, and Finish has to follow the last write, since its result decides
 * between success and ToolFileError. Messages go to err, apart from the output.
 */
#include "tool/run_tool.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "ledger/balances.h"
#include "storage/format/account_file.h"
#include "tool/account_input.h"
#include "tool/check_command.h"
#include "tool/import_command.h"
#include "exchange/export_entries.h"
#include "tool/list_command.h"
#include "exchange/output_sink.h"
#include "tool/tool_args.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr std::size_t kMessageSize = 1024;

// The sink's write callback: context is the FILE given to the sink's constructor, and a short
// write returns false.
bool WriteToFile(void* context, const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, static_cast<std::FILE*>(context)) == size;
}

// The sink gathers its output in large blocks of its own: a second buffer in the stream
// would only copy every byte once more. Only the sink writes to the stream from here on.
void LeaveBufferingToTheSink(std::FILE* file) { std::setvbuf(file, nullptr, _IONBF, 0); }

void Message(std::FILE* err, const char* text) { std::fprintf(err, "brassleaf-tool: %s\n", text); }

// The exports are byte for byte (CRLF of their own): standard output must not add a CR.
void MakeBinary(std::FILE* file) {
#ifdef _WIN32
    // In text mode the C runtime puts a CR before each LF, so the CR LF of an export would come
    // out as CR CR LF.
    _setmode(_fileno(file), _O_BINARY);
#else
    (void)file;
#endif
}

// The first bytes of an existing file say whether it is an account file.
bool IsExistingAccountFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    unsigned char type[2] = {};
    // A file shorter than two bytes fails the count and is not taken for an account file.
    const bool account = std::fread(type, 1, 2, file) == 2 && type[0] == ACCOUNTDATA::kFileTypeMark && type[1] == 0;
    std::fclose(file);
    return account;
}

bool HasAccountExtension(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length < 4) return false;
    const char* end = path + length - 4;
    // Setting bit 0x20 makes an ASCII capital small ('B' 0x42 becomes 'b' 0x62), so .BLF, .blf and
    // .Blf all match.
    return end[0] == '.' && (end[1] | 0x20) == 'b' && (end[2] | 0x20) == 'l' && (end[3] | 0x20) == 'f';
}

int Finish(OutputSink& sink, std::FILE* err, const char* where) {
    if (sink.Finish()) return ToolOk;
    char text[kMessageSize];
    snprintf(text, sizeof text, "cannot write %s", where);
    Message(err, text);
    return ToolFileError;
}

int RunList(const ToolOptions& options, LoadedAccount& account, std::FILE* out, std::FILE* err) {
    LeaveBufferingToTheSink(out);
    OutputSink sink(WriteToFile, out);
    const int result = ListAccount(account.header, account.list, options.viewMode, options.dateFormat, sink);
    const int status = Finish(sink, err, "the register");
    // A balance past its limit adds a message here but does not change the exit status, which
    // tells whether the register was written.
    if (result == EndingTooLarge) Message(err, kEndingTooLargeText);
    else if (result == OpeningTooLarge) Message(err, kOpeningTooLargeText);
    return status;
}

int WriteExport(const ToolOptions& options, LoadedAccount& account, OutputSink& sink, std::FILE* err) {
    BalanceTotals totals;
    // The totals cover the whole account whatever options.viewMode says; the OFX forms need the
    // ending balance.
    RecalculateBalances(account.list, ViewAll, totals);
    if (options.format == FormatCsv) WriteCsv(account.header, account.list, sink);
    if (options.format == FormatQif) WriteQif(account.header, account.list, sink);
    const bool ofx = options.format == FormatOfx || options.format == FormatOfx2;
    const OfxForm form = options.format == FormatOfx2 ? OfxXml : OfxSgml;
    // This way out skips Finish; the status makes RunExport remove a named output file.
    if (ofx && !WriteOfx(account.header, account.list, totals.endingBalance, form, sink)) {
        Message(err, "not enough memory for the export");
        return ToolFileError;
    }
    return Finish(sink, err, options.outPath ? options.outPath : "the export");
}

int RunExport(const ToolOptions& options, LoadedAccount& account, std::FILE* out, std::FILE* err) {
    char text[kMessageSize];
    // Checked before an output is opened, so a refused export writes nothing to standard output
    // and leaves a file at outPath as it was.
    if (!CheckExportable(account.list, options.format != FormatCsv, text, sizeof text)) {
        // The 64 extra bytes hold the 44 characters added to a full text: 1023 + 44 and the
        // closing zero make 1068 of 1088.
        char message[kMessageSize + 64];
        snprintf(message, sizeof message, "%s (nothing exported; check lists every fault)", text);
        Message(err, message);
        return ToolFindings;
    }
    if (!options.outPath) {
        MakeBinary(out);
        LeaveBufferingToTheSink(out);
        OutputSink sink(WriteToFile, out);
        return WriteExport(options, account, sink, err);
    }
    // The tool never writes an account file, not even by a slip of the output name.
    if (HasAccountExtension(options.outPath) || IsExistingAccountFile(options.outPath)) {
        snprintf(text, sizeof text, "%s is an account file: the tool never writes one", options.outPath);
        Message(err, text);
        return ToolUsage;
    }
    // Opening with "wb" empties a file that is there, so both account file tests have to come
    // first.
    std::FILE* file = std::fopen(options.outPath, "wb");
    if (!file) {
        snprintf(text, sizeof text, "cannot create %s: %s", options.outPath, std::strerror(errno));
        Message(err, text);
        return ToolFileError;
    }
    LeaveBufferingToTheSink(file);
    OutputSink sink(WriteToFile, file);
    int status = WriteExport(options, account, sink, err);
    // fclose stands first in the condition so that the file is closed whatever the status; its
    // failure is reported when nothing failed before it.
    if (std::fclose(file) != 0 && status == ToolOk) {
        snprintf(text, sizeof text, "cannot write %s", options.outPath);
        Message(err, text);
        status = ToolFileError;
    }
    // Half an export is no export.
    if (status != ToolOk) std::remove(options.outPath);
    return status;
}

int RunCommand(const ToolOptions& options, std::FILE* out, std::FILE* err) {
    // The list of a long account is large: it lives on the heap, not the stack.
    std::unique_ptr<LoadedAccount> account(new (std::nothrow) LoadedAccount);
    char error[kMessageSize];
    if (!account) {
        Message(err, "not enough memory");
        return ToolFileError;
    }
    const int loaded = LoadAccountFile(options.path, *account, error, sizeof error);
    if (loaded == AccountNotReadable) {
        Message(err, error);
        return ToolFileError;
    }
    // check goes on with a file that is not an account file and passes the load result to
    // CheckAccount; list and export stop at it below.
    if (options.command == CommandCheck) {
        OutputSink sink(WriteToFile, out);
        const int status = CheckAccount(options.path, *account, loaded, sink);
        const int written = Finish(sink, err, "the report");
        if (loaded == AccountNotAccountFile) Message(err, error);
        // A report that could not be written outranks the findings: status 1 from the check
        // becomes 3.
        return written == ToolOk ? status : written;
    }
    if (loaded == AccountNotAccountFile) {
        Message(err, error);
        return ToolNotAccountFile;
    }
    // Help, version and import have returned in RunTool, so what is not list here is export.
    return options.command == CommandList ? RunList(options, *account, out, err) : RunExport(options, *account, out, err);
}

}  // namespace

int RunTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    ToolOptions options;
    char error[kMessageSize];
    if (!ParseToolArguments(argc, argv, options, error, sizeof error)) {
        Message(err, error);
        std::fputs(kToolUsage, err);
        return ToolUsage;
    }
    if (options.command == CommandHelp) {
        std::fputs(kToolUsage, out);
        return ToolOk;
    }
    if (options.command == CommandVersion) {
        std::fputs("brassleaf-tool " BRASSLEAF_VERSION_TEXT "\n", out);
        return ToolOk;
    }
    // Import has to part here, before RunCommand loads options.path as an account file: for import
    // that path is the bank file.
    if (options.command == CommandImport) return RunImport(options, out, err);
    return RunCommand(options, out, err);
}
