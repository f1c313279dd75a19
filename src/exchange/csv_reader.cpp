// CSV of a bank: the delimiter (comma, semicolon or tab) and the header row are found
// from the file, quoted fields may hold delimiters, quotes (written twice) and line
// breaks, texts are UTF-8 (with or without a byte order mark) or Windows-1252. Columns
// are told by their usual header names; amounts may have a decimal comma where the file
// uses one, which it shows by its own amounts.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "exchange/bank_reading.h"

namespace {

// Reads a bank's CSV text in up to three passes over the same bytes, each with a fresh RowReader
// that starts at the top. CsvReader::Run first settles encoding and delimiter; FindHeader then
// looks for a usable header in the first 20 rows, LearnFromRows lets the rows below it vote on
// date order and decimal mark, and the last pass hands entries to the BankReading. The order
// matters, as each step uses what earlier ones left in the members. The passes share one Row
// buffer, and rows above the data are skipped by their line in the file.
constexpr std::size_t kCellLimit = 32;
// Includes the terminator, so a cell holds up to 511 bytes.
constexpr std::size_t kCellSize = 512;
constexpr std::size_t kHeaderSearchRows = 20;
constexpr int kNoColumn = -1;

// Cells at or past count are not cleared and may hold text of an earlier row, so count has to be
// checked before a cell is read.
struct Row {
    // The line on which the row starts; a quoted line break can make the row run over several.
    std::uint32_t line = 0;
    std::size_t count = 0;
    char cells[kCellLimit][kCellSize];
};

// Rows of the file, one at a time, cells as raw bytes.
class RowReader {
public:
    RowReader(const char* text, std::size_t size, char delimiter) : text_(text), size_(size), delimiter_(delimiter) {}
    bool Next(Row& row);

private:
    const char* text_;
    std::size_t size_;
    char delimiter_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 1;
};

// Reads one row into row and moves at_ behind its line break. A small state machine: quoted is
// true between quotes, and cellOpen is true once the cell has real content. An empty line gives
// one empty cell; false comes only at the end of the text.
bool RowReader::Next(Row& row) {
    if (at_ >= size_) return false;
    row.line = line_;
    row.count = 0;
    std::size_t used = 0;
    bool quoted = false;
    bool cellOpen = false;
    auto put = [&](char c) {
        // Bytes beyond a cell's room and cells beyond the 32nd are passed over without being
        // stored, while parsing goes on to the end of the row.
        if (row.count < kCellLimit && used + 1 < kCellSize) row.cells[row.count][used++] = c;
    };
    auto endCell = [&]() {
        if (row.count < kCellLimit) row.cells[row.count][used] = 0;
        // count may rise to 33, one past the array, so that put and endCell stop storing; it is
        // brought back to 32 before the return.
        if (row.count < kCellLimit + 1) ++row.count;
        used = 0;
    };
    while (at_ < size_) {
        const char c = text_[at_++];
        // A CRLF must count as one line. Here its CR is left out, and its LF is counted either by
        // this line, when inside quotes, or where the row's end takes it.
        if (c == '\n' || (c == '\r' && (at_ >= size_ || text_[at_] != '\n'))) ++line_;
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted cell stand for one, so the second is consumed here.
                if (at_ < size_ && text_[at_] == '"') put('"'), ++at_;
                else quoted = false;
            } else {
                put(c);
            }
            continue;
        }
        // A quote opens a quoted cell only before other content, with leading blanks allowed.
        // Later it is an ordinary character, so 5" pipe keeps its quote.
        if (c == '"' && !cellOpen) {
            quoted = true;
            cellOpen = true;
        } else if (c == delimiter_) {
            endCell();
            cellOpen = false;
        } else if (c == '\r' || c == '\n') {
            // Takes the LF of a CRLF along, as it would otherwise be read as an empty row.
            if (c == '\r' && at_ < size_ && text_[at_] == '\n') ++at_, ++line_;
            break;
        } else {
            put(c);
            if (c != ' ' && c != '\t') cellOpen = true;
        }
    }
    // The last cell has no delimiter behind it, so it is ended here, also when the text stops
    // without a line break.
    endCell();
    if (row.count > kCellLimit) row.count = kCellLimit;
    return true;
}

bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // Bit 0x20 is what separates upper from lower case in ASCII letters.
        if ((*a | 0x20) != (*b | 0x20)) return false;
    }
    // Both must end together, so "Date" does not match "Date Posted".
    return *a == 0 && *b == 0;
}

