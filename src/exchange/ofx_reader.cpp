// OFX and QFX: version 1 (SGML after an "OFXHEADER:100" block, leaf elements without end
// tags) and version 2 (XML), read by one scanner that takes an element followed by text
// as a leaf and any other as an aggregate closed by its end tag, so that both forms, and
// the many files that mix them, read alike. Bank (STMTRS) and credit-card (CCSTMTRS)
// statements give entries; every other element (sign-on, bank extensions such as
// INTU.BID, investment statements) is stepped over.
#include <cstdio>
#include <cstring>
#include <new>

#include "exchange/ansi_text.h"
#include "exchange/bank_reading.h"

namespace {

constexpr std::size_t kNameSize = 40;
constexpr std::size_t kValueSize = 512;
constexpr std::size_t kDepthLimit = 64;

// The texts of the STMTTRN being read, kept until its end tag: its elements may come in any order,
// and FinishTransaction judges them together. hasDate and hasAmount tell a missing element from an
// empty one.
struct Transaction {
    bool open = false;
    std::uint32_t line = 0;
    bool hasDate = false;
    bool hasAmount = false;
    char date[kValueSize];
    char amount[kValueSize];
    char type[kNameSize];
    char fitId[kValueSize];
    char checkNumber[kValueSize];
    char name[kValueSize];
    char memo[kValueSize];
};

// What is known so far of the statement being read. index stays kNoStatement until it is needed,
// because the account id and kind it is registered with are read only after the statement has
// opened.
struct StatementState {
    bool open = false;
    std::uint32_t line = 0;
    char kind[16] = {};
    char accountId[kAccountIdSize] = {};
    std::uint32_t index = kNoStatement;
    bool hasLedger = false;
    std::int64_t ledgerCents = 0;
    std::int64_t sumCents = 0;     // every amount read in it, the entries that could not be read too
};

// Run cuts the text at each '<' and hands what it finds to Leaf, Open or Close. stack_ holds the
// names of the open aggregates, outermost first, and lets Leaf tell apart elements of one name in
// different places. Values gather in transaction_ and statement_, and the end of their aggregate
// passes them on to reading_. A transaction has to finish before its statement, since its amount
// enters the statement's sum; Close sees to that by ending the innermost element first.
class OfxScanner {
public:
    OfxScanner(const char* text, std::size_t size, BankReading& reading)
        : text_(text), size_(size), reading_(reading), lines_(text, size) {}
    void Run();

private:
    void ReadHeader();
    std::size_t SkipMarkup(std::size_t at);
    std::size_t TagName(std::size_t at, char (&name)[kNameSize], bool& selfClosing);
    void Open(const char* name, std::size_t at);
    void Close(const char* name);
    void End(const char* name);
    void Leaf(const char* name, const char* raw, std::size_t length, std::size_t at);
    bool Inside(const char* name) const;
    const char* Parent() const { return depth_ > 0 ? stack_[depth_ - 1] : ""; }
    void Decode(const char* raw, std::size_t length, char (&out)[kValueSize]);
    void FinishTransaction();
    void FinishStatement();
    std::uint32_t StatementIndex();

