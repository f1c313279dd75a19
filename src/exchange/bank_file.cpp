/*
 * Turns the bytes of a bank file into entries, statements and a list of what could not be read.
 * ReadBankFile settles the format, hands the text to one of three readers, and then narrows the
 * result to a single statement. The readers report through a BankReading, which writes into the
 * caller's BankReadResult and enforces the limits on statements, entries and listed items. The
 * status in that result decides whether the entries survive: a failed reading or an open choice
 * between accounts clears them, while the statements and unreadable items stay for the caller to
 * show.
 */
#include "exchange/bank_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "exchange/bank_reading.h"

void BankReadResult::Reset() {
    status = BankReadOk;
    format = BankFormatAuto;
    message[0] = 0;
    entries.Clear();
    unreadable.Clear();
    unreadableCount = 0;
    // Statement() fills in just the id and kind of a new slot, so the entry count and balance
    // fields must start at zero here.
    std::memset(statements, 0, sizeof statements);
    statementCount = 0;
    chosenStatement = 0;
    hasOpeningBalance = false;
    openingBalanceCents = 0;
    openingBalanceDate[0] = 0;
    replacedCharacters = 0;
    dateOrderAssumed = false;
    foundHeaders[0] = 0;
}

const char* BankFormatName(BankFormat format) {
    switch (format) {
    case BankFormatOfx: return "OFX";
    case BankFormatQif: return "QIF";
    case BankFormatCsv: return "CSV";
    default: return "unknown";
    }
}

std::uint32_t BankReading::Statement(const char* accountId, const char* kind) {
    for (std::size_t i = 0; i < result_.statementCount; ++i) {
        // The id alone tells statements apart: a second block with the same id joins the first,
        // whose kind is kept.
        if (std::strcmp(result_.statements[i].accountId, accountId) == 0) return static_cast<std::uint32_t>(i);
    }
    if (result_.statementCount == kStatementLimit) return kNoStatement;
    BankStatement& statement = result_.statements[result_.statementCount];
    snprintf(statement.accountId, sizeof statement.accountId, "%s", accountId);
    snprintf(statement.kind, sizeof statement.kind, "%s", kind);
    return static_cast<std::uint32_t>(result_.statementCount++);
}

bool BankReading::AddEntry(const IncomingEntry& entry) {
    if (stopped_) return false;
    // Push can also fail below the limit, for want of memory; asking Full() again afterwards tells
    // the two cases apart for the reason given.
    if (result_.entries.Full() || !result_.entries.Push(entry)) {
        // From here on every call returns at the top, so the reason is reported once. The status
        // stays BankReadOk, and the entries already added are kept.
        stopped_ = true;
        if (result_.entries.Full()) {
            Unreadable(entry.line, kNoStatement, "the file holds more than %zu entries: this one and every later one are not read",
                       result_.entries.Limit());
        } else {
            Unreadable(entry.line, kNoStatement, "not enough memory: this entry and every later one are not read");
        }
        return false;
    }
    // An entry may carry kNoStatement, which is above any count; it is kept but counted for no
    // statement.
    if (entry.statement < result_.statementCount) ++result_.statements[entry.statement].entries;
    return true;
}

void BankReading::Unreadable(std::uint32_t line, std::uint32_t statement, const char* format, ...) {
    // Counted before the list's limit is checked: with 1000 items listed, the next one raises the
    // count to 1001 and is not stored.
    ++result_.unreadableCount;
    if (result_.unreadable.Full()) return;
    UnreadableItem item;
    item.line = line;
    item.statement = statement;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(item.reason, sizeof item.reason, format, arguments);
    va_end(arguments);
    if (!result_.unreadable.Push(item)) return;
}

bool BankReading::RefusesAmount(std::uint32_t line, std::uint32_t statement, AmountStatus status, const char* text) {
    // AmountEmpty passes as not refused, so a caller must deal with it before using the cents.
    if (status != AmountNotANumber && status != AmountTooLarge) return false;
    char quoted[64];
    QuoteText(text, quoted, sizeof quoted);
    if (status == AmountNotANumber) Unreadable(line, statement, "the amount \"%s\" is not a number", quoted);
    else Unreadable(line, statement, "the amount %s is beyond 999,999.99", quoted);
    return true;
}