// Each member is an index into a row's cells, or kNoColumn when the header lacks that column.
struct Columns {
    int date = kNoColumn;
    int payee = kNoColumn;
    int memo = kNoColumn;
    int amount = kNoColumn;
    int debit = kNoColumn;
    int credit = kNoColumn;
    int number = kNoColumn;
    int cleared = kNoColumn;
    int balance = kNoColumn;
    std::size_t needed = 0;   // cells a row must have to hold every column used
};

// The column of the first name of names (in their order of preference) found in the row.
int FindColumn(const char (&cells)[kCellLimit][kCellSize], std::size_t count, std::initializer_list<const char*> names,
               int except = kNoColumn) {
    // Names are the outer loop, so preference beats position: with "Posting Date" to the left of
    // "Date", "Date" is still chosen.
    for (const char* name : names) {
        for (std::size_t i = 0; i < count; ++i) {
            if (static_cast<int>(i) != except && EqualNoCase(cells[i], name)) return static_cast<int>(i);
        }
    }
    return kNoColumn;
}

// True when the header has a date and either one amount column or both halves of a debit and
// credit pair. The other columns are optional. After false, c is only partly filled.
bool RecogniseColumns(const char (&cells)[kCellLimit][kCellSize], std::size_t count, Columns& c) {
    c = Columns{};
    c.date = FindColumn(cells, count, {"Date", "Posting Date", "Transaction Date", "Posted Date", "Trans. Date"});
    c.amount = FindColumn(cells, count, {"Amount", "Transaction Amount"});
    static const char* const kPairs[][2] = {{"Debit", "Credit"},           {"Debit Amount", "Credit Amount"},
                                            {"Withdrawal", "Deposit"},     {"Withdrawals", "Deposits"},
                                            {"Payment", "Deposit"},        {"Payments", "Deposits"}};
    // An amount column wins over a pair, and debit and credit then stay unset.
    if (c.amount == kNoColumn) {
        for (const auto& pair : kPairs) {
            c.debit = FindColumn(cells, count, {pair[0]});
            c.credit = FindColumn(cells, count, {pair[1]});
            if (c.debit != kNoColumn && c.credit != kNoColumn) break;
            // Half a pair is dropped before the next is tried, so debit being set implies that
            // credit is too.
            c.debit = c.credit = kNoColumn;
        }
    }
    if (c.date == kNoColumn || (c.amount == kNoColumn && c.debit == kNoColumn)) return false;
    c.payee = FindColumn(cells, count, {"Payee", "Name", "Description"});
    // The payee's column is left out so that one "Description" does not serve as both. Beside a
    // "Payee" column, "Description" becomes the memo.
    c.memo = FindColumn(cells, count, {"Memo", "Details", "Description"}, c.payee);
    c.number = FindColumn(cells, count, {"Check Number", "Check", "Check No.", "Check #", "Num", "Number", "Reference",
                                         "Ref"});
    c.cleared = FindColumn(cells, count, {"Cleared", "Reconciled"});
    c.balance = FindColumn(cells, count, {"Balance", "Running Balance"});
    for (int column : {c.date, c.payee, c.memo, c.amount, c.debit, c.credit, c.number, c.cleared, c.balance}) {
        // The highest index plus one: with date 0, amount 3 and balance 5 a row needs 6 cells.
        // Optional columns that were found count as well.
        if (column != kNoColumn && static_cast<std::size_t>(column) + 1 > c.needed) c.needed = column + 1;
    }
    return true;
}

// Counts each candidate per line outside quotes, over up to 20 lines with content, and scores it
// by how many lines share the same nonzero count. For ten lines like "01/02/2026;12,50;Shop" under
// a header without commas the semicolon scores 11 and the comma 10.
char FindDelimiter(const char* text, std::size_t size) {
    static const char kCandidates[] = {',', ';', '\t'};
    char best = ',';
    std::size_t bestScore = 0;
    for (char candidate : kCandidates) {
        std::size_t counts[kHeaderSearchRows] = {};
        std::size_t lines = 0;
        bool quoted = false;
        std::size_t count = 0;
        bool content = false;
        for (std::size_t i = 0; i <= size && lines < kHeaderSearchRows; ++i) {
            // A line break is supplied at the end so that a last line without one is counted too.
            const char c = i < size ? text[i] : '\n';
            // A doubled quote toggles twice and so leaves the state as it was.
            if (c == '"') quoted = !quoted;
            else if (!quoted && c == candidate) ++count;
            else if (!quoted && (c == '\n' || c == '\r')) {
                // Lines without content are skipped, which also covers the LF of a CRLF.
                if (content) counts[lines++] = count;
                count = 0;
                content = false;
                continue;
            }
            content = true;
        }
        // The count most lines share; a delimiter splits every line alike.
        std::size_t score = 0;
        for (std::size_t a = 0; a < lines; ++a) {
            // A candidate that is absent from a line earns nothing for it, however many lines lack
            // it.
            if (counts[a] == 0) continue;
            std::size_t same = 0;
            for (std::size_t b = 0; b < lines; ++b) same += counts[b] == counts[a];
            if (same > score) score = same;
        }
        // Only a higher score replaces the best, so ties go to the earlier candidate and the comma
        // stands when nothing scores.
        if (score > bestScore) bestScore = score, best = candidate;
    }
    return best;
}

