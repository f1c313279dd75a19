// Any byte string as an account file given to brassleaf-tool's check and to each of its
// exports, read by the program's own reading of account files. Nothing may crash or touch
// memory outside a buffer; check's verdict must follow the reading, and an export must
// hold one entry for every entry with content, in output its format's readers can split.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "account_memory.h"
#include "common/log.h"
#include "ledger/balances.h"
#include "storage/format/account_file.h"
#include "tool/account_input.h"
#include "tool/check_command.h"
#include "exchange/export_entries.h"

bool loggingEnabled = false;

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}


bool Collect(void* context, const char* data, size_t size) {
    static_cast<std::string*>(context)->append(data, size);
    return true;
}

size_t Count(const std::string& text, const char* what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// CSV rows end in CRLF outside quotes; inside quotes every quote is doubled.
size_t CsvRows(const std::string& text) {
    size_t rows = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (!quoted && text[i] == '\r') {
            Require(i + 1 < text.size() && text[i + 1] == '\n');
            ++rows;
        }
    }
    Require(!quoted);
    return rows;
}

void Export(LoadedAccount& account, size_t withContent) {
    BalanceTotals totals;
    RecalculateBalances(account.list, ViewAll, totals);
    char error[256];
    if (CheckExportable(account.list, false, error, sizeof error)) {
        std::string csv;
        OutputSink sink(Collect, &csv);
        WriteCsv(account.header, account.list, sink);
        Require(sink.Finish());
        Require(CsvRows(csv) == withContent + 1);
    }
    if (!CheckExportable(account.list, true, error, sizeof error)) return;
    std::string qif;
    OutputSink qifSink(Collect, &qif);
    WriteQif(account.header, account.list, qifSink);
    Require(qifSink.Finish());
    // Every line is a field of its own: no text brings a line end of its own.
    Require(Count(qif, "\n") == Count(qif, "\r\n") && Count(qif, "\r") == Count(qif, "\r\n"));
    Require(Count(qif, "\r\n^\r\n") >= withContent);

    std::string ofx;
    OutputSink ofxSink(Collect, &ofx);
    Require(WriteOfx(account.header, account.list, totals.endingBalance, OfxXml, ofxSink));
    Require(ofxSink.Finish());
    Require(Count(ofx, "<STMTTRN>") == withContent);
    for (unsigned char c : ofx) Require(c >= 0x20 || c == '\r' || c == '\n' || c == '\t');
    // Texts never open or close an element: every < belongs to the document's own markup.
    Require(Count(ofx, "<") == Count(ofx, ">"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadedAccount account;
    account.fileSize = size;
    const int read = ReadAccountMemory(data, size, account.header, account.list);
    Require(read == AccountRead || read == AccountNotAccountFile);

    std::string report;
    OutputSink sink(Collect, &report);
    const int verdict = CheckAccount("fuzz.blf", account, read, sink);
    Require(sink.Finish());
    Require((verdict == CheckNotAccountFile) == (read != AccountRead));
    if (read != AccountRead) return 0;
    Require(verdict == CheckSound || verdict == CheckFindings);
    Require(report.find(verdict == CheckSound ? "result: sound\n" : " finding") != std::string::npos);

    size_t withContent = 0;
    for (const TransactionNode* node = account.list.head; node; node = node->next) {
        if (!node->record->HoldsNoTransaction()) ++withContent;
    }
    Export(account, withContent);
    return 0;
}