bool BankReading::RefusesDate(std::uint32_t line, std::uint32_t statement, DateStatus status, const char* text) {
    if (status != DateNotADate && status != DateOutOfRange) return false;
    char quoted[64];
    QuoteText(text, quoted, sizeof quoted);
    if (status == DateNotADate) Unreadable(line, statement, "the date \"%s\" is not a date", quoted);
    else Unreadable(line, statement, "the date %s is outside the years 1980 to 2079", quoted);
    return true;
}

// Unlike running out of memory in AddEntry, this fails the whole reading: ReadBankFile sees the
// status and clears the entries.
void BankReading::NoMemory() {
    result_.status = BankReadNoMemory;
    snprintf(result_.message, sizeof result_.message, "not enough memory");
}

std::uint32_t LineCounter::LineAt(std::size_t offset) {
    if (offset > size_) offset = size_;
    // An offset behind the last one starts the count again from the top: the answer is still
    // right, but costs a new scan. Growing offsets pass over the text once.
    if (offset < at_) {
        at_ = 0;
        line_ = 1;
    }
    for (; at_ < offset; ++at_) {
        if (text_[at_] == '\n' || (text_[at_] == '\r' && (at_ + 1 >= size_ || text_[at_ + 1] != '\n'))) ++line_;
    }
    return line_;
}

namespace {

bool StartsWithNoCase(const unsigned char* at, const unsigned char* end, const char* word) {
    for (; *word; ++word, ++at) {
        // Setting bit 0x20 makes ASCII letters compare without case: 'O' (0x4F) and 'o' (0x6F)
        // both give 0x6F. The end is tested first, so a text shorter than the word is no match and
        // is not read past.
        if (at >= end || (*at | 0x20) != (static_cast<unsigned char>(*word) | 0x20)) return false;
    }
    return true;
}

bool ContainsNoCase(const unsigned char* at, const unsigned char* end, const char* word) {
    for (; at < end; ++at) {
        if (StartsWithNoCase(at, end, word)) return true;
    }
    return false;
}

std::size_t ByteOrderMark(const unsigned char* bytes, std::size_t size) {
    return size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

// Keeps only the entries (and unreadable items) of the chosen statement.
void KeepStatement(BankReadResult& result, std::uint32_t chosen) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < result.entries.Size(); ++i) {
        // Packed in place: kept never runs ahead of i, so no entry is overwritten before it has
        // been looked at. File order is preserved.
        if (result.entries[i].statement == chosen) result.entries[kept++] = result.entries[i];
    }
    result.entries.Truncate(kept);
    kept = 0;
    std::uint64_t dropped = 0;
    for (std::size_t i = 0; i < result.unreadable.Size(); ++i) {
        const std::uint32_t of = result.unreadable[i].statement;
        // Items without a statement concern the file as a whole and stay whichever statement is
        // chosen.
        if (of == chosen || of == kNoStatement) result.unreadable[kept++] = result.unreadable[i];
        else ++dropped;
    }
    result.unreadable.Truncate(kept);
    // Only listed items can be taken off, as those beyond the list left no statement behind. With
    // 1200 counted, 1000 listed and 300 of these dropped, 900 remain.
    result.unreadableCount -= dropped;
    result.chosenStatement = chosen;
    result.hasOpeningBalance = result.statements[chosen].hasOpeningBalance;
    result.openingBalanceCents = result.statements[chosen].openingBalanceCents;
    std::memcpy(result.openingBalanceDate, result.statements[chosen].openingBalanceDate, sizeof result.openingBalanceDate);
}

bool Fail(BankReadResult& result, BankReadStatus status, const char* format, const char* text) {
    result.status = status;
    snprintf(result.message, sizeof result.message, format, text);
    return false;
}