class CsvReader {
public:
    CsvReader(const char* text, std::size_t size, BankReading& reading) : text_(text), size_(size), reading_(reading) {}
    void Run();

private:
    void Decode(const char* raw, char (&out)[kCellSize], bool count);
    void DecodeRow(Row& row, bool count);
    bool FindHeader();
    void LearnFromRows();
    void ReadRow(Row& row);
    bool RowAmount(Row& row, std::int64_t& cents);

    const char* text_;
    std::size_t size_;
    BankReading& reading_;
    // Settled once for the whole file and used for each cell decoded.
    TextEncoding encoding_ = EncodingAnsi;
    char delimiter_ = ',';
    Columns columns_;
    // Each pass starts at the top of the file, so rows up to this line are skipped as header or
    // preamble.
    std::uint32_t headerLine_ = 0;
    // The width a data row is held against.
    std::size_t headerCells_ = 0;
    DecimalMark mark_ = DecimalPoint;
    BankDateOrder order_ = BankDateMonthDay;
    std::uint32_t statement_ = 0;
    // Takes over 16 KB (32 cells of 512 bytes) and is overwritten by each row of each pass.
    Row row_;
    // The balance column's witness of the balance before the first entry.
    bool haveFirst_ = false;
    // First and last refer to file order among the rows with a readable amount and date. Which of
    // them is the earliest is decided at the end of Run.
    std::int32_t firstDay_ = 0;
    std::int64_t firstOpening_ = 0;
    bool firstOpeningKnown_ = false;
    std::int32_t lastDay_ = 0;
    std::int64_t lastOpening_ = 0;
    bool lastOpeningKnown_ = false;
};

// Characters replaced are counted once, when the row is read for its entry.
void CsvReader::Decode(const char* raw, char (&out)[kCellSize], bool count) {
    std::uint64_t replaced = 0;
    char decoded[kCellSize];
    DecodeText(raw, std::strlen(raw), encoding_, false, decoded, 0, sizeof decoded, replaced);
    TrimText(decoded);
    std::memcpy(out, decoded, sizeof decoded);
    if (count) reading_.AddReplaced(replaced);
}

void CsvReader::DecodeRow(Row& row, bool count) {
    for (std::size_t i = 0; i < row.count; ++i) Decode(row.cells[i], row.cells[i], count);
}

// Tries row after row, since titles or account details may stand above the header. On success
// columns_, headerLine_ and headerCells_ are set; on failure the result gets its status and a
// message.
bool CsvReader::FindHeader() {
    RowReader rows(text_, size_, delimiter_);
    Row& row = row_;
    char found[400] = {};
    for (std::size_t n = 0; n < kHeaderSearchRows && rows.Next(row); ++n) {
        // Counted but not reported, since these rows are decoded again in later passes.
        std::uint64_t replaced = 0;
        for (std::size_t i = 0; i < row.count; ++i) {
            char decoded[kCellSize];
            DecodeText(row.cells[i], std::strlen(row.cells[i]), encoding_, false, decoded, 0, sizeof decoded, replaced);
            TrimText(decoded);
            std::memcpy(row.cells[i], decoded, sizeof decoded);
        }
        if (RecogniseColumns(row.cells, row.count, columns_)) {
            headerLine_ = row.line;
            headerCells_ = row.count;
            return true;
        }
        // Keeps the first row that is not an empty line for the message, up to 12 of its cells.
        if (found[0] == 0 && row.count > 0 && !(row.count == 1 && row.cells[0][0] == 0)) {
            for (std::size_t i = 0; i < row.count && i < 12; ++i) {
                char quoted[64];
                QuoteText(row.cells[i], quoted, sizeof quoted);
                const std::size_t used = std::strlen(found);
                snprintf(found + used, sizeof found - used, "%s\"%s\"", i > 0 ? ", " : "", quoted);
            }
        }
    }
    BankReadResult& result = reading_.Result();
    result.status = BankReadColumnsUnknown;
    snprintf(result.foundHeaders, sizeof result.foundHeaders, "%s", found);
    snprintf(result.message, sizeof result.message,
             "the columns cannot be told: the file's first row holds %s; a date (Date, Posting Date or "
             "Transaction Date) and an amount (Amount, or Debit and Credit, Withdrawal and Deposit, Payment and "
             "Deposit) are needed",
             found[0] ? found : "nothing");
    return false;
}

