// Texts, descriptions, amounts and dates as the readers of bank files take them.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "exchange/ansi_text.h"
#include "exchange/bank_reading.h"

namespace {

// Turns the raw bytes of a bank file into the forms an entry holds: Windows-1252 text, a
// description of at most 89 characters, whole cents and a calendar day. Text goes through
// DecodeText first, and trimming and ParseAmount then work on single-byte characters. Dates take
// several steps: SplitDate takes the numbers apart without judging them, DateOrderOf and
// ReadsBothWays tell what they say about the order of day and month, and SetEntryDate tests the
// day against the calendar once an order is chosen. Failures come back as a status or false, and
// nothing is remembered between calls.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }
// Unlike isdigit this takes a negative char, as bytes from 0x80 on may be, and does not depend on
// the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One UTF-8 character at text[i]; its code point and length, or false for a byte that
// begins no valid character.
bool NextUtf8(const unsigned char* text, std::size_t length, std::size_t i, std::uint32_t& code, std::size_t& count) {
    const unsigned char c = text[i];
    if (c < 0x80) {
        code = c;
        count = 1;
        return true;
    }
    std::uint32_t minimum;
    // The lead byte gives the length and the top bits; minimum is the smallest code point that
    // needs that many bytes. 0x80 to 0xC1 and 0xF5 upwards fit no branch.
    if (c >= 0xC2 && c <= 0xDF) count = 2, code = c & 0x1F, minimum = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) count = 3, code = c & 0x0F, minimum = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) count = 4, code = c & 0x07, minimum = 0x10000;
    else return false;
    // A sequence cut off by the end of the text is refused before its absent bytes are read.
    if (i + count > length) return false;
    for (std::size_t k = 1; k < count; ++k) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) return false;
        // Six bits come from each following byte: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms fail on minimum: E0 80 AF gives 0x2F, below the 0x800 that three bytes start
    // at. Surrogates and values past 0x10FFFF are no characters either.
    return code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// The character of an entity at text[i] ('&'), its code point and length; false when
// it is none the markup knows.
bool NextEntity(const char* text, std::size_t length, std::size_t i, std::uint32_t& code, std::size_t& count) {
    // The names carry their semicolon, so "&amp" without one matches nothing, and the comparison
    // heeds case.
    static const struct {
        const char* name;
        std::uint32_t code;
    } kNamed[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}, {"nbsp;", 0xA0}};
    const char* at = text + i + 1;
    const std::size_t left = length - i - 1;
    for (const auto& named : kNamed) {
        const std::size_t n = std::strlen(named.name);
        if (left >= n && std::memcmp(at, named.name, n) == 0) {
            code = named.code;
            count = n + 1;
            return true;
        }
    }
    // Behind the '&' the shortest numeric form is '#', one digit and ';', hence three characters.
    if (left < 3 || at[0] != '#') return false;
    const bool hex = at[1] == 'x' || at[1] == 'X';
    std::size_t k = hex ? 2 : 1;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    // Eight digits keep value within 32 bits in either base. A ninth stays unread and then fails
    // the test for ';'.
    for (; k < left && digits < 8; ++k, ++digits) {
        const char c = at[k];
        int v;
        if (IsDigit(c)) v = c - '0';
        else if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else break;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
    }
    if (digits == 0 || k >= left || at[k] != ';') return false;
    code = value;
    // k is the index of ';' behind the '&', so both marks add 2: "&#65;" has k = 3 and takes 5
    // characters.
    count = k + 2;
    return true;
}

}  // namespace

// One bad sequence anywhere makes the whole text fail; plain ASCII and an empty text pass.
bool IsUtf8(const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
        std::uint32_t code;
        std::size_t count;
        if (!NextUtf8(bytes, size, i, code, count)) return false;
        i += count;
    }
    return true;
}

