/*
 * Prints the report on a loaded account file and turns it into an exit status. A refused file gets
 * the reason and nothing more; otherwise the header, the records and the trailing bytes are
 * checked in that order, and the findings are added up to decide the verdict. The rules come from
 * FindHeaderFaults and FindRecordFaults, whose results are walked here bit by bit, one printed
 * line for each set bit.
 */
#include "tool/check_command.h"

#include <cinttypes>

#include "storage/format/account_file.h"
#include "exchange/record_rules.h"

namespace {

constexpr std::size_t kFaultTextSize = 160;

// The header's bytes are quoted only in the last branch, because LoadAccountFile refuses a shorter
// file without reading a header.
void ReportNotAccountFile(const LoadedAccount& account, OutputSink& out) {
    if (account.fileSize == 0) {
        out.Append("type: not an account file (the file is empty)\n");
    } else if (IsDamagedAccountFileSize(account.fileSize)) {
        out.Printf("type: not an account file (%" PRIu64 " bytes, shorter than the %u-byte header)\n",
                   account.fileSize, static_cast<unsigned>(kAccountHeaderSize));
    } else {
        out.Printf("type: not an account file (it begins with bytes %02X %02X, not FE 00)\n", account.header.bytes[0],
                   account.header.bytes[1]);
    }
}

int ReportHeader(const ACCOUNTDATA& header, OutputSink& out) {
    const std::uint32_t faults = FindHeaderFaults(header);
    int findings = 0;
    // Faults of 5 give bits 1 and 4, so two findings. After the top bit the shift gives 0, and the
    // test for 0 ends the loop; 0 <= faults would hold forever.
    for (std::uint32_t bit = 1; bit != 0 && bit <= faults; bit <<= 1) {
        if (!(faults & bit)) continue;
        char text[kFaultTextSize];
        DescribeHeaderFault(bit, text, sizeof text);
        out.Printf("header: %s\n", text);
        ++findings;
    }
    return findings;
}

int ReportRecord(const TransactionRecord& record, std::uint64_t index, OutputSink& out) {
    const std::uint32_t faults = FindRecordFaults(record);
    int findings = 0;
    for (std::uint32_t bit = 1; bit != 0 && bit <= faults; bit <<= 1) {
        if (!(faults & bit)) continue;
        char text[kFaultTextSize];
        DescribeRecordFault(bit, record, text, sizeof text);
        // Entries are numbered from 1 but the offset uses the index from 0, so entry 1 starts
        // right behind the header.
        out.Printf("entry %" PRIu64 " (byte %" PRIu64 "): %s\n", index + 1,
                   kAccountHeaderSize + index * kAccountRecordSize, text);
        ++findings;
    }
    return findings;
}

}  // namespace

int CheckAccount(const char* path, const LoadedAccount& account, int loadResult, OutputSink& out) {
    out.Printf("file: %s\nsize: %" PRIu64 " bytes\n", path, account.fileSize);
    if (loadResult != AccountRead) {
        ReportNotAccountFile(account, out);
        return CheckNotAccountFile;
    }
    const std::uint64_t records = AccountRecordCount(account.fileSize);
    // The subtraction cannot wrap, since a file that was read has at least a whole header.
    const std::uint64_t trailing = account.fileSize - kAccountHeaderSize - records * kAccountRecordSize;
    out.Printf("type: account file (it begins with bytes FE 00)\nrecords: %" PRIu64 "%s\ntrailing bytes: %" PRIu64 "\n",
               records, records == 0 ? " (the program opens it with one empty entry)" : "", trailing);
    long findings = ReportHeader(account.header, out);
    // A file of a bare header has no record of its own: the list's empty entry is not checked.
    std::uint64_t index = 0;
    for (const TransactionNode* node = account.list.head; node && records > 0; node = node->next, ++index) {
        findings += ReportRecord(*node->record, index, out);
    }
    if (trailing > 0) {
        out.Printf("file: %" PRIu64 " bytes after the last whole record (the program ignores them)\n", trailing);
        ++findings;
    }
    if (findings == 0) {
        out.Append("result: sound\n");
        return CheckSound;
    }
    out.Printf("result: %ld finding%s\n", findings, findings == 1 ? "" : "s");
    return CheckFindings;
}