// The file's own dates and amounts say its order of day and month and its decimal mark.
void CsvReader::LearnFromRows() {
    RowReader rows(text_, size_, delimiter_);
    Row& row = row_;
    std::size_t comma = 0, point = 0, dayMonth = 0, monthDay = 0, eitherWay = 0;
    while (rows.Next(row)) {
        if (row.line <= headerLine_) continue;
        // Passes false because the last pass decodes the same rows again and would count replaced
        // characters twice.
        DecodeRow(row, false);
        // Short rows are not refused yet at this stage, so each column is checked against the
        // row's own count.
        if (columns_.date != kNoColumn && static_cast<std::size_t>(columns_.date) < row.count) {
            DateParts parts;
            if (SplitDate(row.cells[columns_.date], parts)) {
                const int order = DateOrderOf(parts);
                // A comparison adds 0 or 1. "25/03/2026" votes for day first, while "03/04/2026"
                // votes for neither and only raises eitherWay.
                dayMonth += order == BankDateDayMonth;
                monthDay += order == BankDateMonthDay;
                eitherWay += ReadsBothWays(parts);
            }
        }
        // Balances vote too, since they are written with the same decimal mark.
        for (int column : {columns_.amount, columns_.debit, columns_.credit, columns_.balance}) {
            if (column == kNoColumn || static_cast<std::size_t>(column) >= row.count) continue;
            bool isComma, isPoint;
            AmountDecimalHints(row.cells[column], isComma, isPoint);
            comma += isComma;
            point += isPoint;
        }
    }
    // A tie, including a file without any hint, means a decimal point.
    mark_ = comma > point ? DecimalComma : DecimalPoint;
    // The majority of the dates decides, and the caller's option only breaks a tie.
    order_ = dayMonth > monthDay ? BankDateDayMonth : monthDay > dayMonth ? BankDateMonthDay : reading_.Options().dateOrder;
    // The order counts as assumed when the votes tie and it matters: dates that read both ways, or
    // equal numbers of votes for each order. Three votes against three set it; a file whose dates
    // all have one reading in no dispute does not.
    reading_.Result().dateOrderAssumed = dayMonth == monthDay && (eitherWay > 0 || dayMonth > 0);
}

// Gives the signed amount, deposits positive. Relies on ReadRow having checked the row's width. On
// false the refusal has already been reported.
bool CsvReader::RowAmount(Row& row, std::int64_t& cents) {
    const int columns[2] = {columns_.amount != kNoColumn ? columns_.amount : columns_.debit, columns_.credit};
    std::int64_t values[2] = {0, 0};
    bool any = false;
    for (int k = 0; k < (columns_.amount != kNoColumn ? 1 : 2); ++k) {
        const char* cell = row.cells[columns[k]];
        const AmountStatus status = ParseAmount(cell, mark_, kIncomingAmountLimitCents, values[k]);
        // One side of a debit and credit pair is usually empty; its value stays 0, and only a row
        // with both empty is refused.
        if (status == AmountEmpty) continue;
        if (reading_.RefusesAmount(row.line, statement_, status, cell)) return false;
        any = true;
    }
    if (!any) {
        reading_.Unreadable(row.line, statement_, "the amount is empty");
        return false;
    }
    if (columns_.amount != kNoColumn) {
        cents = values[0];
    } else {
        // A debit column may write its amounts with or without their minus sign.
        cents = (values[1] < 0 ? -values[1] : values[1]) - (values[0] < 0 ? -values[0] : values[0]);
    }
    return true;
}

