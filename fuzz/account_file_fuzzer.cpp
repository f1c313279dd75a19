// Any byte string as an account file, read by the program's own reading of account files:
// the header and its type check, the record count from the size, every record into the list, the
// balances of both views, and every field of the header and of each entry turned into
// the text the register shows. Nothing may crash or touch memory outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/log.h"
#include "ledger/amounts.h"
#include "ledger/balances.h"
#include "ledger/date_converter.h"
#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"
#include "storage/format/account_file.h"

bool loggingEnabled = false;

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// A text from a bounded reader is terminated inside its buffer.
template <size_t N>
void RequireTerminated(const char (&text)[N]) {
    Require(memchr(text, 0, N) != nullptr);
}

void ShowMoney(double value, bool balance) {
    char text[kBalanceTextSize];
    if (balance) FormatBalanceText(value, text, sizeof text);
    else FormatAmountText(value, text, sizeof text);
    RequireTerminated(text);
    GroupThousands(text, sizeof text);
    RequireTerminated(text);
}

void ShowHeader(const ACCOUNTDATA& header, const DateConverter& converter) {
    char name[ACCOUNTDATA::kAccountNameSize];
    header.AccountName(name, sizeof name);
    RequireTerminated(name);
    char date[ACCOUNTDATA::kStatementDateSize];
    header.StatementDate(date, sizeof date);
    RequireTerminated(date);
    char shown[kDisplayDateSize];
    converter.DisplayDate(date, shown, sizeof shown);
    RequireTerminated(shown);
    ShowMoney(header.StatementBalance(), true);
    volatile unsigned day = header.StatementYear() + header.StatementDayOfYear();
    (void)day;
}

void ShowEntry(const TransactionNode& node, DateConverter& converter) {
    const TransactionRecord& record = *node.record;
    for (int format = 0; format < 4; ++format) {
        converter.SetDateFormat(format);
        char shown[kDisplayDateSize];
        // The stored field itself, as the grid hands it over: it need not hold a terminator.
        converter.DisplayDate(record.dateText, shown, sizeof shown);
        RequireTerminated(shown);
    }
    char date[kDateTextSize];
    record.GetDateText(date, sizeof date);
    RequireTerminated(date);
    char number[sizeof record.numberText];
    record.GetNumberText(number, sizeof number);
    RequireTerminated(number);
    char description[sizeof record.description];
    record.GetDescription(description, sizeof description);
    RequireTerminated(description);
    volatile bool reconciled = record.IsReconciled();
    (void)reconciled;
    ShowMoney(record.Payment(), false);
    ShowMoney(record.Deposit(), false);
    ShowMoney(node.balance, true);
}

// The fuzz input as the file the program reads, one exact read after the other.
struct InputFile {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

bool ReadInput(void* context, void* buffer, size_t size) {
    InputFile& file = *static_cast<InputFile*>(context);
    if (size > file.size - file.at) return false;
    memcpy(buffer, file.data + file.at, size);
    file.at += size;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The program's own reading of an account file.
    ACCOUNTDATA header;
    TransactionList list;
    InputFile file{data, size};
    const int read = ReadAccountBytes(size, ReadInput, &file, header, list);
    Require(read == AccountRead || read == AccountNotAccountFile);
    Require(!IsDamagedAccountFileSize(size) || read == AccountNotAccountFile);

    DateConverter converter;
    // The account picker lists any file under its header's name, account file or not.
    ShowHeader(header, converter);
    if (read != AccountRead) return 0;

    const uint64_t count = AccountRecordCount(size);
    Require(file.at == kAccountHeaderSize + count * kAccountRecordSize);
    Require(size - file.at < kAccountRecordSize);

    // Saving walks the list from head to tail and writes the records unchanged.
    uint64_t walked = 0;
    list.walk = nullptr;
    for (list.WalkNext(); list.walk; list.WalkNext(), ++walked) {
        if (count == 0) continue;
        Require(memcmp(list.walk->record->Bytes(), data + kAccountHeaderSize + walked * kAccountRecordSize,
                       kAccountRecordSize) == 0);
    }
    // An account file without entries opens with one empty entry.
    Require(walked == (count == 0 ? 1 : count));

    for (int view : {ViewAll, ViewCurrent}) {
        BalanceTotals totals;
        const int result = RecalculateBalances(list, view, totals);
        Require(result == BalanceOk || result == OpeningTooLarge || result == EndingTooLarge);
        Require(totals.transactionCount >= 0 && static_cast<uint64_t>(totals.transactionCount) <= walked);
        ShowMoney(totals.openingBalance, true);
        ShowMoney(totals.endingBalance, true);
        for (TransactionNode* node = list.head; node; node = node->next) ShowEntry(*node, converter);
        // Opening shows the last page of the Current view; the grid puts its row in place.
        const int top = totals.transactionCount >= 18 ? totals.transactionCount - 18 : 0;
        list.Locate(top, view);
        if (list.cursor) {
            list.SortList(list.cursor, view, top);
            if (list.cursor) list.SortListForward(list.cursor, view, top);
        }
    }
    return 0;
}
