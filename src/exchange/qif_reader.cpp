// QIF: sections begun by "!Type:..." (Bank, CCard, Cash, Oth A, Oth L hold entries) and
// "!Account" blocks naming the account whose section follows, records of one field a
// line (its letter, then its text) ended by "^". Dates come in the forms programs write;
// the order of day and month is taken from the file's own dates where any part is above
// 12, else from the caller's order. Splits (S, E, $) are parts of the transaction's own
// amount, which T holds.
#include <cstdio>
#include <cstring>
#include <new>

#include "exchange/ansi_text.h"
#include "exchange/bank_reading.h"

namespace {

constexpr std::size_t kFieldSize = 512;

// Run reads the lines of SectionEntries and SectionAccount; the other values make it skip lines up
// to the next header.
enum Section : int { SectionNone, SectionEntries, SectionAccount, SectionInvestment, SectionList, SectionUnknown };

// One transaction as text, gathered until "^" because its fields come in any order and can be
// judged only together. any tells that a field has been seen; hasDate and hasAmount keep a missing
// field apart from an empty one.
struct Record {
    std::uint32_t line = 0;
    bool any = false;
    bool hasDate = false;
    bool hasAmount = false;
    char date[kFieldSize];
    char amount[kFieldSize];
    char number[kFieldSize];
    char payee[kFieldSize];
    char memo[kFieldSize];
    char category[kFieldSize];
    char cleared = 0;
};

bool StartsNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++prefix, ++text) {
        // The test for 0 has to come first: 0 | 0x20 is a space, so the text "Oth" would otherwise
        // match the space in "Oth A" and the loop would read past its end. Setting bit 0x20 folds
        // the case of ASCII letters: 'B' (0x42) and 'b' (0x62) both give 0x62.
        if (*text == 0 || (*text | 0x20) != (*prefix | 0x20)) return false;
    }
    return true;
}

bool EqualNoCase(const char* a, const char* b) { return std::strlen(a) == std::strlen(b) && StartsNoCase(a, b); }

// The lines of the file, each without its line end, cut to the field buffer.
class Lines {
public:
    Lines(const char* text, std::size_t size) : text_(text), size_(size) {}
    // A line may end in LF, CR or CRLF, and CRLF counts once. Of a line of 600 bytes the first 511
    // come back; the rest is dropped, since at_ has already passed it. Numbers start at 1 and
    // count blank lines too. A last line without a line end is still returned.
    bool Next(char (&line)[kFieldSize], std::size_t& length, std::uint32_t& number) {
        if (at_ >= size_) return false;
        const std::size_t start = at_;
        while (at_ < size_ && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
        length = at_ - start < kFieldSize - 1 ? at_ - start : kFieldSize - 1;
        std::memcpy(line, text_ + start, length);
        line[length] = 0;
        if (at_ < size_ && text_[at_] == '\r') {
            ++at_;
            if (at_ < size_ && text_[at_] == '\n') ++at_;
        } else if (at_ < size_) {
            ++at_;
        }
        number = ++line_;
        return true;
    }

private:
    const char* text_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 0;
};

class QifReader {
public:
    QifReader(const char* text, std::size_t size, BankReading& reading)
        : text_(text), size_(size), reading_(reading) {}
    void Run();

private:
    BankDateOrder FindDateOrder();
    Section SectionOf(const char* header, std::uint32_t line);
    void Field(const char* line, std::size_t length);
    void Decode(const char* raw, std::size_t length, char (&out)[kFieldSize]);
    void FinishRecord();
    void FinishEntry(Record& r);