// Appends to out from used on and returns the new used, so a text can be built from several pieces
// by passing the result back in. Input that finds no more room is dropped without a sign. replaced
// is added to, not reset.
std::size_t DecodeText(const char* text, std::size_t length, TextEncoding encoding, bool entities, char* out,
                       std::size_t used, std::size_t size, std::uint64_t& replaced) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // Each character read becomes one byte, and one byte is kept back for the terminator.
    for (std::size_t i = 0; i < length && used + 1 < size;) {
        std::uint32_t code = bytes[i];
        std::size_t count = 1;
        bool known = true;
        if (entities && text[i] == '&' && NextEntity(text, length, i, code, count)) {
            // the entity's character
        } else if (encoding == EncodingUtf8 && bytes[i] >= 0x80) {
            known = NextUtf8(bytes, length, i, code, count);
            // NextUtf8 may have changed count and code before it failed, so both are set again.
            // Stepping over a single byte lets decoding resume at the next one.
            if (!known) count = 1, code = 0xFFFD;
        } else if (encoding == EncodingAnsi && bytes[i] >= 0x80) {
            // The byte is the account's own character, unless 1252 leaves it undefined.
            const unsigned char c = bytes[i];
            known = c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
            if (known) {
                // Copied here because CodePointToAnsi takes code points, not 1252 bytes: byte 0x80
                // is the euro in 1252, but code point 0x80 is a control character.
                out[used++] = static_cast<char>(c);
                ++i;
                continue;
            }
        }
        i += count;
        unsigned char byte = '?';
        // Tabs, line breaks and other control characters become blanks and do not count as
        // replaced.
        if (code < 0x20 || code == 0x7F) byte = ' ';
        else if (!known || !CodePointToAnsi(code, byte)) {
            byte = '?';
            ++replaced;
        }
        out[used++] = static_cast<char>(byte);
    }
    // If used was at or beyond the end on entry, the terminator goes on the last byte.
    if (size > 0) out[used < size ? used : size - 1] = 0;
    return used;
}

void CopyCut(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    const std::size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

// Works in place. The end is trimmed first, so a text of blanks alone becomes empty, and the extra
// byte moved is the terminator. 0xA0 counts as blank, so the text must be single-byte by now: in
// UTF-8 that byte can be the tail of another character.
void TrimText(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1])) text[--length] = 0;
    std::size_t start = 0;
    while (start < length && IsBlank(text[start])) ++start;
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

namespace {

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The separator is written only behind existing text, and an empty text adds neither. snprintf
// cuts at the buffer's end, so used stays below size in later calls.
void Append(char* out, std::size_t size, const char* separator, const char* text) {
    if (!text[0]) return;
    const std::size_t used = std::strlen(out);
    snprintf(out + used, size - used, "%s%s", used > 0 ? separator : "", text);
}

}  // namespace

// Payee and memo are joined unless one begins with the other, in which case the longer stands
// alone: "SHOP" and "SHOP 12 LEEDS" give "SHOP 12 LEEDS", while "DEBIT", "Baker" and "Bread" give
// "DEBIT Baker - Bread".
void MakeDescription(const char* word, const char* payee, const char* memo, char (&out)[90]) {
    // Room for all three before the cut at a word.
    char joined[1024] = {};
    Append(joined, sizeof joined, " ", word);
    if (!payee[0] || (memo[0] && StartsWith(memo, payee))) Append(joined, sizeof joined, " ", memo);
    else if (!memo[0] || StartsWith(payee, memo)) Append(joined, sizeof joined, " ", payee);
    else {
        Append(joined, sizeof joined, " ", payee);
        Append(joined, sizeof joined, " - ", memo);
    }
    std::size_t length = std::strlen(joined);
    constexpr std::size_t kLimit = sizeof out - 1;
    // The search runs from index 89 down to 44. A blank right at 89 keeps the full 89 characters.
    if (length > kLimit) {
        // At the last blank that keeps most of the text; a text without one is cut.
        std::size_t cut = kLimit;
        while (cut > kLimit / 2 && joined[cut] != ' ') --cut;
        // No blank was found down to index 44, so the text is cut inside a word at 89.
        if (joined[cut] != ' ') cut = kLimit;
        joined[cut] = 0;
        while (cut > 0 && joined[cut - 1] == ' ') joined[--cut] = 0;
        length = cut;
    }
    std::memcpy(out, joined, length + 1);
}

// The text ends up in one of two places: up to four digits go to number, and anything else goes to
// word for the description. "1042" is a number, "10425" and "DEBIT" are words, and a blank text
// leaves both empty.
void TakeCheckNumber(const char* text, char (&number)[5], char* word, std::size_t wordSize) {
    number[0] = 0;
    if (wordSize > 0) word[0] = 0;
    char trimmed[64];
    snprintf(trimmed, sizeof trimmed, "%s", text);
    TrimText(trimmed);
    const std::size_t length = std::strlen(trimmed);
    bool digits = length > 0;
    for (std::size_t i = 0; i < length; ++i) digits = digits && IsDigit(trimmed[i]);
    if (digits && length < sizeof number) {
        std::memcpy(number, trimmed, length + 1);
        return;
    }
    snprintf(word, wordSize, "%s", trimmed);
}