    const char* text_;
    std::size_t size_;
    BankReading& reading_;
    LineCounter lines_;
    TextEncoding encoding_ = EncodingAnsi;
    std::size_t body_ = 0;
    char stack_[kDepthLimit][kNameSize] = {};
    // Set by Open at the depth limit; it ends the loop in Run, after which the elements still open
    // are closed as usual.
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    Transaction transaction_;
    StatementState statement_;
    bool inLedger_ = false;
};

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Elements that hold a value, never other elements: in SGML one of them without text is
// an empty value, not an aggregate whose end tag is to come.
bool IsLeafElement(const char* name) {
    // Taken for an aggregate, an empty leaf would stay on the stack: after an empty DTASOF without
    // end tag, BALAMT would have DTASOF as its parent instead of LEDGERBAL, and the ledger balance
    // would be missed.
    static const char* const kLeaves[] = {"TRNTYPE", "DTPOSTED", "DTUSER", "DTAVAIL", "TRNAMT", "FITID", "CHECKNUM",
                                          "NAME", "MEMO", "REFNUM", "SIC", "PAYEEID", "ACCTID", "BANKID", "ACCTTYPE",
                                          "BALAMT", "DTASOF", "CODE", "SEVERITY", "DTSERVER", "LANGUAGE", "TRNUID",
                                          "CURDEF", "DTSTART", "DTEND", "SRVRTID", "CORRECTFITID", "MESSAGE"};
    for (const char* leaf : kLeaves) {
        if (std::strcmp(leaf, name) == 0) return true;
    }
    return false;
}

// Both texts must have length readable characters. Setting bit 0x20 makes capital and small
// letters equal; '<', '/' and '>' have that bit already and compare as they are.
bool SameTextNoCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    }
    return true;
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == ':';
}

// A header field's value: the text after "KEY:" up to the line's end, in upper case.
void HeaderValue(const char* at, const char* end, char* out, std::size_t size) {
    // Blanks and double quotes are dropped, so "CHARSET: 1252" gives "1252". A value too long for
    // out is cut, with room kept for the end zero.
    std::size_t used = 0;
    while (at < end && *at != '\r' && *at != '\n' && used + 1 < size) {
        char c = *at++;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != ' ' && c != '"') out[used++] = c;
    }
    out[used] = 0;
}

const char* Find(const char* from, const char* end, const char* what) {
    const std::size_t n = std::strlen(what);
    for (const char* at = from; at + n <= end; ++at) {
        if (std::memcmp(at, what, n) == 0) return at;
    }
    return nullptr;
}

