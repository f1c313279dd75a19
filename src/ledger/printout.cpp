/*
 * Turns the register's list into the content of a printout. SelectPrintedEntries gathers the first
 * entry, the count, the totals and the balance forward; PaginatePrintout turns the count into
 * pages, and BodyLinesOnPage shares the lines out among them. NextPrinted steps on from
 * selection.first while the text functions fill one PrintLineTexts per line. Selection and
 * stepping need the same view mode and range, or the lines no longer match the count.
 */
#include "ledger/printout.h"

#include <cstdio>
#include <cstring>

namespace {

// Compares two stored dates ("YYYYMMDD"): in that form text order is day order.
int CompareDates(const char* a, const char* b) { return std::strncmp(a, b, kDateTextSize - 1); }

void CopyText(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    std::snprintf(out, size, "%s", text);
}

// An amount column: empty for 0, the placeholder beyond the limits, commas.
void AmountWithCommas(double value, char* out, std::size_t size) {
    if (!FormatAmountText(value, out, size)) out[0] = '\0';
    if (out[0]) GroupThousands(out, size);
}

}  // namespace

// The shares add up to 1000, so the last column ends exactly at the printable width. The rows
// follow the order of PrintColumn, whose values index this table.
const PrintColumnSpec kPrintColumns[kPrintColumnCount] = {
    {"R", 30, false},         {"Date", 100, false},   {"Num", 65, false},      {"Transaction Description", 395, false},
    {"Payment", 135, true},   {"Deposit", 135, true}, {"Balance", 140, true},
};

// Adds up the shares in front of the column: Payment (column 4) has 30 + 100 + 65 + 395 = 590
// before it, so at width 2000 it starts at 1180.
int PrintColumnLeft(int column, int width) {
    int perMille = 0;
    for (int c = 0; c < column && c < kPrintColumnCount; ++c) perMille += kPrintColumns[c].widthPerMille;
    return static_cast<int>(static_cast<long long>(width) * perMille / 1000);
}

// Taken between two rounded edges, so that neighbouring columns leave no gap: at width 1001
// Balance runs from 860 to 1001 and gets 141 units, where its share alone would give 140.
int PrintColumnWidth(int column, int width) { return PrintColumnLeft(column + 1, width) - PrintColumnLeft(column, width); }

bool IsInPrintRange(const TransactionRecord& record, const PrintRange& range) {
    // An unrestricted printout takes undated entries too, so this has to come before the date
    // test.
    if (range.all) return true;
    if (!record.HasDate()) return false;
    return CompareDates(record.dateText, range.fromDate) >= 0 && CompareDates(record.dateText, range.toDate) <= 0;
}

bool IsPrinted(const TransactionRecord& record, int viewMode, const PrintRange& range) {
    return IsShownInView(record, viewMode) && IsInPrintRange(record, range);
}

void FindDatedEnds(const TransactionList& list, int viewMode, const TransactionNode** first,
                   const TransactionNode** last) {
    *first = nullptr;
    *last = nullptr;
    for (const TransactionNode* node = list.head; node; node = node->next) {
        if (!IsShownInView(*node->record, viewMode) || !node->record->HasDate()) continue;
        if (!*first) *first = node;
        *last = node;
    }
}

PrintSelection SelectPrintedEntries(const TransactionList& list, int viewMode, const PrintRange& range,
                                    double openingBalance) {
    PrintSelection selection;
    selection.hasBalanceForward = !range.all;
    // The Current view's running balance starts from the reconciled total, All's from 0.
    double before = viewMode == ViewCurrent ? openingBalance : 0.0;
    // Entries are in date order: the first one dated after the range ends what comes before it.
    bool beyondRange = false;
    for (const TransactionNode* node = list.head; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        if (!IsShownInView(record, viewMode)) continue;
        if (IsInPrintRange(record, range)) {
            if (!selection.first) selection.first = node;
            ++selection.entryCount;
            selection.totalPayments += record.Payment();
            selection.totalDeposits += record.Deposit();
            continue;
        }
        if (record.HasDate() && CompareDates(record.dateText, range.toDate) > 0) beyondRange = true;
        // Frozen once the range has begun or been passed. With entries on days 1, 5 and 9 and a
        // range of days 6 to 8, nothing is selected and the balance after day 5 is carried
        // forward. Undated entries ahead of the range move it as well.
        if (!selection.first && !beyondRange) before = node->balance;
    }
    selection.balanceForward = before;
    return selection;
}