// Works in two passes: the first takes signs, currency marks and blanks out and keeps digits and
// marks in clean, the second reads the whole part and the fraction. cents stays 0 unless the
// result is AmountOk.
AmountStatus ParseAmount(const char* text, DecimalMark mark, std::int64_t limitCents, std::int64_t& cents) {
    cents = 0;
    char clean[64];
    std::size_t length = 0;
    bool negative = false;
    bool open = false;
    bool close = false;
    bool any = false;
    for (const char* at = text; *at; ++at) {
        const char c = *at;
        const unsigned char u = static_cast<unsigned char>(c);
        if (IsBlank(c)) continue;
        any = true;
        // Each minus turns the sign, and so do brackets: "5.00-" and "(5.00)" are -500 cents,
        // "-(5.00)" is 500.
        if (c == '-') negative = !negative;
        else if (c == '+') continue;
        else if (c == '(') open = true;
        else if (c == ')') close = true;
        else if (c == '$' || u == 0x80 || u == 0xA3 || u == 0xA5) continue;   // $, euro, pound, yen
        else if (IsDigit(c) || c == '.' || c == ',') {
            // An overlong amount is refused rather than cut, since a cut one would read as a
            // different sum.
            if (length + 1 >= sizeof clean) return AmountTooLarge;
            clean[length++] = c;
        } else return AmountNotANumber;
    }
    clean[length] = 0;
    // Empty means nothing but blanks. A lone "$" or "-" gets past this and fails below for want of
    // digits.
    if (!any) return AmountEmpty;
    if (open != close) return AmountNotANumber;
    if (open) negative = !negative;
    // Which mark is the decimal one.
    const char* lastPoint = std::strrchr(clean, '.');
    const char* lastComma = std::strrchr(clean, ',');
    char decimal = mark == DecimalComma ? ',' : '.';
    // With both marks present the later one is decimal. A single comma is decimal unless exactly
    // three characters follow: "1,23" is 123 cents, "1,234" is 123400. A single point is decimal
    // however many digits follow.
    if (mark == DecimalEither) {
        if (lastPoint && lastComma) decimal = lastPoint > lastComma ? '.' : ',';
        else if (lastComma && std::strchr(clean, ',') == lastComma && std::strlen(lastComma + 1) != 3) decimal = ',';
        else if (lastPoint && std::strchr(clean, '.') != lastPoint) decimal = ',';   // "1.234.567": groups
        else decimal = '.';
    }
    const char group = decimal == '.' ? ',' : '.';
    std::int64_t whole = 0;
    int digits = 0;
    int sinceGroup = -1;   // digits since the last group mark; -1 before the first
    std::size_t i = 0;
    for (; i < length && clean[i] != decimal; ++i) {
        if (clean[i] == group) {
            // A group mark needs a digit before it, at most three digits before the first one and
            // exactly three between two: "1,234,567" passes; ",123", "1234,567" and "1,,234" do
            // not.
            if (digits == 0 || sinceGroup == 0 || (sinceGroup > 0 && sinceGroup != 3) || (sinceGroup < 0 && digits > 3)) {
                return AmountNotANumber;
            }
            sinceGroup = 0;
            continue;
        }
        if (!IsDigit(clean[i])) return AmountNotANumber;
        // Testing before each step keeps whole at or below ten times the limit plus 9, so the
        // multiplication by 100 below fits 64 bits for limits up to about 9 * 10^15.
        if (whole > limitCents) return AmountTooLarge;
        whole = whole * 10 + (clean[i] - '0');
        ++digits;
        if (sinceGroup >= 0) ++sinceGroup;
    }
    // The last group must be full too: with a decimal point "1,23" is refused, not read as 123.
    if (sinceGroup >= 0 && sinceGroup != 3) return AmountNotANumber;
    int fraction[3] = {0, 0, 0};
    int fractionDigits = 0;
    if (i < length) {
        for (++i; i < length; ++i) {
            if (!IsDigit(clean[i])) return AmountNotANumber;
            // Digits after the third are checked but have no weight; places not written stay zero,
            // so "1.2" is 120 cents.
            if (fractionDigits < 3) fraction[fractionDigits] = clean[i] - '0';
            ++fractionDigits;
        }
    }
    if (digits == 0 && fractionDigits == 0) return AmountNotANumber;
    std::int64_t value = whole * 100 + fraction[0] * 10 + fraction[1];
    // The sign is put on afterwards, so "12.345" gives 1235 and "-12.345" gives -1235.
    if (fraction[2] >= 5) ++value;   // halves away from zero, as every amount the program takes
    if (value > limitCents) return AmountTooLarge;
    cents = negative ? -value : value;
    return AmountOk;
}

