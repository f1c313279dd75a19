// OFX in two forms. Version 1.0.2, the form most banks' downloads take: the
// "OFXHEADER:100" block, then SGML whose leaf elements have no end tags, texts in the
// account's own Windows-1252 (CHARSET:1252), which every OFX reader decodes. Version
// 2.1.1: XML with the OFX processing instruction, in plain ASCII, every other character
// written as a character reference, since some readers take a file without the version-1
// header block as ASCII. One bank statement (STMTRS) of a checking account holds every
// entry as an STMTTRN, with the ledger balance after the last entry. Dates are the
// date-only form YYYYMMDD. The account file knows no bank, currency or time of export:
// the bank id is nine zeros, the account id the account's name (its first 22
// characters), the currency USD, and the server time the date of the latest entry, so
// that the same file always exports alike.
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

// Element content: &, < and > as entities in both forms. In SGML the account's bytes go
// out as they are, except those 1252 leaves undefined and control characters (a damaged
// text may hold them), which become '?'. In XML every character beyond ASCII is a
// character reference, and a control character XML does not allow is the replacement
// character.
void ElementText(OutputSink& out, OfxForm form, const char* ansi, std::size_t length) {
    char utf8[kUtf8TextSize];
    const std::size_t size = form == OfxSgml ? 0 : AnsiToUtf8(ansi, length, utf8, sizeof utf8);
    const std::size_t count = form == OfxSgml ? strnlen(ansi, length) : size;
    const char* text = form == OfxSgml ? ansi : utf8;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '&') out.Append("&amp;");
        else if (c == '<') out.Append("&lt;");
        else if (c == '>') out.Append("&gt;");
        else if (form == OfxSgml) {
            const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
            out.AppendChar(c < 0x20 || c == 0x7F || undefined ? '?' : static_cast<char>(c));
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out.Append("&#65533;");
        } else if (c < 0x80) {
            out.AppendChar(static_cast<char>(c));
        } else {
            // One UTF-8 sequence as the reference to its code point.
            std::uint32_t code = c >= 0xE0 ? c & 0x0F : c & 0x1F;
            const std::size_t more = c >= 0xE0 ? 2 : 1;
            for (std::size_t k = 0; k < more && i + 1 < count; ++k) code = (code << 6) | (text[++i] & 0x3F);
            out.Printf("&#%u;", static_cast<unsigned>(code));
        }
    }
}

void OpenTag(OutputSink& out, const char* indent, const char* name) {
    out.Append(indent);
    out.AppendChar('<');
    out.Append(name);
    out.AppendChar('>');
}

// A leaf ends with its end tag in XML only.
void EndLeaf(OutputSink& out, OfxForm form, const char* name) {
    if (form == OfxXml) {
        out.Append("</");
        out.Append(name);
        out.AppendChar('>');
    }
    out.Append("\r\n");
}

void Element(OutputSink& out, OfxForm form, const char* indent, const char* name, const char* ansi, std::size_t length) {
    OpenTag(out, indent, name);
    ElementText(out, form, ansi, length);
    EndLeaf(out, form, name);
}

