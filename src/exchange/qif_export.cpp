// QIF of type Bank: one field a line (its letter, then its text), "^" after every entry,
// CRLF line ends, UTF-8. D is the date as MM/DD/YYYY (a four-digit year, which every QIF
// reader takes without guessing the century), T the signed amount without thousands
// separators, N the check number, P the payee (the description), C the cleared status:
// X for an entry the bank statement has reconciled (the R mark). The first entry is
// the opening balance, as QIF writes it: payee "Opening Balance" and the account itself,
// in brackets, as its category.
#include <cstring>

#include "exchange/ansi_text.h"
#include "exchange/export_entries.h"
#include "exchange/record_rules.h"

namespace {

// A text on one line: a CR or LF inside it would end the field.
void LineText(OutputSink& out, const char* ansi, std::size_t length) {
    char utf8[kUtf8TextSize];
    const std::size_t size = AnsiToUtf8(ansi, length, utf8, sizeof utf8);
    for (std::size_t i = 0; i < size; ++i) {
        if (utf8[i] == '\r' || utf8[i] == '\n') utf8[i] = ' ';
    }
    out.Append(utf8, size);
}

void Date(OutputSink& out, const char* date) {
    const char text[] = {'D', date[4], date[5], '/', date[6], date[7], '/', date[0], date[1], date[2], date[3]};
    out.Append(text, sizeof text);
    out.Append("\r\n");
}

// The opening balance: the account's own first entry when it is the one the program
// made at the account's creation, else an entry of 0.00 on the statement date, so that
// an importer learns the account and its start without a sum changing.
void OpeningBalance(OutputSink& out, const ACCOUNTDATA& header, const ExportEntry* opening, const char* firstDate) {
    char statementDate[ACCOUNTDATA::kStatementDateSize];
    std::memcpy(statementDate, header.bytes + ACCOUNTDATA::kStatementDateOffset, sizeof statementDate);
    std::uint16_t year = 0;
    std::uint16_t day = 0;
    const char* date = opening ? opening->date : IsStoredDay(statementDate, year, day) ? statementDate : firstDate;
    if (!date) return;
    Date(out, date);
    out.Printf("T%s\r\nCX\r\nPOpening Balance\r\nL[", opening ? opening->amount : "0.00");
    char name[ACCOUNTDATA::kAccountNameSize];
    header.AccountName(name, sizeof name);
    // Brackets inside the name would end the category early.
    for (char* at = name; *at; ++at) {
        if (*at == '[') *at = '(';
        if (*at == ']') *at = ')';
    }
    LineText(out, name, sizeof name);
    out.Append("]\r\n^\r\n");
}

void Entry(OutputSink& out, const ExportEntry& entry) {
    Date(out, entry.date);
    out.AppendChar('T');
    out.Append(entry.amount);
    out.Append("\r\n");
    if (entry.cleared) out.Append("CX\r\n");
    if (entry.number[0]) {
        out.AppendChar('N');
        LineText(out, entry.number, sizeof entry.number);
        out.Append("\r\n");
    }
    if (entry.descriptionLength > 0) {
        out.AppendChar('P');
        LineText(out, entry.description, entry.descriptionLength);
        out.Append("\r\n");
    }
    out.Append("^\r\n");
}

bool IsOpeningEntry(const ExportEntry& entry) {
    return entry.cleared && std::strcmp(entry.description, "OPENING BALANCE") == 0;
}

}  // namespace

void WriteQif(const ACCOUNTDATA& header, const TransactionList& list, OutputSink& out) {
    out.Append("!Type:Bank\r\n");
    std::uint64_t index = 0;
    bool first = true;
    ExportEntry entry;
    for (const TransactionNode* node = list.head; node; node = node->next, ++index) {
        if (node->record->HoldsNoTransaction()) continue;
        MakeExportEntry(*node, index, entry);
        if (first) {
            first = false;
            const bool opening = IsOpeningEntry(entry);
            OpeningBalance(out, header, opening ? &entry : nullptr, entry.date);
            if (opening) continue;
        }
        Entry(out, entry);
    }
    if (first) OpeningBalance(out, header, nullptr, nullptr);
}
