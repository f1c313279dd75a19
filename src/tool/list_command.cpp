/*
 * Prints an account as a text register: header, column headings, the entries shown in the chosen
 * view, and the opening and ending balances. ListAccount recomputes the balances first, since the
 * rows print what that leaves in the nodes, then measures the widest shown description so that
 * headings and rows share one column width. Text passes through helpers that pad by characters
 * rather than by UTF-8 bytes. The date converter and the totals are local to the call.
 */
#include "tool/list_command.h"

#include <cstring>

#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "ledger/date_converter.h"
#include "exchange/ansi_text.h"

namespace {

// Widths of the columns: the largest text each can hold ("-*,***,***.**" for a balance).
constexpr int kNumberWidth = 4;
// One less than the balance column, which also has room for a minus sign.
constexpr int kAmountWidth = 12;
constexpr int kBalanceWidth = 13;
constexpr std::size_t kShortestDescription = 23;   // "Transaction Description"

// A money column's text exactly as the register shows it.
void RegisterMoneyText(double value, MoneyKind kind, char (&text)[kBalanceTextSize]) {
    FormatGroupedMoney(value, kind, text, sizeof text);
}

// An ANSI text in UTF-8, padded with blanks to width characters (one byte, one character).
void AppendPadded(OutputSink& out, const char* ansi, std::size_t length, std::size_t width) {
    char utf8[kUtf8TextSize];
    // The conversion runs while the arguments are evaluated, so utf8 is filled before Append reads
    // it.
    out.Append(utf8, AnsiToUtf8(ansi, length, utf8, sizeof utf8));
    // The padding counts ANSI bytes, because a letter such as é is one byte there but two in
    // UTF-8, and counting those would shift the columns. A text of 4 characters in a width of 10
    // gets 6 blanks; a longer one is not cut.
    if (length < width) out.AppendRepeated(' ', width - length);
}

// A text right-aligned in width columns.
void AppendRight(OutputSink& out, const char* text, std::size_t width) {
    const std::size_t length = std::strlen(text);
    // The test also keeps the unsigned subtraction from wrapping; a text wider than its column is
    // written whole and pushes the rest of the row to the right.
    if (length < width) out.AppendRepeated(' ', width - length);
    out.Append(text, length);
}

// Never less than the heading's 23 characters, so an empty view still lines up.
std::size_t DescriptionWidth(const TransactionList& list, int viewMode) {
    std::size_t widest = kShortestDescription;
    constexpr std::size_t kField = sizeof TransactionRecord::description;
    for (const TransactionNode* node = list.head; node; node = node->next) {
        // Uses the same test as the printing loop, so a hidden entry cannot widen the column.
        if (!IsShownInView(*node->record, viewMode)) continue;
        // The length GetDescription gives, without the copy.
        const void* end = std::memchr(node->record->description, 0, kField);
        // A description that fills its whole field has no zero byte; its length is then the field
        // size, where strlen would run on past the field.
        const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) -
                                                                  node->record->description)
                                       : kField;
        if (length > widest) widest = length;
    }
    return widest;
}

void ListHeader(const ACCOUNTDATA& header, const DateConverter& converter, int viewMode, OutputSink& out) {
    char name[ACCOUNTDATA::kAccountNameSize];
    header.AccountName(name, sizeof name);
    out.Append("Account: ");
    AppendPadded(out, name, std::strlen(name), 0);
    char date[ACCOUNTDATA::kStatementDateSize];
    header.StatementDate(date, sizeof date);
    char shown[kDisplayDateSize];
    converter.DisplayDate(date, shown, sizeof shown);
    char balance[kBalanceTextSize];
    RegisterMoneyText(header.StatementBalance(), MoneyBalance, balance);
    out.Printf("\nStatement: %s, ending balance %s\nView: %s\n\n", shown, balance,
               viewMode == ViewCurrent ? "Current" : "All");
}

void ListHeadings(std::size_t descriptionWidth, OutputSink& out) {
    // The blanks are fixed to the row layout: "Num" and three blanks cover the number column of 4
    // and its gap of 2. A change to kNumberWidth needs a change to this text.
    out.Append(" R  Date      Num   ");
    AppendPadded(out, "Transaction Description", kShortestDescription, descriptionWidth);
    out.Printf("  %*s  %*s  %*s\n", kAmountWidth, "Payment", kAmountWidth, "Deposit", kBalanceWidth, "Balance");
}

void ListEntry(const TransactionNode& node, const DateConverter& converter, std::size_t descriptionWidth,
               OutputSink& out) {
    const TransactionRecord& record = *node.record;
    char shown[kDisplayDateSize];
    converter.DisplayDate(record.dateText, shown, sizeof shown);
    char number[sizeof record.numberText];
    record.GetNumberText(number, sizeof number);
    char description[sizeof record.description];
    const std::size_t length = record.GetDescription(description, sizeof description);
    char payment[kBalanceTextSize];
    char deposit[kBalanceTextSize];
    char balance[kBalanceTextSize];
    RegisterMoneyText(record.Payment(), MoneyAmount, payment);
    RegisterMoneyText(record.Deposit(), MoneyAmount, deposit);
    RegisterMoneyText(node.balance, MoneyBalance, balance);
    // Written piece by piece: a long register is mostly this line.
    out.Append(record.IsReconciled() ? " R  " : "    ");
    // The size includes the terminating zero, so the visible width is one less. A shorter or empty
    // date is padded to it and the later columns stay in place.
    AppendPadded(out, shown, std::strlen(shown), kDisplayDateSize - 1);
    out.Append("  ");
    AppendPadded(out, number, std::strlen(number), kNumberWidth);
    out.Append("  ");
    AppendPadded(out, description, length, descriptionWidth);
    out.Append("  ");
    AppendRight(out, payment, kAmountWidth);
    out.Append("  ");
    AppendRight(out, deposit, kAmountWidth);
    out.Append("  ");
    AppendRight(out, balance, kBalanceWidth);
    out.AppendChar('\n');
}

}  // namespace

int ListAccount(const ACCOUNTDATA& header, TransactionList& list, int viewMode, int dateFormat, OutputSink& out) {
    DateConverter converter;
    converter.SetDateFormat(dateFormat);
    BalanceTotals totals;
    // Must come before the rows, since ListEntry prints node.balance. The result code does not
    // stop the listing; it is handed back once everything is printed.
    const int result = RecalculateBalances(list, viewMode, totals);
    ListHeader(header, converter, viewMode, out);
    // This takes a full pass over the list before the first row, because the headings already need
    // the final width.
    const std::size_t width = DescriptionWidth(list, viewMode);
    ListHeadings(width, out);
    for (const TransactionNode* node = list.head; node; node = node->next) {
        if (IsShownInView(*node->record, viewMode)) ListEntry(*node, converter, width, out);
    }
    char opening[kBalanceTextSize];
    char ending[kBalanceTextSize];
    RegisterMoneyText(totals.openingBalance, MoneyBalance, opening);
    RegisterMoneyText(totals.endingBalance, MoneyBalance, ending);
    // Both labels take 16 characters, blanks included, so the two right-aligned amounts end in the
    // same column.
    out.Printf("\nOpening Balance %*s\nEnding Balance  %*s\n", kBalanceWidth, opening, kBalanceWidth, ending);
    return result;
}
