#pragma once
// What the three readers share: texts decoded into Windows-1252, descriptions, amounts,
// dates, and the one place where entries and unreadable items are added to a result.
#include <cstddef>
#include <cstdint>
#include <new>

#include "exchange/bank_file.h"

enum TextEncoding : int { EncodingUtf8 = 0, EncodingAnsi = 1 };   // Ansi: Windows-1252 (ISO-8859-1 read alike)

// Whether the bytes are UTF-8 throughout.
bool IsUtf8(const unsigned char* bytes, std::size_t size);

// Decodes length bytes of a file's text into Windows-1252, appended at out[used] and
// kept terminated; control characters become blanks and a character 1252 cannot hold
// becomes '?', counted in replaced. With entities, the markup's &amp; &lt; &gt; &quot;
// &apos; &nbsp; and &#n; &#xh; are read as the characters they stand for. Returns the
// new used length; bytes beyond size - 1 are left out.
std::size_t DecodeText(const char* text, std::size_t length, TextEncoding encoding, bool entities, char* out,
                       std::size_t used, std::size_t size, std::uint64_t& replaced);

// text copied into out and cut to its size (always terminated when size > 0).
void CopyCut(char* out, std::size_t size, const char* text);

// Blanks at either end removed, in place.
void TrimText(char* text);

// The description of an entry: payee and memo joined when they differ (one that begins
// with the other adds nothing), a word of the number field in front, cut at a word to
// the 89 characters an entry holds. Every text is Windows-1252 already.
void MakeDescription(const char* word, const char* payee, const char* memo, char (&out)[90]);

// The check number of a file: a number of at most 4 digits goes into number; any other
// text (DEP, ATM, a longer number) is returned in word for the description.
void TakeCheckNumber(const char* text, char (&number)[5], char* word, std::size_t wordSize);

enum AmountStatus : int { AmountOk = 0, AmountEmpty, AmountNotANumber, AmountTooLarge };
enum DecimalMark : int { DecimalPoint = 0, DecimalComma, DecimalEither };

// An amount text in cents, rounded half away from zero: a sign in front or behind,
// parentheses for a negative amount, a currency sign, thousands separators in groups of
// three. DecimalEither takes the last of point and comma as the decimal mark, and a
// lone comma followed by other than three digits. Beyond limitCents: TooLarge.
AmountStatus ParseAmount(const char* text, DecimalMark mark, std::int64_t limitCents, std::int64_t& cents);

// Whether the text is an amount with a decimal comma ("12,50", "1.234,56") or with a
// decimal point ("12.50", "1,234.56"); both false for a text that shows neither.
void AmountDecimalHints(const char* text, bool& comma, bool& point);

enum DateStatus : int { DateOk = 0, DateNotADate, DateOutOfRange };

// A date's three numbers as written: year first (ISO) or the year last.
struct DateParts {
    int first = 0;
    int second = 0;
    int year = 0;
    bool yearFirst = false;   // ISO: first is the month, second the day
};
// Reads "12/31/2026", "12/31/26", "12/31'26", "31.12.2026", "2026-12-31", "20261231",
// blanks around the numbers and a time behind the date allowed.
bool SplitDate(const char* text, DateParts& parts);
// Which order the parts show by themselves: a first part above 12 is a day, a second
// part above 12 is a day too. -1: the parts do not say.
int DateOrderOf(const DateParts& parts);
// Whether the parts name two different real days read as month and day or as day and
// month (01/02/2026, not 01/01/2026 or 13/02/2026).
bool ReadsBothWays(const DateParts& parts);
// The day the parts name in the order given (ignored for ISO dates), written into the
// entry's date fields.
DateStatus SetEntryDate(const DateParts& parts, BankDateOrder order, IncomingEntry& entry);
// YYYYMMDD at the start of an OFX date; the time and time zone behind it are not
// needed for a day.
DateStatus SetEntryDateFromOfx(const char* text, IncomingEntry& entry);
// The date fields of an entry for a real day; false when the day is not real.
DateStatus SetEntryDay(int year, int month, int day, IncomingEntry& entry);
// The day of a day number (IncomingDayNumber's inverse).
void DayFromNumber(std::int32_t number, int& year, int& month, int& day);

// A text of the file quoted in a reason, cut to a readable length, in UTF-8.
void QuoteText(const char* ansi, char* out, std::size_t size);

// The reasons are written by the C99 printf of each platform (mingw-w64's own on Windows).
#ifdef __MINGW32__
#define BANK_READING_PRINTF(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define BANK_READING_PRINTF(f, a) __attribute__((format(printf, f, a)))
#endif

// Where the readers put what they find.
class BankReading {
public:
    BankReading(BankReadResult& result, const BankReadOptions& options) : result_(result), options_(options) {}

    BankReadResult& Result() { return result_; }
    const BankReadOptions& Options() const { return options_; }

    // The statement of this account id (UTF-8) and kind, made on first sight; kNoStatement
    // when the file names more than kStatementLimit.
    std::uint32_t Statement(const char* accountId, const char* kind);
    // False once the entry limit is reached (reported once) or memory runs out.
    bool AddEntry(const IncomingEntry& entry);
    void Unreadable(std::uint32_t line, std::uint32_t statement, const char* format, ...) BANK_READING_PRINTF(4, 5);
    // An amount that is not a number or beyond the limit, and a date that is none or out
    // of the years taken, are unreadable with the same reason in every format (text is
    // the file's own text of it): reported, true. False for one that may be taken (an
    // empty amount included, whose reason names the format's field).
    bool RefusesAmount(std::uint32_t line, std::uint32_t statement, AmountStatus status, const char* text);
    bool RefusesDate(std::uint32_t line, std::uint32_t statement, DateStatus status, const char* text);
    void AddReplaced(std::uint64_t count) { result_.replacedCharacters += count; }
    void NoMemory();
    bool Stopped() const { return stopped_; }

private:
    BankReadResult& result_;
    const BankReadOptions& options_;
    bool stopped_ = false;
};

// Line numbers of byte offsets, counted forward as the offsets grow.
class LineCounter {
public:
    LineCounter(const char* text, std::size_t size) : text_(text), size_(size) {}
    std::uint32_t LineAt(std::size_t offset);

private:
    const char* text_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 1;
};

// A reader's state holds buffers of some kilobytes: it lives on the heap for one reading.
template <typename Reader>
void RunReader(const char* text, std::size_t size, BankReading& reading) {
    Reader* reader = new (std::nothrow) Reader(text, size, reading);
    if (!reader) return reading.NoMemory();
    reader->Run();
    delete reader;
}

// The readers, each over the whole file (a byte order mark already skipped).
void ReadOfx(const char* text, std::size_t size, BankReading& reading);
void ReadQif(const char* text, std::size_t size, BankReading& reading);
void ReadCsv(const char* text, std::size_t size, BankReading& reading);
