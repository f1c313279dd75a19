// OFX 2.1.1: an XML document in UTF-8 with the OFX processing instruction, one bank
// statement (STMTRS) of a checking account holding every entry as an STMTTRN, and the
// ledger balance after the last entry. Dates are the date-only form YYYYMMDD. The
// account file knows no bank, currency or time of export: the bank id is nine zeros, the
// account id the account's name (its first 22 characters), the currency USD, and the
// server time the date of the latest entry, so that the same file always exports alike.
#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>

#include "exchange/ansi_text.h"
#include "exchange/export_entries.h"
#include "exchange/record_rules.h"

namespace {

constexpr std::size_t kNameLimit = 32;       // NAME holds at most 32 characters
constexpr std::size_t kAccountIdLimit = 22;  // ACCTID at most 22

// Element content: &, < and > as entities; control characters that XML 1.0 does not
// allow at all (a damaged text may hold them) as the replacement character.
void XmlText(OutputSink& out, const char* ansi, std::size_t length) {
    char utf8[kUtf8TextSize];
    const std::size_t size = AnsiToUtf8(ansi, length, utf8, sizeof utf8);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '&') out.Append("&amp;");
        else if (c == '<') out.Append("&lt;");
        else if (c == '>') out.Append("&gt;");
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') out.Append("\xEF\xBF\xBD");
        else out.AppendChar(static_cast<char>(c));
    }
}

void Element(OutputSink& out, const char* indent, const char* name, const char* ansi, std::size_t length) {
    out.Append(indent);
    out.AppendChar('<');
    out.Append(name);
    out.AppendChar('>');
    XmlText(out, ansi, length);
    out.Append("</");
    out.Append(name);
    out.Append(">\r\n");
}

// An element of a value the export made itself (no text of the file): nothing to escape.
void Value(OutputSink& out, const char* indent, const char* name, const char* value) {
    out.Append(indent);
    out.AppendChar('<');
    out.Append(name);
    out.AppendChar('>');
    out.Append(value);
    out.Append("</");
    out.Append(name);
    out.Append(">\r\n");
}

// 64-bit FNV-1a, over the fields that make an entry what it is.
struct ContentHash {
    std::uint64_t value = 14695981039346656037ull;
    void Add(const char* text) {
        for (const char* at = text;; ++at) {
            value = (value ^ static_cast<unsigned char>(*at)) * 1099511628211ull;
            if (*at == 0) break;
        }
    }
};

// How often each content has been seen so far: entries alike in every field are told
// apart by their order among themselves, and by nothing else, so that a new or changed
// entry leaves the ids of all others as they were.
class OccurrenceTable {
public:
    bool Reserve(std::uint64_t entries) {
        capacity_ = 16;
        while (capacity_ < entries * 2) capacity_ *= 2;
        slots_.reset(new (std::nothrow) Slot[capacity_]());
        return slots_ != nullptr;
    }
    std::uint32_t Next(std::uint64_t hash) {
        for (std::size_t at = static_cast<std::size_t>(hash) & (capacity_ - 1);; at = (at + 1) & (capacity_ - 1)) {
            Slot& slot = slots_[at];
            if (slot.count == 0) slot.hash = hash;
            if (slot.hash == hash) return ++slot.count;
        }
    }

private:
    struct Slot {
        std::uint64_t hash;
        std::uint32_t count;
    };
    std::unique_ptr<Slot[]> slots_;
    std::size_t capacity_ = 0;
};

// The transaction id: the content's hash and its occurrence. The R mark is not content:
// reconciling an entry does not make it another transaction.
void FitId(const ExportEntry& entry, OccurrenceTable& seen, char* out, std::size_t size) {
    ContentHash hash;
    hash.Add(entry.date);
    hash.Add(entry.number);
    hash.Add(entry.description);
    hash.Add(entry.payment);
    hash.Add(entry.deposit);
    // Sixteen hex digits of the hash, a dash and the occurrence, by hand: one per entry.
    static constexpr char kHex[] = "0123456789ABCDEF";
    char text[40];
    for (int i = 0; i < 16; ++i) text[i] = kHex[(hash.value >> (60 - 4 * i)) & 0xF];
    text[16] = '-';
    std::uint32_t occurrence = seen.Next(hash.value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + occurrence % 10);
        occurrence /= 10;
    } while (occurrence > 0);
    int at = 17;
    while (count > 0) text[at++] = digits[--count];
    text[at] = 0;
    if (size == 0) return;
    const std::size_t length = static_cast<std::size_t>(at) < size ? static_cast<std::size_t>(at) : size - 1;
    std::memcpy(out, text, length);
    out[length] = 0;
}

