/*
 * Turns a bank file into a new account file and reports what was taken over. RunImport loads the
 * raw bytes, has them parsed, picks a name, builds the header and list, prints the report and only
 * then writes, unless it is a dry run. Each stage that fails ends the run with its own exit status
 * and a message on err, so a file is written only after the whole account has been built. The
 * parsed result, the header and the list live together in one ImportWork until the end.
 */
#include "tool/import_command.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "exchange/ansi_text.h"
#include "exchange/bank_file.h"
#include "exchange/new_account.h"
#include "tool/new_file.h"
#include "tool/run_tool.h"

namespace {

constexpr std::size_t kMessageSize = 1024;

void Message(std::FILE* err, const char* text) { std::fprintf(err, "brassleaf-tool: %s\n", text); }

// The whole bank file, at most the readers' limit and one byte more (so that a larger
// file is known to be one). The buffer comes from malloc.
bool LoadBankFile(const char* path, unsigned char*& bytes, std::size_t& size, char* error, std::size_t errorSize) {
    // Starting from null lets the first realloc act as malloc, and leaves the caller nothing to
    // free when the open fails.
    bytes = nullptr;
    size = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        snprintf(error, errorSize, "cannot open %s: %s", path, std::strerror(errno));
        return false;
    }
    std::size_t capacity = 64 * 1024;
    bool ok = true;
    for (;;) {
        // A failed realloc keeps the old block alive, so its result goes into grown first;
        // assigning it straight to bytes would lose the block that is freed below.
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(bytes, capacity));
        if (!grown) {
            snprintf(error, errorSize, "not enough memory to read %s", path);
            ok = false;
            break;
        }
        bytes = grown;
        size += std::fread(bytes + size, 1, capacity - size, file);
        // A read that leaves room means the end of the file or an error, which ferror tells apart
        // below. A file of exactly 65536 bytes fills the first buffer, so it grows to 131072 and
        // one more read finds nothing.
        if (size < capacity || size > kBankFileSizeLimit) break;
        capacity *= 2;
    }
    if (ok && std::ferror(file)) {
        snprintf(error, errorSize, "cannot read %s: %s", path, std::strerror(errno));
        ok = false;
    }
    std::fclose(file);
    if (!ok) {
        std::free(bytes);
        bytes = nullptr;
    }
    return ok;
}

// The date is eight characters, year first: 20240315 prints as 2024-03-15. The offsets 4 and 6 are
// used without looking for an earlier end, so a shorter text must not be passed.
void PrintDate(std::FILE* out, const char* date) {
    std::fprintf(out, "%.4s-%.2s-%.2s", date, date + 4, date + 6);
}