// Sets body_ to the first '<' and chooses encoding_ for every later Decode. The sources are asked
// in order, the header keys, the XML declaration and then the bytes, and decided keeps a later one
// from overruling an earlier one.
void OfxScanner::ReadHeader() {
    const char* end = text_ + size_;
    const char* first = text_;
    while (first < end && (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n')) ++first;
    const char* body = first;
    while (body < end && *body != '<') ++body;
    body_ = static_cast<std::size_t>(body - text_);
    bool decided = false;
    // Version 1: "KEY:VALUE" lines before the first element.
    char charset[32] = {};
    char encoding[32] = {};
    for (const char* line = first; line < body;) {
        const std::size_t left = static_cast<std::size_t>(body - line);
        // A key counts only at the start of a line and in capitals. If it comes twice, the last
        // one holds.
        if (left >= 8 && std::memcmp(line, "CHARSET:", 8) == 0) HeaderValue(line + 8, body, charset, sizeof charset);
        if (left >= 9 && std::memcmp(line, "ENCODING:", 9) == 0) HeaderValue(line + 9, body, encoding, sizeof encoding);
        while (line < body && *line != '\n') ++line;
        ++line;
    }
    // UTF-8 is tested first and so wins when the two keys disagree. The pair ENCODING:USASCII and
    // CHARSET:1252 fails here and is caught by the next test, which picks the ANSI reading.
    if (Equal(encoding, "UTF-8") || Equal(charset, "UTF-8") || Equal(charset, "65001")) {
        encoding_ = EncodingUtf8;
        decided = true;
    } else if (Equal(charset, "1252") || Equal(charset, "ISO-8859-1") || Equal(charset, "8859-1") ||
               Equal(charset, "CP1252") || Equal(charset, "WINDOWS-1252")) {
        encoding_ = EncodingAnsi;
        decided = true;
    }
    // Version 2: the XML declaration names the encoding, UTF-8 unless it says another.
    const char* head = end - body > 512 ? body + 512 : end;
    if (!decided && body + 5 <= end && std::strncmp(body, "<?xml", 5) == 0) {
        const char* close = Find(body, head, "?>");
        const char* named = close ? Find(body, close, "encoding=") : nullptr;
        char value[32] = {};
        if (named) HeaderValue(named + 10, close, value, sizeof value);
        for (char* c = value; *c; ++c) {
            if (*c == '\'' || *c == '?') *c = 0;
        }
        encoding_ = (Equal(value, "WINDOWS-1252") || Equal(value, "ISO-8859-1") || Equal(value, "CP1252"))
                        ? EncodingAnsi
                        : EncodingUtf8;
        decided = true;
    }
    // Neither says (CHARSET:NONE, no header at all): the bytes themselves.
    if (!decided) {
        // Plain ASCII passes as UTF-8 as well, which makes no difference, as both encodings read
        // those bytes alike.
        encoding_ = IsUtf8(reinterpret_cast<const unsigned char*>(text_), size_) ? EncodingUtf8 : EncodingAnsi;
    }
}

// Past a comment, a processing instruction or a declaration at text_[at] ('<').
std::size_t OfxScanner::SkipMarkup(std::size_t at) {
    const char* end = text_ + size_;
    const char* from = text_ + at;
    const char* stop = nullptr;
    // A comment may hold '>' and whole tags, so only "-->" ends it. One that is never ended takes
    // the rest of the text with it.
    if (size_ - at >= 4 && std::strncmp(from, "<!--", 4) == 0) {
        stop = Find(from + 4, end, "-->");
        return stop ? static_cast<std::size_t>(stop - text_) + 3 : size_;
    }
    if (size_ - at >= 2 && from[1] == '?') {
        stop = Find(from + 2, end, "?>");
        return stop ? static_cast<std::size_t>(stop - text_) + 2 : size_;
    }
    stop = static_cast<const char*>(std::memchr(from, '>', size_ - at));
    return stop ? static_cast<std::size_t>(stop - text_) + 1 : size_;
}

// The element name at text_[at] (just after '<' or "</"), in upper case and cut to
// its buffer; returns the position after the tag's '>'.
std::size_t OfxScanner::TagName(std::size_t at, char (&name)[kNameSize], bool& selfClosing) {
    std::size_t used = 0;
    while (at < size_ && IsNameChar(text_[at])) {
        char c = text_[at++];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (used + 1 < sizeof name) name[used++] = c;
    }
    name[used] = 0;
    selfClosing = false;
    // Attributes are stepped over. selfClosing is overwritten at each character, so it ends true
    // only when '/' stands last before the '>'. A '<' breaks off an unfinished tag and is left in
    // place, so that the next tag is still found.
    while (at < size_ && text_[at] != '>' && text_[at] != '<') {
        selfClosing = text_[at] == '/';
        ++at;
    }
    return at < size_ && text_[at] == '>' ? at + 1 : at;
}

// A text that breaks off in the middle still gives its last transaction and statement: whatever is
// open when the loop ends, for whatever reason, is closed as if its end tags had come.
void OfxScanner::Run() {
    ReadHeader();
    std::size_t at = body_;
    while (at < size_ && !reading_.Stopped() && !tooDeep_) {
        const char* next = static_cast<const char*>(std::memchr(text_ + at, '<', size_ - at));
        if (!next) break;
        at = static_cast<std::size_t>(next - text_);
        if (at + 1 < size_ && (text_[at + 1] == '!' || text_[at + 1] == '?')) {
            at = SkipMarkup(at);
            continue;
        }
        const std::size_t tagAt = at;
        char name[kNameSize];
        bool selfClosing;
        if (at + 1 < size_ && text_[at + 1] == '/') {
            at = TagName(at + 2, name, selfClosing);
            if (name[0]) Close(name);
            continue;
        }
        at = TagName(at + 1, name, selfClosing);
        // No name follows the '<', so this is no element. TagName has already moved beyond the
        // '<', so the loop still advances.
        if (!name[0]) continue;
        if (selfClosing) {
            // No end tag will follow, so "<MEMO/>" is an empty value and must not go onto the
            // stack.
            Leaf(name, "", 0, tagAt);
            continue;
        }
        // The text up to the next tag: a leaf's value, or the blanks inside an aggregate.
        const char* stop = static_cast<const char*>(std::memchr(text_ + at, '<', size_ - at));
        const std::size_t valueEnd = stop ? static_cast<std::size_t>(stop - text_) : size_;
        bool blank = true;
        for (std::size_t i = at; i < valueEnd && blank; ++i) {
            const char c = text_[i];
            blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        }
        // "</NAME>" right behind: a leaf of XML (perhaps empty).
        char closing[kNameSize + 3];
        // The buffer just fits the longest name: "</", 39 characters, '>' and the end zero make
        // 43.
        snprintf(closing, sizeof closing, "</%s>", name);
        const std::size_t closingLength = std::strlen(closing);
        const bool closed = valueEnd + closingLength <= size_ &&
                            SameTextNoCase(text_ + valueEnd, closing, closingLength);
        // "<TRNAMT>-12.50" followed by "<FITID>" is a leaf because its text is not blank, and
        // reading goes on at "<FITID>". "<TRNAMT>-12.50</TRNAMT>" is one too, but its end tag is
        // stepped over here and never reaches Close. "<STMTTRN>" with only a line end before
        // "<TRNTYPE>" meets none of the three conditions and opens an aggregate.
        if (!blank || closed || IsLeafElement(name)) {
            Leaf(name, text_ + at, valueEnd - at, tagAt);
            at = closed ? valueEnd + closingLength : valueEnd;
        } else {
            Open(name, tagAt);
        }
    }
    while (depth_ > 0) Close(stack_[depth_ - 1]);
    if (transaction_.open) FinishTransaction();
    if (statement_.open) FinishStatement();
}

bool OfxScanner::Inside(const char* name) const {
    for (std::size_t i = 0; i < depth_; ++i) {
        if (Equal(stack_[i], name)) return true;
    }
    return false;
}

void OfxScanner::Open(const char* name, std::size_t at) {
    // Tested before any state changes, as the name is pushed at the end of this method and stack_
    // has no place for another.
    if (depth_ == kDepthLimit) {
        tooDeep_ = true;
        reading_.Unreadable(lines_.LineAt(at), kNoStatement,
                            "elements nested more than %zu deep: the rest of the file is not read", kDepthLimit);
        return;
    }
    const bool statement = Equal(name, "STMTRS") || Equal(name, "CCSTMTRS");
    if (statement || Equal(name, "STMTTRN")) {
        // An element of the same kind still open lost its end tag: it ends here.
        if (Inside(name)) Close(name);
    }
    if (statement) {
        // A statement of the other kind can still be open, which the test by name above does not
        // find. It has to be finished before its state is overwritten.
        if (statement_.open) FinishStatement();
        statement_ = StatementState{};
        statement_.open = true;
        statement_.line = lines_.LineAt(at);
        snprintf(statement_.kind, sizeof statement_.kind, "%s", Equal(name, "STMTRS") ? "CHECKING" : "CREDITCARD");
    } else if (Equal(name, "INVSTMTRS")) {
        reading_.Unreadable(lines_.LineAt(at), kNoStatement,
                            "an investment statement (INVSTMTRS) is not read: only bank and credit-card statements");
    } else if (Equal(name, "STMTTRN") && statement_.open && !Inside("INVSTMTRS")) {
        // This also zeroes the text arrays, so an element that is missing reads as empty and not
        // as the previous transaction's value.
        transaction_ = Transaction{};
        transaction_.open = true;
        transaction_.line = lines_.LineAt(at);
    } else if (Equal(name, "STMTTRN") && !Inside("INVSTMTRS")) {
        reading_.Unreadable(lines_.LineAt(at), kNoStatement,
                            "a transaction outside a bank or credit-card statement (STMTRS, CCSTMTRS) is not read");
    } else if (Equal(name, "LEDGERBAL")) {
        inLedger_ = true;
    }
    snprintf(stack_[depth_++], kNameSize, "%s", name);
}

void OfxScanner::Close(const char* name) {
    // An end tag of no open element is stepped over; one of an outer element ends every
    // element opened inside it.
    if (!Inside(name)) return;
    // With STMTRS, BANKTRANLIST and STMTTRN open, "</STMTRS>" ends them from the inside out: the
    // transaction is finished and counted first, then the statement.
    while (depth_ > 0) {
        char ended[kNameSize];
        snprintf(ended, sizeof ended, "%s", stack_[--depth_]);
        End(ended);
        if (Equal(ended, name)) break;
    }
}

void OfxScanner::End(const char* name) {
    if (Equal(name, "STMTTRN") && transaction_.open) FinishTransaction();
    else if ((Equal(name, "STMTRS") || Equal(name, "CCSTMTRS")) && statement_.open) FinishStatement();
    else if (Equal(name, "LEDGERBAL")) inLedger_ = false;
}

void OfxScanner::Decode(const char* raw, std::size_t length, char (&out)[kValueSize]) {
    std::uint64_t replaced = 0;
    DecodeText(raw, length, encoding_, true, out, 0, sizeof out, replaced);
    TrimText(out);
    reading_.AddReplaced(replaced);
}

void OfxScanner::Leaf(const char* name, const char* raw, std::size_t length, std::size_t at) {
    // A UTF-8 character takes up to four bytes, so 2048 raw bytes can still fill a value's 512.
    // Text beyond that is not decoded.
    if (length > 4 * kValueSize) length = 4 * kValueSize;
    const char* parent = Parent();
    if (transaction_.open && Inside("STMTTRN")) {
        Transaction& t = transaction_;
        if (Equal(name, "DTPOSTED")) {
            Decode(raw, length, t.date);
            t.hasDate = true;
        } else if (Equal(name, "TRNAMT")) {
            Decode(raw, length, t.amount);
            t.hasAmount = true;
        } else if (Equal(name, "TRNTYPE")) {
            char type[kValueSize];
            Decode(raw, length, type);
            CopyCut(t.type, sizeof t.type, type);
        } else if (Equal(name, "FITID")) {
            Decode(raw, length, t.fitId);
        } else if (Equal(name, "CHECKNUM")) {
            Decode(raw, length, t.checkNumber);
        } else if (Equal(name, "NAME") || (Equal(name, "PAYEE") && Equal(parent, "STMTTRN"))) {
            // NAME of the transaction or of its PAYEE aggregate; a PAYEE with text of its own.
            Decode(raw, length, t.name);
        } else if (Equal(name, "MEMO")) {
            Decode(raw, length, t.memo);
        }
        // No leaf of a transaction reaches the statement's fields below, such as the ACCTID of the
        // other account in a transfer.
        return;
    }
    if (!statement_.open) return;
    if (Equal(name, "ACCTID") && (Equal(parent, "BANKACCTFROM") || Equal(parent, "CCACCTFROM"))) {
        char id[kValueSize];
        Decode(raw, length, id);
        AnsiToUtf8(id, std::strlen(id), statement_.accountId, sizeof statement_.accountId);
    } else if (Equal(name, "ACCTTYPE") && Equal(parent, "BANKACCTFROM")) {
        char type[kValueSize];
        Decode(raw, length, type);
        // Replaces the kind Open has set from the element's name, for example CHECKING by SAVINGS.
        CopyCut(statement_.kind, sizeof statement_.kind, type);
    } else if (Equal(name, "BALAMT") && inLedger_ && Equal(parent, "LEDGERBAL")) {
        // Being inside LEDGERBAL is required because other balances, such as AVAILBAL, have a
        // BALAMT too.
        char value[kValueSize];
        Decode(raw, length, value);
        std::int64_t cents = 0;
        if (ParseAmount(value, DecimalEither, 999999999999LL, cents) == AmountOk) {
            statement_.hasLedger = true;
            statement_.ledgerCents = cents;
        } else {
            char quoted[64];
            QuoteText(value, quoted, sizeof quoted);
            reading_.Unreadable(lines_.LineAt(at), StatementIndex(), "the ledger balance \"%s\" is not an amount",
                                quoted);
        }
    }
}

std::uint32_t OfxScanner::StatementIndex() {
    // Registers the statement at the first call, with the id and kind read by then; later calls
    // return the same index. After a refusal index is still kNoStatement, so the next call asks
    // again.
    if (statement_.index == kNoStatement) statement_.index = reading_.Statement(statement_.accountId, statement_.kind);
    return statement_.index;
}

void OfxScanner::FinishTransaction() {
    Transaction& t = transaction_;
    t.open = false;
    const std::uint32_t statement = StatementIndex();
    IncomingEntry entry{};
    entry.line = t.line;
    entry.statement = statement;
    std::int64_t cents = 0;
    const AmountStatus amount = t.hasAmount ? ParseAmount(t.amount, DecimalEither, kIncomingAmountLimitCents, cents)
                                            : AmountEmpty;
    // The sum is taken before any refusal below: an amount too large for an entry, or one whose
    // date is bad, has still moved the bank's balance. The second parse has a wider limit, as the
    // first gives no usable cents for a too large amount.
    if (amount == AmountOk || amount == AmountTooLarge) {
        std::int64_t counted = 0;
        if (ParseAmount(t.amount, DecimalEither, 999999999999LL, counted) == AmountOk) statement_.sumCents += counted;
    }
    if (statement == kNoStatement) {
        reading_.Unreadable(t.line, kNoStatement, "the file holds more than %zu accounts: this one is not read",
                            kStatementLimit);
        return;
    }
    // A missing amount has the status AmountEmpty as well, so this test must come before the next
    // for the message to be right.
    if (!t.hasAmount) return reading_.Unreadable(t.line, statement, "the transaction has no amount (TRNAMT)");
    if (amount == AmountEmpty) return reading_.Unreadable(t.line, statement, "the amount (TRNAMT) is empty");
    if (reading_.RefusesAmount(t.line, statement, amount, t.amount)) return;
    if (!t.hasDate) return reading_.Unreadable(t.line, statement, "the transaction has no date (DTPOSTED)");
    if (reading_.RefusesDate(t.line, statement, SetEntryDateFromOfx(t.date, entry), t.date)) return;
    // The entry holds positive amounts: -12.50 becomes paymentCents 1250. Zero goes to the deposit
    // side.
    if (cents < 0) entry.paymentCents = -cents;
    else entry.depositCents = cents;
    char word[64];
    TakeCheckNumber(t.checkNumber, entry.number, word, sizeof word);
    // Without payee and memo the transaction's type says most of what it was.
    MakeDescription(word, t.name, t.name[0] || t.memo[0] ? t.memo : t.type, entry.description);
    CopyCut(entry.sourceId, sizeof entry.sourceId, t.fitId);
    reading_.AddEntry(entry);
}

void OfxScanner::FinishStatement() {
    statement_.open = false;
    // Asked for even when no transaction came, so that an empty statement is registered too.
    // Beyond the account limit there is no statement to write a balance to.
    const std::uint32_t index = StatementIndex();
    if (index == kNoStatement) return;
    BankStatement& statement = reading_.Result().statements[index];
    if (statement_.hasLedger) {
        // The ledger balance is the balance after the statement's transactions.
        statement.hasOpeningBalance = true;
        // A ledger balance of 1,000.00 after a deposit of 250.00 and a payment of 50.00 gives
        // 100000 - 20000 = 80000 cents, an opening balance of 800.00.
        statement.openingBalanceCents = statement_.ledgerCents - statement_.sumCents;
    }
}

}  // namespace

void ReadOfx(const char* text, std::size_t size, BankReading& reading) { RunReader<OfxScanner>(text, size, reading); }