// Turns a decoded row into an entry or reports why not. A refusal returns before the balance is
// looked at, so refused rows have no say in the opening balance.
void CsvReader::ReadRow(Row& row) {
    bool blank = true;
    for (std::size_t i = 0; i < row.count && blank; ++i) blank = row.cells[i][0] == 0;
    if (blank) return;   // an empty line holds no entry
    // Fields beyond the header's (other than empty ones at the end) mean a text or an
    // amount that was split by a delimiter it held unquoted: the row cannot be trusted.
    std::size_t used = row.count;
    while (used > headerCells_ && row.cells[used - 1][0] == 0) --used;
    // Too few fields would also mean reading cells left over from an earlier row.
    if (used < columns_.needed || used > headerCells_) {
        return reading_.Unreadable(row.line, statement_, "the row has %zu fields, the header %zu", used, headerCells_);
    }
    std::int64_t cents = 0;
    if (!RowAmount(row, cents)) return;
    IncomingEntry entry{};
    entry.line = row.line;
    entry.statement = statement_;
    const char* dateCell = row.cells[columns_.date];
    DateParts parts;
    // SetEntryDate is reached only if the text could be split; both failures end in the same
    // refusal below.
    const DateStatus date = SplitDate(dateCell, parts) ? SetEntryDate(parts, order_, entry) : DateNotADate;
    if (reading_.RefusesDate(row.line, statement_, date, dateCell)) return;
    // Both members hold amounts without a sign, and a zero amount counts as a deposit.
    if (cents < 0) entry.paymentCents = -cents;
    else entry.depositCents = cents;
    char word[kCellSize] = {};
    // Text that is no check number, such as "DEBIT", comes back in word and leads the description.
    if (columns_.number != kNoColumn) TakeCheckNumber(row.cells[columns_.number], entry.number, word, sizeof word);
    const char* payee = columns_.payee != kNoColumn ? row.cells[columns_.payee] : "";
    const char* memo = columns_.memo != kNoColumn ? row.cells[columns_.memo] : "";
    MakeDescription(word, payee, memo, entry.description);
    if (columns_.cleared != kNoColumn) {
        const char* mark = row.cells[columns_.cleared];
        entry.cleared = EqualNoCase(mark, "R") || EqualNoCase(mark, "X") || EqualNoCase(mark, "Reconciled");
    }
    if (columns_.balance != kNoColumn) {
        std::int64_t balance = 0;
        // An unreadable balance does not cost the row its entry; it only makes this row no
        // witness.
        const bool known = ParseAmount(row.cells[columns_.balance], mark_, 999999999999LL, balance) == AmountOk;
        const std::int32_t day = IncomingDayNumber(entry.year, entry.dayOfYear);
        if (!haveFirst_) {
            haveFirst_ = true;
            firstDay_ = day;
            // The balance is the one after the entry, so taking the amount off gives the one
            // before: 1000.00 after a payment of 25.00 means 100000 + 2500 = 102500 cents.
            firstOpening_ = balance - cents;
            firstOpeningKnown_ = known;
        }
        lastDay_ = day;
        lastOpening_ = balance - cents;
        lastOpeningKnown_ = known;
    }
    reading_.AddEntry(entry);
}

// If no header is found, nothing is read and the result keeps what FindHeader wrote.
void CsvReader::Run() {
    // A single byte sequence that is not UTF-8 makes the whole file count as Windows-1252.
    encoding_ = IsUtf8(reinterpret_cast<const unsigned char*>(text_), size_) ? EncodingUtf8 : EncodingAnsi;
    delimiter_ = FindDelimiter(text_, size_);
    if (!FindHeader()) return;
    LearnFromRows();
    // Asked for only after the header is known; the entries and refusals below refer to it.
    statement_ = reading_.Statement("", "CSV");
    RowReader rows(text_, size_, delimiter_);
    Row& row = row_;
    while (rows.Next(row) && !reading_.Stopped()) {
        if (row.line <= headerLine_) continue;
        // This is the pass that reports replaced characters.
        DecodeRow(row, true);
        ReadRow(row);
    }
    // The balance before the earliest entry: the first row's of a file in date order,
    // the last row's of one that lists the newest first.
    BankStatement& statement = reading_.Result().statements[statement_];
    // Equal days count as oldest first. With a first row on 31 March and a last on 1 March, the
    // last row's opening balance is taken.
    const bool newestFirst = haveFirst_ && lastDay_ < firstDay_;
    const bool known = newestFirst ? lastOpeningKnown_ : firstOpeningKnown_;
    // Without a readable balance in the chosen row the statement gets no opening balance; the
    // other end is not tried.
    if (haveFirst_ && known) {
        statement.hasOpeningBalance = true;
        statement.openingBalanceCents = newestFirst ? lastOpening_ : firstOpening_;
    }
}

}  // namespace

void ReadCsv(const char* text, std::size_t size, BankReading& reading) { RunReader<CsvReader>(text, size, reading); }