const TransactionNode* NextPrinted(const TransactionNode* node, int viewMode, const PrintRange& range) {
    // Starts behind node, so the entry passed in is not returned again; null stays null and does
    // not restart at the head.
    for (node = node ? node->next : nullptr; node; node = node->next)
        if (IsPrinted(*node->record, viewMode, range)) return node;
    return nullptr;
}

PrintPages PaginatePrintout(const PrintSelection& selection, int linesPerPage) {
    PrintPages pages;
    pages.linesPerPage = linesPerPage;
    pages.bodyLines = selection.entryCount + (selection.hasBalanceForward ? 1 : 0);
    // A page needs room for the totals and one body line. Otherwise pageCount stays 0, and the
    // divisions below never see a zero.
    if (linesPerPage < kTotalsLines + 1) return pages;
    // With 40 lines a page, 37 body lines leave just enough room for the three totals lines and
    // give 1 page; 38 give 2, and 80 fill two pages and give 3.
    const int full = pages.bodyLines / linesPerPage;
    const int rest = pages.bodyLines % linesPerPage;
    if (pages.bodyLines == 0) pages.pageCount = 1;
    else if (rest == 0) pages.pageCount = full + 1;   // the totals on a page of their own
    else pages.pageCount = full + 1 + (rest + kTotalsLines > linesPerPage ? 1 : 0);
    return pages;
}

int BodyLinesOnPage(const PrintPages& pages, int page) {
    if (page < 0 || page >= pages.pageCount || pages.linesPerPage <= 0) return 0;
    // Zero or negative on a last page that holds only the totals: 38 body lines at 40 a page leave
    // 38 - 40 = -2 for page 1.
    const int left = pages.bodyLines - page * pages.linesPerPage;
    if (left <= 0) return 0;
    return left < pages.linesPerPage ? left : pages.linesPerPage;
}

const char* PrintLineTexts::Column(int column) const {
    switch (column) {
        case PrintColumnMark: return mark;
        case PrintColumnDate: return date;
        case PrintColumnNumber: return number;
        case PrintColumnDescription: return description;
        case PrintColumnPayment: return payment;
        case PrintColumnDeposit: return deposit;
        case PrintColumnBalance: return balance;
        default: return "";
    }
}

void BalanceTextWithCommas(double value, char* out, std::size_t size) {
    // A total is a sum the register never snapped; -0.00 must not show.
    FormatBalanceText(SnapToZero(value), out, size);
    GroupThousands(out, size);
}

void EntryLineTexts(const TransactionNode& node, const DateConverter& converter, PrintLineTexts& out) {
    const TransactionRecord& record = *node.record;
    // Cleared first, so that a reused out keeps nothing of the previous line and the mark has its
    // 0 byte.
    out = PrintLineTexts{};
    out.mark[0] = record.IsReconciled() ? TransactionRecord::kReconciledMark : '\0';
    char dateText[kDateTextSize];
    record.GetDateText(dateText, sizeof dateText);
    converter.DisplayDate(dateText, out.date, sizeof out.date);
    record.GetNumberText(out.number, sizeof out.number);
    record.GetDescription(out.description, sizeof out.description);
    AmountWithCommas(record.Payment(), out.payment, sizeof out.payment);
    AmountWithCommas(record.Deposit(), out.deposit, sizeof out.deposit);
    BalanceTextWithCommas(node.balance, out.balance, sizeof out.balance);
}