    const char* text_;
    std::size_t size_;
    BankReading& reading_;
    TextEncoding encoding_ = EncodingAnsi;
    BankDateOrder order_ = BankDateMonthDay;
    Section section_ = SectionNone;
    char kind_[16] = "Bank";
    char accountName_[kFieldSize] = {};   // UTF-8: the last !Account block's N
    char pendingAccount_[kFieldSize] = {};
    Record record_;
};

// Finds the section a header begins and, for an entry type, stores the type in kind_ for
// Statement. Entry types must match whole, list types only by their beginning, so "!Type:Category"
// is a list through "Cat". The header must come without trailing blanks, or the whole matches
// fail.
Section QifReader::SectionOf(const char* header, std::uint32_t line) {
    static const char* const kEntryTypes[] = {"Bank", "CCard", "Cash", "Oth A", "Oth L"};
    static const char* const kLists[] = {"Cat", "Class", "Memorized", "Security", "Prices", "Bill", "Invoice",
                                         "Template", "Budget", "Tax"};
    if (EqualNoCase(header, "!Account")) return SectionAccount;
    if (StartsNoCase(header, "!Option:") || StartsNoCase(header, "!Clear:")) return section_;
    if (!StartsNoCase(header, "!Type:")) {
        char quoted[64];
        QuoteText(header, quoted, sizeof quoted);
        reading_.Unreadable(line, kNoStatement, "unknown header \"%s\": the records under it are not read", quoted);
        return SectionUnknown;
    }
    const char* type = header + 6;
    for (const char* known : kEntryTypes) {
        if (EqualNoCase(type, known)) {
            snprintf(kind_, sizeof kind_, "%s", known);
            return SectionEntries;
        }
    }
    if (StartsNoCase(type, "Invst")) {
        reading_.Unreadable(line, kNoStatement, "an investment account (!Type:Invst) is not read: only bank, "
                                                "credit-card and cash accounts");
        return SectionInvestment;
    }
    for (const char* list : kLists) {
        if (StartsNoCase(type, list)) return SectionList;
    }
    char quoted[64];
    QuoteText(header, quoted, sizeof quoted);
    reading_.Unreadable(line, kNoStatement, "unknown section \"%s\": its records are not read", quoted);
    return SectionUnknown;
}

// The order of day and month, from the dates of the file where they tell it.
BankDateOrder QifReader::FindDateOrder() {
    Lines lines(text_, size_);
    char line[kFieldSize];
    std::size_t length;
    std::uint32_t number;
    // A date that fits one order gives that order a vote; one that fits both is counted in
    // eitherWay. With 25/12/2023 and 03/04/2023 the votes are 1 to 0 for day first, and the second
    // date follows the first.
    std::size_t votes[2] = {0, 0};
    std::size_t eitherWay = 0;
    bool entries = false;
    while (lines.Next(line, length, number)) {
        if (line[0] == '!') entries = StartsNoCase(line, "!Type:") && !StartsNoCase(line, "!Type:Invst");
        else if (entries && line[0] == 'D') {
            DateParts parts;
            if (SplitDate(line + 1, parts)) {
                const int order = DateOrderOf(parts);
                if (order >= 0) ++votes[order];
                eitherWay += ReadsBothWays(parts);
            }
        }
    }
    // The order counts as assumed when the votes tie and some date depends on it: no votes but a
    // date that reads both ways, or 2 votes against 2. Without such dates the flag is false.
    reading_.Result().dateOrderAssumed =
        votes[BankDateDayMonth] == votes[BankDateMonthDay] && (eitherWay > 0 || votes[BankDateDayMonth] > 0);
    if (votes[BankDateDayMonth] > votes[BankDateMonthDay]) return BankDateDayMonth;
    if (votes[BankDateMonthDay] > votes[BankDateDayMonth]) return BankDateMonthDay;
    return reading_.Options().dateOrder;
}

void QifReader::Decode(const char* raw, std::size_t length, char (&out)[kFieldSize]) {
    std::uint64_t replaced = 0;
    DecodeText(raw, length, encoding_, false, out, 0, sizeof out, replaced);
    TrimText(out);
    reading_.AddReplaced(replaced);
}

// Needs a length of at least 1, as the letter is taken off it; Run skips empty lines before
// calling.
void QifReader::Field(const char* line, std::size_t length) {
    Record& r = record_;
    if (!r.any) {
        // Clears what the former record left, so a field missing here is empty and not the earlier
        // one's. This also sets line back to 0, which is why Run stores the number after the call.
        r = Record{};
        r.any = true;
    }
    const char* value = line + 1;
    const std::size_t valueLength = length - 1;
    switch (line[0]) {
    case 'D':
        Decode(value, valueLength, r.date);
        r.hasDate = true;
        break;
    case 'T':
    case 'U':
        // U is the same amount in newer files; T is the one to trust where both stand.
        if (line[0] == 'T' || !r.hasAmount) Decode(value, valueLength, r.amount);
        // Set for U as well, so a U after a T is ignored while a T after a U replaces it.
        r.hasAmount = true;
        break;
    case 'N': Decode(value, valueLength, r.number); break;
    case 'P': Decode(value, valueLength, r.payee); break;
    case 'M': Decode(value, valueLength, r.memo); break;
    case 'L': Decode(value, valueLength, r.category); break;
    case 'C': r.cleared = valueLength > 0 ? value[0] : 0; break;
    default: break;   // addresses, splits, anything else: not part of an entry
    }
}

void QifReader::FinishRecord() {
    Record& r = record_;
    if (!r.any) return;
    // Cleared before FinishEntry, which returns early on a refused record; the next field then
    // starts a fresh one.
    r.any = false;
    if (section_ == SectionEntries) FinishEntry(r);
}

// Checks the statement, then the amount, then the date, and returns at the first failure, so a
// record with neither amount nor date is reported once. AddEntry is reached only when all three
// have passed.
void QifReader::FinishEntry(Record& r) {
    const std::uint32_t statement = reading_.Statement(accountName_, kind_);
    if (statement == kNoStatement) {
        reading_.Unreadable(r.line, kNoStatement, "the file holds more than %zu accounts: this one is not read",
                            kStatementLimit);
        return;
    }
    std::int64_t cents = 0;
    const AmountStatus amount = r.hasAmount ? ParseAmount(r.amount, DecimalEither, kIncomingAmountLimitCents, cents)
                                            : AmountEmpty;
    if (!r.hasAmount) return reading_.Unreadable(r.line, statement, "the transaction has no amount (T)");
    if (amount == AmountEmpty) return reading_.Unreadable(r.line, statement, "the amount (T) is empty");
    if (reading_.RefusesAmount(r.line, statement, amount, r.amount)) return;
    IncomingEntry entry{};
    entry.line = r.line;
    entry.statement = statement;
    DateParts parts;
    if (!r.hasDate) return reading_.Unreadable(r.line, statement, "the transaction has no date (D)");
    const DateStatus date = SplitDate(r.date, parts) ? SetEntryDate(parts, order_, entry) : DateNotADate;
    if (reading_.RefusesDate(r.line, statement, date, r.date)) return;
    BankStatement& account = reading_.Result().statements[statement];
    // The opening balance as QIF writes it: the account's first record, payee "Opening
    // Balance", the account itself in brackets as its category.
    if (account.entries == 0 && !account.hasOpeningBalance && EqualNoCase(r.payee, "Opening Balance") &&
        r.category[0] == '[') {
        // The amount becomes the statement's opening balance and is not added as an entry. A
        // second record of this kind goes on as an ordinary entry.
        account.hasOpeningBalance = true;
        account.openingBalanceCents = cents;
        std::memcpy(account.openingBalanceDate, entry.date, sizeof entry.date);
        return;
    }
    // The sign picks the side: -12.50 is -1250 cents and becomes a payment of 1250, 12.50 a
    // deposit of 1250. Zero goes to the deposit side.
    if (cents < 0) entry.paymentCents = -cents;
    else entry.depositCents = cents;
    // Other marks, such as *, leave the entry uncleared.
    entry.cleared = r.cleared == 'X' || r.cleared == 'x' || r.cleared == 'R' || r.cleared == 'r';
    char word[kFieldSize];
    // word is filled from the N field here and used by MakeDescription, so this call comes first.
    TakeCheckNumber(r.number, entry.number, word, sizeof word);
    MakeDescription(word, r.payee, r.memo, entry.description);
    reading_.AddEntry(entry);
}

void QifReader::Run() {
    encoding_ = IsUtf8(reinterpret_cast<const unsigned char*>(text_), size_) ? EncodingUtf8 : EncodingAnsi;
    // A pass of its own over the whole text, since the first entry can be dated only once the
    // later dates have been counted.
    order_ = FindDateOrder();
    Lines lines(text_, size_);
    char line[kFieldSize];
    std::size_t length;
    std::uint32_t number;
    // A file that begins without a header is taken as a bank account's entries.
    section_ = SectionEntries;
    while (lines.Next(line, length, number) && !reading_.Stopped()) {
        if (line[0] == '!') {
            // Must run before section_ changes: a record without its "^" is then still judged
            // under the section it stood in.
            FinishRecord();
            char header[kFieldSize];
            snprintf(header, sizeof header, "%s", line);
            TrimText(header);
            section_ = SectionOf(header, number);
            continue;
        }
        if (line[0] == '^') {
            if (section_ == SectionAccount && record_.any) {
                // The account's name, kept in UTF-8 as every account id.
                AnsiToUtf8(pendingAccount_, std::strlen(pendingAccount_), accountName_, sizeof accountName_);
                // Emptied so that a next account record without an N does not take over this name.
                // Several records in one block replace each other, and the last name stands.
                pendingAccount_[0] = 0;
                record_.any = false;
                continue;
            }
            FinishRecord();
            continue;
        }
        if (length == 0 || line[0] == ' ' || line[0] == '\t') {
            bool blank = true;
            for (std::size_t i = 0; i < length; ++i) blank = blank && (line[i] == ' ' || line[i] == '\t');
            if (blank) continue;
        }
        if (section_ == SectionAccount) {
            record_.any = true;
            if (line[0] == 'N') {
                char name[kFieldSize];
                Decode(line + 1, length - 1, name);
                snprintf(pendingAccount_, sizeof pendingAccount_, "%s", name);
            }
            continue;
        }
        if (section_ != SectionEntries) continue;
        const bool first = !record_.any;
        Field(line, length);
        if (first) record_.line = number;
    }
    // A last record without its "^" is still a record.
    FinishRecord();
}

}  // namespace

void ReadQif(const char* text, std::size_t size, BankReading& reading) { RunReader<QifReader>(text, size, reading); }
