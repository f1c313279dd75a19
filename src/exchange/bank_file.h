#pragma once
#include <cstddef>
#include <cstdint>

#include "exchange/bounded_list.h"
#include "exchange/incoming_entry.h"

// Reading a bank's download (OFX or QFX, QIF, CSV) into incoming entries, with a list of
// everything that could not be read and why. Nothing is dropped without a word, no input
// makes the reading fail in any other way than by its result, and the memory it takes
// is bounded by the limits below whatever the file holds.

enum BankFormat : int { BankFormatAuto = 0, BankFormatOfx, BankFormatQif, BankFormatCsv };

// How a date of two numbers and a year is read when the file itself does not tell (no
// part above 12 in any of its dates).
enum BankDateOrder : int { BankDateMonthDay = 0, BankDateDayMonth = 1 };

struct BankReadOptions {
    BankFormat format = BankFormatAuto;    // Auto: taken from the file's content
    const char* account = nullptr;         // the statement (OFX ACCTID) or QIF account to take
    int statement = -1;                    // or its place in BankReadResult::statements, from 0
    BankDateOrder dateOrder = BankDateMonthDay;
};

// Limits of one reading.
constexpr std::size_t kBankFileSizeLimit = 64u * 1024u * 1024u;  // larger files are refused unread
constexpr std::size_t kIncomingEntryLimit = 100000;              // entries taken from one file
constexpr std::size_t kUnreadableListLimit = 1000;               // items listed; more are counted
constexpr std::size_t kStatementLimit = 32;                      // statements or accounts told apart
constexpr std::size_t kReasonSize = 160;
constexpr std::size_t kAccountIdSize = 64;

// Something of the file that did not become an entry: where it is and why.
struct UnreadableItem {
    std::uint32_t line;            // from 1; 0 for the file as a whole
    std::uint32_t statement;       // the statement it belongs to, or kNoStatement
    char reason[kReasonSize];      // in UTF-8 (it may quote the file's text)
};
constexpr std::uint32_t kNoStatement = 0xFFFFFFFFu;

// One statement (OFX STMTRS or CCSTMTRS) or account (a QIF !Account block) of the file.
struct BankStatement {
    char accountId[kAccountIdSize];  // OFX ACCTID or the QIF account's name, in UTF-8; may be empty
    char kind[16];                   // "CHECKING", "CREDITCARD", "Bank", "CCard"...
    std::uint32_t entries;           // entries read from it
    bool hasOpeningBalance;          // the file gives the balance before its first transaction
    std::int64_t openingBalanceCents;
    char openingBalanceDate[9];      // "YYYYMMDD" when the file dates that balance, else empty
};

enum BankReadStatus : int {
    BankReadOk = 0,               // entries (perhaps none) and the unreadable items are in
    BankReadUnknownFormat,        // the content is none of the three formats
    BankReadSeveralAccounts,      // several statements or accounts and none named: see statements
    BankReadAccountNotFound,      // the account named is not in the file
    BankReadColumnsUnknown,       // CSV whose columns could not be told: message says what it found
    BankReadTooLarge,             // beyond kBankFileSizeLimit
    BankReadNoMemory,
};

struct BankReadResult {
    BankReadStatus status = BankReadOk;
    BankFormat format = BankFormatAuto;     // the format the file was read as
    char message[512] = {};                 // for any status but Ok, one line saying what is wrong
    BoundedList<IncomingEntry> entries{kIncomingEntryLimit};   // in file order
    BoundedList<UnreadableItem> unreadable{kUnreadableListLimit};
    std::uint64_t unreadableCount = 0;      // every item not read, also those beyond the list's limit
    BankStatement statements[kStatementLimit] = {};
    std::size_t statementCount = 0;
    std::size_t chosenStatement = 0;        // the one the entries come from
    bool hasOpeningBalance = false;         // of the chosen statement
    std::int64_t openingBalanceCents = 0;
    char openingBalanceDate[9] = {};
    std::uint64_t replacedCharacters = 0;   // characters Windows-1252 cannot hold, stored as '?'
    // Dates of day and month (QIF, CSV) read in options.dateOrder because none of the
    // file's own dates tells the order, and some of them would read as other days the
    // other way round.
    bool dateOrderAssumed = false;
    // BankReadColumnsUnknown: the cells of the first row that looked like a header, each
    // in double quotes and separated by ", " (UTF-8); empty when there was none.
    char foundHeaders[400] = {};

    void Reset();
};

// Reads size bytes of a bank file. False when the status is not BankReadOk; true also
// when some items could not be read (they are in unreadable).
bool ReadBankFile(const unsigned char* bytes, std::size_t size, const BankReadOptions& options,
                  BankReadResult& result);

// The format of a file by its content: Auto when it is none of the three.
BankFormat SniffBankFormat(const unsigned char* bytes, std::size_t size);

// "OFX", "QIF", "CSV" (and "unknown").
const char* BankFormatName(BankFormat format);