// A file of several statements is read only once the caller names one.
bool ChooseStatement(BankReadResult& result, const BankReadOptions& options) {
    // A place in the list goes before an account name: when both are given, the name is not looked
    // at.
    if (options.statement >= 0) {
        if (static_cast<std::size_t>(options.statement) < result.statementCount) {
            KeepStatement(result, static_cast<std::uint32_t>(options.statement));
            return true;
        }
        result.entries.Clear();
        result.status = BankReadAccountNotFound;
        // Places count from 0 in the options but from 1 in the message.
        snprintf(result.message, sizeof result.message, "the file holds no statement %d", options.statement + 1);
        return false;
    }
    const char* named = options.account;
    // A null or an empty name both mean that no account was asked for.
    if (named && named[0]) {
        for (std::size_t i = 0; i < result.statementCount; ++i) {
            if (std::strcmp(result.statements[i].accountId, named) == 0) {
                KeepStatement(result, static_cast<std::uint32_t>(i));
                return true;
            }
        }
        result.entries.Clear();
        return Fail(result, BankReadAccountNotFound, "the file holds no account \"%s\"", named);
    }
    if (result.statementCount > 1) {
        // The entries of all accounts are mixed at this point, so none are handed out. The
        // statements stay filled for the caller to offer, and the file is then read again with one
        // of them named.
        result.entries.Clear();
        result.status = BankReadSeveralAccounts;
        snprintf(result.message, sizeof result.message, "the file holds %zu accounts: name the one to take",
                 result.statementCount);
        return false;
    }
    // Without any statement the entries stay as they were read, and the result still counts as a
    // success.
    if (result.statementCount == 1) KeepStatement(result, 0);
    return true;
}

}  // namespace

BankFormat SniffBankFormat(const unsigned char* bytes, std::size_t size) {
    const unsigned char* end = bytes + size;
    // A byte order mark and leading blanks or empty lines would hide the opening word from the
    // tests below.
    const unsigned char* at = bytes + ByteOrderMark(bytes, size);
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')) ++at;
    if (StartsWithNoCase(at, end, "OFXHEADER") || StartsWithNoCase(at, end, "<OFX")) return BankFormatOfx;
    if (StartsWithNoCase(at, end, "!Type:") || StartsWithNoCase(at, end, "!Account") ||
        StartsWithNoCase(at, end, "!Option:") || StartsWithNoCase(at, end, "!Clear:")) {
        return BankFormatQif;
    }
    // Bounds the searches below to 4096 bytes, however large the file is.
    const unsigned char* head = at + 4096 < end ? at + 4096 : end;
    // Markup that holds an OFX element near its start (an XML declaration, a comment or
    // another element before it).
    if (at < end && *at == '<' && ContainsNoCase(at, head, "<OFX")) return BankFormatOfx;
    // A table: a line of at least two fields.
    const unsigned char* lineEnd = at;
    while (lineEnd < head && *lineEnd != '\n') ++lineEnd;
    // One separator is enough, so a first line of prose with a comma also passes as CSV. That is
    // why this test comes after those for the other formats.
    for (const unsigned char* c = at; c < lineEnd; ++c) {
        if (*c == ',' || *c == ';' || *c == '\t') return BankFormatCsv;
    }
    return BankFormatAuto;
}

bool ReadBankFile(const unsigned char* bytes, std::size_t size, const BankReadOptions& options,
                  BankReadResult& result) {
    // Comes first because the caller may pass a result used before, and the early returns below
    // must not leave old entries in it.
    result.Reset();
    if (size > kBankFileSizeLimit) {
        result.status = BankReadTooLarge;
        snprintf(result.message, sizeof result.message, "the file is larger than %zu MiB", kBankFileSizeLimit >> 20);
        return false;
    }
    // A format named by the caller is taken without looking at the content.
    const BankFormat format = options.format == BankFormatAuto ? SniffBankFormat(bytes, size) : options.format;
    result.format = format;
    if (format == BankFormatAuto) {
        return Fail(result, BankReadUnknownFormat, "%s", "the file is not OFX, QFX, QIF or CSV");
    }
    // The readers get the text behind the mark, so their offsets count from there; the mark holds
    // no line end, and line numbers are unaffected.
    const std::size_t skip = ByteOrderMark(bytes, size);
    const char* text = reinterpret_cast<const char*>(bytes + skip);
    BankReading reading(result, options);
    if (format == BankFormatOfx) ReadOfx(text, size - skip, reading);
    else if (format == BankFormatQif) ReadQif(text, size - skip, reading);
    else ReadCsv(text, size - skip, reading);
    // A reader has no return value and signals failure through the status. Entries it added before
    // failing are cleared, so a false result carries no partial list.
    if (result.status != BankReadOk) {
        result.entries.Clear();
        return false;
    }
    return ChooseStatement(result, options);
}