// The sign is written separately because the division would lose it for small amounts: -5 / 100 is
// 0, yet the text must be "-0.05".
void CentsText(std::int64_t cents, char* out, std::size_t size) {
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    snprintf(out, size, "%s%" PRId64 ".%02" PRId64, cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

void PrintCents(std::FILE* out, std::int64_t cents) {
    char text[32];
    CentsText(cents, text, sizeof text);
    std::fputs(text, out);
}

void PrintStatements(const BankReadResult& read, std::FILE* out) {
    std::fprintf(out, "accounts in the file (name one with --account):\n");
    for (std::size_t i = 0; i < read.statementCount; ++i) {
        const BankStatement& statement = read.statements[i];
        // An empty id is shown as a pair of quotes, so that its line does not begin with a gap.
        std::fprintf(out, "  %s  (%s, %" PRIu32 " %s)\n", statement.accountId[0] ? statement.accountId : "\"\"",
                     statement.kind, statement.entries, statement.entries == 1 ? "entry" : "entries");
    }
}

void PrintEntries(const TransactionList& list, std::FILE* out) {
    // The listing starts at the second node, and a list of one entry or none prints nothing. The
    // opening balance has its own line in RunImport's report.
    for (const TransactionNode* node = list.head ? list.head->next : nullptr; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        char date[9], number[5], description[90], utf8[kUtf8TextSize];
        record.GetDateText(date, sizeof date);
        record.GetNumberText(number, sizeof number);
        const std::size_t length = record.GetDescription(description, sizeof description);
        AnsiToUtf8(description, length, utf8, sizeof utf8);
        std::fprintf(out, "  ");
        PrintDate(out, date);
        char amount[32];
        // Payments come out negative. The product is rounded, not cut, because doubles miss exact
        // cents: 0.29 * 100 is slightly below 29 and would be cut to 28.
        CentsText(std::llround((record.Deposit() - record.Payment()) * 100.0), amount, sizeof amount);
        std::fprintf(out, "  %-4s  %s  %10s  %s\n", number, record.IsReconciled() ? "R" : " ", amount, utf8);
    }
}

void PrintUnreadable(const BankReadResult& read, std::FILE* out) {
    if (read.unreadableCount == 0) return;
    std::fprintf(out, "not read: %" PRIu64 "\n", read.unreadableCount);
    for (const UnreadableItem& item : read.unreadable) {
        if (item.line > 0) std::fprintf(out, "  line %" PRIu32 ": %s\n", item.line, item.reason);
        else std::fprintf(out, "  %s\n", item.reason);
    }
    // The count can be higher than the number of items kept; with 25 counted and 20 kept the last
    // line says 5 more.
    if (read.unreadableCount > read.unreadable.Size()) {
        std::fprintf(out, "  ... and %" PRIu64 " more\n", read.unreadableCount - read.unreadable.Size());
    }
}

// The account's name: --name, else the statement's account id, else the file's own
// name without its folder and extension.
void AccountName(const ToolOptions& options, const BankReadResult& read, char (&name)[ACCOUNTDATA::kAccountNameSize],
                 std::uint64_t& replaced) {
    char utf8[256];
    // With no statements there is nothing for chosenStatement to index, so the id is empty and the
    // choice falls to the file's name.
    const char* id = read.statementCount > 0 ? read.statements[read.chosenStatement].accountId : "";
    if (options.name && options.name[0]) snprintf(utf8, sizeof utf8, "%s", options.name);
    else if (id[0]) snprintf(utf8, sizeof utf8, "%s", id);
    else {
        const char* base = options.path;
        for (const char* at = options.path; *at; ++at) {
            // Both kinds of slash end a folder, whatever the platform, so the base is what follows
            // the last of either.
            if (*at == '/' || *at == '\\') base = at + 1;
        }
        snprintf(utf8, sizeof utf8, "%s", base);
        char* dot = std::strrchr(utf8, '.');
        // Only the last dot is cut, so "may.2024.csv" becomes "may.2024". A dot in first place is
        // kept, since cutting there would leave an empty name.
        if (dot && dot != utf8) *dot = 0;
    }
    Utf8ToAnsi(utf8, name, sizeof name, replaced);
}

int ReadFailure(const BankReadResult& read, const ToolOptions& options, std::FILE* out, std::FILE* err) {
    char text[kMessageSize];
    snprintf(text, sizeof text, "%s: %s", options.path, read.message);
    Message(err, text);
    // These two failures are about which account to take, so the ids to choose from are listed on
    // out.
    if (read.status == BankReadSeveralAccounts || read.status == BankReadAccountNotFound) PrintStatements(read, out);
    switch (read.status) {
    case BankReadUnknownFormat: return ToolNotAccountFile;
    case BankReadTooLarge:
    case BankReadNoMemory: return ToolFileError;
    default: return ToolFindings;
    }
}

int Write(const ToolOptions& options, const ACCOUNTDATA& header, const TransactionList& list, std::FILE* err) {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    char text[kMessageSize];
    if (!AccountFileBytes(header, list, bytes, size)) {
        Message(err, "not enough memory for the account file");
        return ToolFileError;
    }
    const NewFileResult written = WriteNewFile(options.newPath, bytes, size, text, sizeof text);
    // Freed before the result is looked at, so that none of the returns below has to do it.
    std::free(bytes);
    if (written == NewFileWritten) return ToolOk;
    // The path can come into being after RunImport's early check, so the result of the write
    // itself decides here.
    if (written == NewFileExists) {
        snprintf(text, sizeof text, "%s exists: import only makes a new account file", options.newPath);
        Message(err, text);
        return ToolUsage;
    }
    Message(err, text);
    return ToolFileError;
}

struct ImportWork {
    BankReadResult read;
    ACCOUNTDATA header;
    TransactionList list;
};

}  // namespace

int RunImport(const ToolOptions& options, std::FILE* out, std::FILE* err) {
    char text[kMessageSize];
    // Checked before the bank file is read, so that a taken path ends the run early. A dry run
    // writes nothing and skips the check.
    if (!options.dryRun && PathExists(options.newPath)) {
        snprintf(text, sizeof text, "%s exists: import only makes a new account file", options.newPath);
        Message(err, text);
        return ToolUsage;
    }
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (!LoadBankFile(options.path, bytes, size, text, sizeof text)) {
        Message(err, text);
        return ToolFileError;
    }
    // The reading's lists and buffers are large: on the heap, not the stack.
    std::unique_ptr<ImportWork> work(new (std::nothrow) ImportWork);
    if (!work) {
        std::free(bytes);
        Message(err, "not enough memory");
        return ToolFileError;
    }
    BankReadOptions readOptions;
    readOptions.format = options.importFormat;
    readOptions.account = options.account;
    readOptions.dateOrder = options.dateOrder;
    const bool read = ReadBankFile(bytes, size, readOptions, work->read);
    // The raw bytes go on success and failure alike, before the result is used, so nothing in
    // work->read may point into them.
    std::free(bytes);
    if (!read) return ReadFailure(work->read, options, out, err);
    const BankReadResult& result = work->read;
    char name[ACCOUNTDATA::kAccountNameSize];
    std::uint64_t nameReplaced = 0;
    AccountName(options, result, name, nameReplaced);
    NewAccountSummary summary;
    if (!BuildNewAccount(result, name, work->header, work->list, summary, text, sizeof text)) {
        PrintUnreadable(result, out);
        // Larger than text, because it wraps that message in the path and a closing note; snprintf
        // cuts whatever still does not fit.
        char message[kMessageSize + 64];
        snprintf(message, sizeof message, "%s: %s (nothing written)", options.path, text);
        Message(err, message);
        return ToolFindings;
    }
    char utf8Name[kUtf8TextSize];
    AnsiToUtf8(name, sizeof name, utf8Name, sizeof utf8Name);
    std::fprintf(out, "read: %s as %s\naccount: %s\nopening balance: ", options.path, BankFormatName(result.format),
                 utf8Name);
    PrintCents(out, summary.openingCents);
    std::fprintf(out, " on ");
    PrintDate(out, summary.openingDate);
    std::fprintf(out, "%s\nadded: %zu %s\n", summary.openingFromFile ? " (from the file)" : " (the file gives none)",
                 summary.entries, summary.entries == 1 ? "entry" : "entries");
    PrintEntries(work->list, out);
    PrintUnreadable(result, out);
    // Characters replaced in the account's name are counted together with those replaced during
    // the reading.
    if (result.replacedCharacters + nameReplaced > 0) {
        std::fprintf(out, "characters Windows-1252 cannot hold, written as '?': %" PRIu64 "\n",
                     result.replacedCharacters + nameReplaced);
    }
    int status = ToolOk;
    if (options.dryRun) {
        std::fprintf(out, "dry run: nothing written\n");
    } else {
        status = Write(options, work->header, work->list, err);
        if (status == ToolOk) std::fprintf(out, "written: %s\n", options.newPath);
    }
    // Unreadable items turn a success into ToolFindings, in a dry run too and although the file
    // has been written. A failed write keeps its own status.
    if (status == ToolOk && result.unreadableCount > 0) {
        snprintf(text, sizeof text, "%s: %" PRIu64 " %s of the file could not be read (listed above)", options.path,
                 result.unreadableCount, result.unreadableCount == 1 ? "item" : "items");
        Message(err, text);
        status = ToolFindings;
    }
    return status;
}