// An element of a value the export made itself (no text of the file): nothing to escape.
void Value(OutputSink& out, OfxForm form, const char* indent, const char* name, const char* value) {
    OpenTag(out, indent, name);
    out.Append(value);
    EndLeaf(out, form, name);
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

void Transaction(OutputSink& out, OfxForm form, const ExportEntry& entry, OccurrenceTable& seen) {
    const char* in = "            ";
    char id[40];
    FitId(entry, seen, id, sizeof id);
    out.Append("          <STMTTRN>\r\n");
    Value(out, form, in, "TRNTYPE", TransactionType(entry));
    Value(out, form, in, "DTPOSTED", entry.date);
    Value(out, form, in, "TRNAMT", entry.amount);
    Value(out, form, in, "FITID", id);
    if (entry.number[0]) Element(out, form, in, "CHECKNUM", entry.number, sizeof entry.number);
    const std::size_t length = entry.descriptionLength;
    if (length > 0) Element(out, form, in, "NAME", entry.description, length < kNameLimit ? length : kNameLimit);
    // A description too long for NAME goes whole into MEMO as well.
    if (length > kNameLimit) Element(out, form, in, "MEMO", entry.description, length);
    out.Append("          </STMTTRN>\r\n");
}

// The first and last day of the entries; the statement date when there are none.
void DateRange(const ACCOUNTDATA& header, const TransactionList& list, char (&first)[9], char (&last)[9]) {
    first[0] = last[0] = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        if (record.HoldsNoTransaction()) continue;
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

// The version 1 header block: plain text before the first element.
constexpr char kSgmlHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
    "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
constexpr char kXmlHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
    "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\r\n";

// The status aggregate of a successful response.
void Status(OutputSink& out, OfxForm form, const char* indent) {
    out.Append(indent);
    out.Append(form == OfxXml ? "<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\r\n"
                              : "<STATUS>\r\n");
    if (form == OfxXml) return;
    Value(out, form, "        ", "CODE", "0");
    Value(out, form, "        ", "SEVERITY", "INFO");
    out.Append(indent);
    out.Append("</STATUS>\r\n");
}

void Head(OutputSink& out, OfxForm form, const ACCOUNTDATA& header, const char* first, const char* last) {
    out.Append(form == OfxXml ? kXmlHeader : kSgmlHeader);
    out.Append("<OFX>\r\n  <SIGNONMSGSRSV1>\r\n    <SONRS>\r\n");
    Status(out, form, "      ");
    Value(out, form, "      ", "DTSERVER", last);
    Value(out, form, "      ", "LANGUAGE", "ENG");
    // The file's source, which readers that keep ids per institution ask for.
    out.Append("      <FI>\r\n");
    Value(out, form, "        ", "ORG", "Brassleaf");
    Value(out, form, "        ", "FID", "Brassleaf");
    out.Append("      </FI>\r\n    </SONRS>\r\n  </SIGNONMSGSRSV1>\r\n  <BANKMSGSRSV1>\r\n    <STMTTRNRS>\r\n");
    Value(out, form, "      ", "TRNUID", "0");
    Status(out, form, "      ");
    out.Append("      <STMTRS>\r\n");
    Value(out, form, "        ", "CURDEF", "USD");
    out.Append("        <BANKACCTFROM>\r\n");
    Value(out, form, "          ", "BANKID", "000000000");
    char name[ACCOUNTDATA::kAccountNameSize];
    const std::size_t length = (header.AccountName(name, sizeof name), std::strlen(name));
    Element(out, form, "          ", "ACCTID", name, length < kAccountIdLimit ? length : kAccountIdLimit);
    Value(out, form, "          ", "ACCTTYPE", "CHECKING");
    out.Append("        </BANKACCTFROM>\r\n        <BANKTRANLIST>\r\n");
    Value(out, form, "          ", "DTSTART", first);
    Value(out, form, "          ", "DTEND", last);
}

}  // namespace

bool WriteOfx(const ACCOUNTDATA& header, const TransactionList& list, double endingBalance, OfxForm form,
              OutputSink& out) {
    std::uint64_t entries = 0;
    for (const TransactionNode* node = list.head; node; node = node->next) ++entries;
    OccurrenceTable seen;
    if (!seen.Reserve(entries)) return false;
    char first[9];
    char last[9];
    DateRange(header, list, first, last);
    Head(out, form, header, first, last);
    std::uint64_t index = 0;
    ExportEntry entry;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        if (node->record->HoldsNoTransaction()) continue;
        MakeExportEntry(*node, index, entry);
        Transaction(out, form, entry, seen);
    }
    char balance[kMoneyTextSize];
    ExportMoneyText(endingBalance, balance, sizeof balance);
    out.Append("        </BANKTRANLIST>\r\n        <LEDGERBAL>\r\n");
    Value(out, form, "          ", "BALAMT", balance);
    Value(out, form, "          ", "DTASOF", last);
    out.Append("        </LEDGERBAL>\r\n      </STMTRS>\r\n    </STMTTRNRS>\r\n  </BANKMSGSRSV1>\r\n</OFX>\r\n");
    return true;
}