void BalanceForwardTexts(double balance, PrintLineTexts& out) {
    out = PrintLineTexts{};
    CopyText(out.description, sizeof out.description, "Balance forward");
    BalanceTextWithCommas(balance, out.balance, sizeof out.balance);
}

void TotalsTexts(const PrintSelection& selection, PrintLineTexts& out) {
    out = PrintLineTexts{};
    std::snprintf(out.description, sizeof out.description, "Totals of %d %s", selection.entryCount,
                  selection.entryCount == 1 ? "entry" : "entries");
    // Totals take the balance form, so a zero total is shown, where AmountWithCommas leaves an
    // entry's zero empty.
    BalanceTextWithCommas(selection.totalPayments, out.payment, sizeof out.payment);
    BalanceTextWithCommas(selection.totalDeposits, out.deposit, sizeof out.deposit);
}

void OpeningBalanceText(double openingBalance, char* out, std::size_t size) {
    char amount[kBalanceTextSize];
    BalanceTextWithCommas(openingBalance, amount, sizeof amount);
    std::snprintf(out, size, "Opening Balance: %s", amount);
}

void EndingBalanceText(double endingBalance, char* out, std::size_t size) {
    char amount[kBalanceTextSize];
    BalanceTextWithCommas(endingBalance, amount, sizeof amount);
    std::snprintf(out, size, "Ending Balance: %s", amount);
}

void PrintRangeText(const PrintRange& range, const DateConverter& converter, char* out, std::size_t size) {
    if (range.all) {
        CopyText(out, size, "All transactions");
        return;
    }
    char from[kDisplayDateSize];
    char to[kDisplayDateSize];
    converter.DisplayDate(range.fromDate, from, sizeof from);
    converter.DisplayDate(range.toDate, to, sizeof to);
    std::snprintf(out, size, "From %s to %s", from, to);
}

void PageNumberText(int page, int pageCount, char* out, std::size_t size) {
    std::snprintf(out, size, "Page %d of %d", page, pageCount);
}

void PrintedOnText(const DateConverter& converter, const char* todayDateText, char* out, std::size_t size) {
    char today[kDisplayDateSize];
    converter.DisplayDate(todayDateText, today, sizeof today);
    std::snprintf(out, size, "Printed %s", today);
}

void FitWithEllipsis(const char* text, int maxWidth, TextWidth width, void* context, char* out, std::size_t size) {
    if (size == 0) return;
    static constexpr char kEllipsis[] = "...";
    int length = static_cast<int>(std::strlen(text));
    // Only what out can hold is considered. The comparison with the full length below then forces
    // an ellipsis even when the shortened text is narrow enough.
    if (length >= static_cast<int>(size)) length = static_cast<int>(size) - 1;
    if (width(text, length, context) <= maxWidth && length == static_cast<int>(std::strlen(text))) {
        std::snprintf(out, size, "%.*s", length, text);
        return;
    }
    // The longest start of the text that fits together with the ellipsis.
    const int room = static_cast<int>(size) - static_cast<int>(sizeof kEllipsis);
    // The size of kEllipsis includes its 0 byte: an out of 20 keeps at most 16 characters, as 16 +
    // 3 + 1 = 20.
    int keep = length < room ? length : (room > 0 ? room : 0);
    char candidate[256];
    // Drops one character at a time and measures again with the dots. At one unit a character and
    // a maxWidth of 11, "Grocery store" stops at keep 8, and losing the blank gives "Grocery...".
    // When nothing fits, keep reaches 0 and the ellipsis is written whatever its width.
    for (; keep > 0; --keep) {
        std::snprintf(candidate, sizeof candidate, "%.*s%s", keep, text, kEllipsis);
        if (width(candidate, static_cast<int>(std::strlen(candidate)), context) <= maxWidth) break;
    }
    // Blanks before the ellipsis would read as a gap.
    while (keep > 0 && text[keep - 1] == ' ') --keep;
    std::snprintf(out, size, "%.*s%s", keep, text, kEllipsis);
}