const char* TransactionType(const ExportEntry& entry) {
    if (entry.signedAmount > 0.0) return "CREDIT";
    if (entry.signedAmount < 0.0) return entry.record->Number() != 0 ? "CHECK" : "DEBIT";
    return "OTHER";
}

void Transaction(OutputSink& out, const ExportEntry& entry, OccurrenceTable& seen) {
    const char* in = "            ";
    char id[40];
    FitId(entry, seen, id, sizeof id);
    out.Append("          <STMTTRN>\r\n");
    Value(out, in, "TRNTYPE", TransactionType(entry));
    Value(out, in, "DTPOSTED", entry.date);
    Value(out, in, "TRNAMT", entry.amount);
    Value(out, in, "FITID", id);
    if (entry.number[0]) Element(out, in, "CHECKNUM", entry.number, sizeof entry.number);
    const std::size_t length = entry.descriptionLength;
    if (length > 0) Element(out, in, "NAME", entry.description, length < kNameLimit ? length : kNameLimit);
    // A description too long for NAME goes whole into MEMO as well.
    if (length > kNameLimit) Element(out, in, "MEMO", entry.description, length);
    out.Append("          </STMTTRN>\r\n");
}

// The first and last day of the entries; the statement date when there are none.
void DateRange(const ACCOUNTDATA& header, const TransactionList& list, char (&first)[9], char (&last)[9]) {
    first[0] = last[0] = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        if (IsBlankRecord(record)) continue;
        char date[9];
        record.GetDateText(date, sizeof date);
        if (!first[0] || std::strcmp(date, first) < 0) std::memcpy(first, date, sizeof date);
        if (std::strcmp(date, last) > 0) std::memcpy(last, date, sizeof date);
    }
    if (first[0]) return;
    char statement[ACCOUNTDATA::kStatementDateSize];
    std::memcpy(statement, header.bytes + ACCOUNTDATA::kStatementDateOffset, sizeof statement);
    std::uint16_t year = 0;
    std::uint16_t day = 0;
    const char* date = IsStoredDay(statement, year, day) ? statement : "19800101";
    snprintf(first, sizeof first, "%s", date);
    snprintf(last, sizeof last, "%s", date);
}

void Head(OutputSink& out, const ACCOUNTDATA& header, const char* first, const char* last) {
    out.Printf("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
               "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\r\n"
               "<OFX>\r\n  <SIGNONMSGSRSV1>\r\n    <SONRS>\r\n"
               "      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\r\n"
               "      <DTSERVER>%s</DTSERVER>\r\n      <LANGUAGE>ENG</LANGUAGE>\r\n    </SONRS>\r\n"
               "  </SIGNONMSGSRSV1>\r\n  <BANKMSGSRSV1>\r\n    <STMTTRNRS>\r\n      <TRNUID>0</TRNUID>\r\n"
               "      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\r\n"
               "      <STMTRS>\r\n        <CURDEF>USD</CURDEF>\r\n        <BANKACCTFROM>\r\n"
               "          <BANKID>000000000</BANKID>\r\n",
               last);
    char name[ACCOUNTDATA::kAccountNameSize];
    const std::size_t length = (header.AccountName(name, sizeof name), std::strlen(name));
    Element(out, "          ", "ACCTID", name, length < kAccountIdLimit ? length : kAccountIdLimit);
    out.Printf("          <ACCTTYPE>CHECKING</ACCTTYPE>\r\n        </BANKACCTFROM>\r\n"
               "        <BANKTRANLIST>\r\n          <DTSTART>%s</DTSTART>\r\n          <DTEND>%s</DTEND>\r\n",
               first, last);
}

}  // namespace

bool WriteOfx(const ACCOUNTDATA& header, const TransactionList& list, double endingBalance, OutputSink& out) {
    std::uint64_t entries = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) ++entries;
    OccurrenceTable seen;
    if (!seen.Reserve(entries)) return false;
    char first[9];
    char last[9];
    DateRange(header, list, first, last);
    Head(out, header, first, last);
    std::uint64_t index = 0;
    ExportEntry entry;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        if (IsBlankRecord(*node->record)) continue;
        MakeExportEntry(*node, index, entry);
        Transaction(out, entry, seen);
    }
    char balance[kMoneyTextSize];
    MoneyText(endingBalance, balance, sizeof balance);
    out.Printf("        </BANKTRANLIST>\r\n        <LEDGERBAL>\r\n          <BALAMT>%s</BALAMT>\r\n"
               "          <DTASOF>%s</DTASOF>\r\n        </LEDGERBAL>\r\n      </STMTRS>\r\n    </STMTTRNRS>\r\n"
               "  </BANKMSGSRSV1>\r\n</OFX>\r\n",
               balance, last);
    return true;
}
