#pragma once
// What a printout of the register holds and where each line of it goes: which entries
// are printed, the balance forward and the totals, the page breaks and the texts of
// every line. Only the drawing on a printer is left to the caller.
#include <cstddef>

#include "ledger/amounts.h"
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"

// The entries to print: every entry of the view in use, or those dated from fromDate to
// toDate, both days included. Undated entries belong to no range.
struct PrintRange {
    bool all = true;
    char fromDate[kDateTextSize] = {};   // "YYYYMMDD"
    char toDate[kDateTextSize] = {};     // "YYYYMMDD", not before fromDate
};

bool IsInPrintRange(const TransactionRecord& record, const PrintRange& range);
bool IsPrinted(const TransactionRecord& record, int viewMode, const PrintRange& range);

// The first and the last dated entry of the view, or nulls when it shows none.
void FindDatedEnds(const TransactionList& list, int viewMode, const TransactionNode** first,
                   const TransactionNode** last);

// The printed entries, found in one pass over the list after RecalculateBalances has
// written the balances of the view in use.
struct PrintSelection {
    const TransactionNode* first = nullptr;   // first printed entry; null when none is
    int entryCount = 0;
    // A range begins with the balance before its first entry: the running balance of the
    // view after the last entry shown before the range (for Current view, the opening
    // balance when none is), so that the balances printed below it follow on from it.
    bool hasBalanceForward = false;
    double balanceForward = 0.0;
    double totalPayments = 0.0;   // of the printed entries
    double totalDeposits = 0.0;
};
PrintSelection SelectPrintedEntries(const TransactionList& list, int viewMode, const PrintRange& range,
                                    double openingBalance);
// The next printed entry after node, or null.
const TransactionNode* NextPrinted(const TransactionNode* node, int viewMode, const PrintRange& range);

// Page breaks. Every page has its heading; its body holds linesPerPage lines: the
// balance forward (a range only) and one line per entry. The last page ends with the
// totals, kTotalsLines lines that are never split across two pages.
constexpr int kTotalsLines = 3;   // a gap with a rule, the totals, the opening and ending balances
struct PrintPages {
    int linesPerPage = 0;
    int bodyLines = 0;    // balance forward and entries
    int pageCount = 0;    // 0: the page has no room for the totals, nothing can be printed
};
PrintPages PaginatePrintout(const PrintSelection& selection, int linesPerPage);
// How many body lines page (from 0) holds.
int BodyLinesOnPage(const PrintPages& pages, int page);
// Whether the totals stand on page (the last one).
inline bool HasTotalsOnPage(const PrintPages& pages, int page) { return page == pages.pageCount - 1; }

// The columns of the printout, as the register shows them. Widths are shares of the
// printable width in thousandths; amounts are right-aligned.
enum PrintColumn : int {
    PrintColumnMark,
    PrintColumnDate,
    PrintColumnNumber,
    PrintColumnDescription,
    PrintColumnPayment,
    PrintColumnDeposit,
    PrintColumnBalance,
    kPrintColumnCount,
};
struct PrintColumnSpec {
    const char* heading;
    int widthPerMille;
    bool rightAligned;
};
extern const PrintColumnSpec kPrintColumns[kPrintColumnCount];
// Left edge of a column within a printable width of `width` device units.
int PrintColumnLeft(int column, int width);
int PrintColumnWidth(int column, int width);

// The texts of one line of the printout, column by column.
struct PrintLineTexts {
    char mark[2] = {};
    char date[kDisplayDateSize] = {};
    char number[5] = {};
    char description[96] = {};
    char payment[kBalanceTextSize] = {};
    char deposit[kBalanceTextSize] = {};
    char balance[kBalanceTextSize] = {};
    const char* Column(int column) const;
};
// An entry: mark, date in the current format, number, description, payment and deposit
// (empty for 0, the placeholder beyond the limits) and its running balance.
void EntryLineTexts(const TransactionNode& node, const DateConverter& converter, PrintLineTexts& out);
// "Balance forward" and the balance before the range.
void BalanceForwardTexts(double balance, PrintLineTexts& out);
// The totals of the printed entries under their columns, and their count.
void TotalsTexts(const PrintSelection& selection, PrintLineTexts& out);
// "Opening Balance: ..." and "Ending Balance: ...", as on the window's balance line.
void OpeningBalanceText(double openingBalance, char* out, std::size_t size);
void EndingBalanceText(double endingBalance, char* out, std::size_t size);

// The heading of every page.
void PrintRangeText(const PrintRange& range, const DateConverter& converter, char* out, std::size_t size);
void PageNumberText(int page, int pageCount, char* out, std::size_t size);
void PrintedOnText(const DateConverter& converter, const char* todayDateText, char* out, std::size_t size);

// A balance or total as shown: two decimals, thousands commas, the placeholder beyond
// the limits.
void BalanceTextWithCommas(double value, char* out, std::size_t size);

// Cuts text to fit maxWidth as measured by width(), ending it with "..." when it had to be
// cut (as little of the text as fits, down to the ellipsis alone).
using TextWidth = int (*)(const char* text, int length, void* context);
void FitWithEllipsis(const char* text, int maxWidth, TextWidth width, void* context, char* out, std::size_t size);