// The last mark counts as evidence when one or two digits follow it: "1.234,56" hints at a comma,
// "12.5" at a point. "1,234" sets neither flag, as it may be a group.
void AmountDecimalHints(const char* text, bool& comma, bool& point) {
    comma = point = false;
    const char* lastPoint = std::strrchr(text, '.');
    const char* lastComma = std::strrchr(text, ',');
    auto decimals = [](const char* mark) {
        std::size_t n = 0;
        while (IsDigit(mark[1 + n])) ++n;
        return n;
    };
    if (lastComma && (!lastPoint || lastComma > lastPoint) && decimals(lastComma) >= 1 && decimals(lastComma) <= 2) {
        comma = true;
    } else if (lastPoint && (!lastComma || lastPoint > lastComma) && decimals(lastPoint) >= 1 &&
               decimals(lastPoint) <= 2) {
        point = true;
    }
}

namespace {

// A run of digits at text; its value (at most 9 digits) and count.
const char* Number(const char* at, int& value, int& count) {
    value = 0;
    count = 0;
    while (IsDigit(*at)) {
        // Nine digits fit an int. count goes on rising, so callers can still refuse a number that
        // was too long.
        if (count < 9) value = value * 10 + (*at - '0');
        ++count;
        ++at;
    }
    return at;
}

const char* SkipBlanks(const char* at) {
    while (*at == ' ' || *at == '\t') ++at;
    return at;
}

bool IsDateSeparator(char c) { return c == '/' || c == '-' || c == '.' || c == '\''; }

int LengthOfMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

}  // namespace

// Only the shape is judged here: "99/99/2026" is split without complaint and fails later in
// SetEntryDay. Unless yearFirst is set, first and second are in the file's order, not yet month
// and day.
bool SplitDate(const char* text, DateParts& parts) {
    parts = DateParts{};
    const char* at = SkipBlanks(text);
    int values[3];
    int counts[3];
    at = Number(at, values[0], counts[0]);
    if (counts[0] == 8 && (*at == 0 || *at == ' ' || *at == 'T')) {
        // 20261231
        parts.yearFirst = true;
        parts.year = values[0] / 10000;
        parts.first = values[0] / 100 % 100;
        parts.second = values[0] % 100;
        return true;
    }
    // Blanks may stand around a separator and the two separators may differ, so "3/ 1'26" gives 3,
    // 1 and 26.
    for (int k = 1; k < 3; ++k) {
        at = SkipBlanks(at);
        if (!IsDateSeparator(*at)) return false;
        at = SkipBlanks(at + 1);
        at = Number(at, values[k], counts[k]);
    }
    // Behind the date only a time may follow.
    if (*at != 0 && *at != ' ' && *at != 'T') return false;
    for (int k = 0; k < 3; ++k) {
        if (counts[k] == 0) return false;
    }
    // A four-digit first number is the year, and month then day must follow it.
    if (counts[0] == 4) {
        if (counts[1] > 2 || counts[2] > 2) return false;
        parts.yearFirst = true;
        parts.year = values[0];
        parts.first = values[1];
        parts.second = values[2];
        return true;
    }
    if (counts[0] > 2 || counts[1] > 2 || (counts[2] != 1 && counts[2] != 2 && counts[2] != 4)) return false;
    parts.first = values[0];
    parts.second = values[1];
    // Two digits: 80 to 99 are 1980 to 1999, the rest 2000 to 2079, as the register reads them.
    parts.year = counts[2] == 4 ? values[2] : values[2] >= 80 ? 1900 + values[2] : 2000 + values[2];
    return true;
}

// "03/04/2026" is in doubt; "04/04/2026" is the same day either way and "25/04/2026" has one
// reading.
bool ReadsBothWays(const DateParts& parts) {
    return !parts.yearFirst && parts.first != parts.second && parts.first >= 1 && parts.first <= 12 &&
           parts.second >= 1 && parts.second <= 12;
}

