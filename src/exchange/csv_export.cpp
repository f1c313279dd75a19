// CSV after RFC 4180: a header row, CRLF after every row, a field in double quotes when it
// holds a comma, a double quote, CR or LF, and a double quote inside one written twice.
// UTF-8, no byte order mark.
#include <cstring>
#include <initializer_list>

#include "exchange/ansi_text.h"
#include "exchange/export_entries.h"

namespace {

void Field(OutputSink& out, const char* utf8) {
    if (!std::strpbrk(utf8, ",\"\r\n")) {
        out.Append(utf8);
        return;
    }
    out.AppendChar('"');
    for (const char* at = utf8; *at; ++at) {
        if (*at == '"') out.AppendChar('"');
        out.AppendChar(*at);
    }
    out.AppendChar('"');
}

void AnsiField(OutputSink& out, const char* ansi, std::size_t length) {
    char utf8[kUtf8TextSize];
    AnsiToUtf8(ansi, length, utf8, sizeof utf8);
    Field(out, utf8);
}

void IsoDate(OutputSink& out, const ExportEntry& entry) {
    if (!entry.dated) return;
    const char* d = entry.date;
    const char iso[] = {d[0], d[1], d[2], d[3], '-', d[4], d[5], '-', d[6], d[7]};
    out.Append(iso, sizeof iso);
}

}  // namespace

void WriteCsv(const ACCOUNTDATA&, const TransactionList& list, OutputSink& out) {
    out.Append("Date,Number,Description,Payment,Deposit,Amount,Cleared,Balance\r\n");
    std::uint64_t index = 0;
    ExportEntry entry;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        if (node->record->HoldsNoTransaction()) continue;
        MakeExportEntry(*node, index, entry);
        IsoDate(out, entry);
        out.AppendChar(',');
        AnsiField(out, entry.number, sizeof entry.number);
        out.AppendChar(',');
        AnsiField(out, entry.description, entry.descriptionLength);
        for (const char* field : std::initializer_list<const char*>{entry.payment, entry.deposit, entry.amount, entry.cleared ? "R" : "", entry.balance}) {
            out.AppendChar(',');
            out.Append(field);
        }
        out.Append("\r\n");
    }
}