// A number above 12 can only be the day: "25/03" says day first, "03/25" month first. -1 means the
// date gives no evidence, also when both exceed 12.
int DateOrderOf(const DateParts& parts) {
    if (parts.yearFirst) return -1;
    if (parts.first > 12 && parts.second <= 12) return BankDateDayMonth;
    if (parts.second > 12 && parts.first <= 12) return BankDateMonthDay;
    return -1;
}

// entry is written only after the tests have passed, so a refused date leaves it as it was.
DateStatus SetEntryDay(int year, int month, int day, IncomingEntry& entry) {
    // The month is tested before LengthOfMonth uses it as an index.
    if (month < 1 || month > 12 || day < 1 || year < 1 || year > 9999 || day > LengthOfMonth(year, month)) {
        return DateNotADate;
    }
    if (year < 1980 || year > 2079) return DateOutOfRange;
    // Counts from 1: 1 March 2024 is 31 + 29 + 1 = 61.
    int dayOfYear = day;
    for (int m = 1; m < month; ++m) dayOfYear += LengthOfMonth(year, m);
    const int digits[8] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10, month / 10, month % 10, day / 10,
                           day % 10};
    for (int i = 0; i < 8; ++i) entry.date[i] = static_cast<char>('0' + digits[i]);
    entry.date[8] = 0;
    entry.year = static_cast<std::uint16_t>(year);
    entry.dayOfYear = static_cast<std::uint16_t>(dayOfYear);
    return DateOk;
}

// A date with its year in front is read as month then day whatever order says.
DateStatus SetEntryDate(const DateParts& parts, BankDateOrder order, IncomingEntry& entry) {
    if (parts.yearFirst || order == BankDateMonthDay) return SetEntryDay(parts.year, parts.first, parts.second, entry);
    return SetEntryDay(parts.year, parts.second, parts.first, entry);
}

// The first eight digits are the day, and whatever follows, such as a time, is ignored.
DateStatus SetEntryDateFromOfx(const char* text, IncomingEntry& entry) {
    const char* at = SkipBlanks(text);
    int value;
    int count;
    const char* end = Number(at, value, count);
    if (count < 8) return DateNotADate;
    (void)end;
    int numbers[3] = {0, 0, 0};
    // The digits are taken from the text again because Number stops adding at nine:
    // "20240301120000" gives 2024, 3 and 1.
    for (int i = 0; i < 8; ++i) {
        const int slot = i < 4 ? 0 : i < 6 ? 1 : 2;
        numbers[slot] = numbers[slot] * 10 + (at[i] - '0');
    }
    return SetEntryDay(numbers[0], numbers[1], numbers[2], entry);
}

// Days since 1 January 1980, which is 0, so that dates can be compared and subtracted across
// years.
std::int32_t IncomingDayNumber(std::uint16_t year, std::uint16_t dayOfYear) {
    const std::int32_t years = static_cast<std::int32_t>(year) - 1980;
    // Leap years from 1980 up to the year before: every fourth (2000 is one; the
    // register's years end before 2100).
    const std::int32_t leap = years >= 0 ? (years + 3) / 4 : -((-years) / 4);
    // For 1 January 1981 this is 365 + (1 + 3) / 4 + 1 - 1 = 366, the length of the leap year
    // 1980.
    return years * 365 + leap + static_cast<std::int32_t>(dayOfYear) - 1;
}

// The reverse of IncomingDayNumber, also for days before 1980. Number 60 loses 31 for January and
// 29 for February 1980, which leaves 0: 1 March.
void DayFromNumber(std::int32_t number, int& year, int& month, int& day) {
    year = 1980;
    while (number < 0) {
        --year;
        number += LengthOfMonth(year, 2) == 29 ? 366 : 365;
    }
    for (;;) {
        const int length = LengthOfMonth(year, 2) == 29 ? 366 : 365;
        if (number < length) break;
        number -= length;
        ++year;
    }
    month = 1;
    while (number >= LengthOfMonth(year, month)) number -= LengthOfMonth(year, month++);
    day = number + 1;
}

// Meant for messages: past 40 characters the text is cut and given "...", 43 in all, which fits
// cut with its terminator.
void QuoteText(const char* ansi, char* out, std::size_t size) {
    char cut[48];
    const std::size_t length = std::strlen(ansi);
    snprintf(cut, sizeof cut, "%.*s%s", length > 40 ? 40 : static_cast<int>(length), ansi, length > 40 ? "..." : "");
    AnsiToUtf8(cut, sizeof cut, out, size);
}
