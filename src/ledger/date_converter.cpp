#include "ledger/date_converter.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr DatePattern kPatterns[] = {
    {"MM/DD/YY", "12/31/04"},
    {"DD/MM/YY", "31/12/04"},
    {"YY/MM/DD", "04/12/31"},
    {"YY/DD/MM", "04/31/12"},
};

// Only years that a two-digit display shows and reads back unchanged are accepted in
// four digits.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2079;

// A valid format number; anything else is read as format 0, as SetDateFormat stores it.
int FormatIndex(std::int32_t format) { return format >= 0 && format <= 3 ? format : 0; }

// February has 29 days in every year divisible by 4: within 1980..2079 that is exact.
int MonthLength(int month, int year) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0) return 29;
    return kLengths[month - 1];
}

// The typed year part as a four-digit year, or 0 when it is refused.
int FullYear(int value, int digits) {
    if (digits <= 2) return value >= 80 ? 1900 + value : 2000 + value;
    if (digits == 4 && value >= kFirstYear && value <= kLastYear) return value;
    return 0;
}

// The date text "%4u%02d%02d" of a checked date: a four-digit year, month and day in two.
void WriteDateText(char (&out)[kDateTextSize], int year, int month, int day) {
    const int digits[8] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10,
                           month / 10,  month % 10,      day / 10,       day % 10};
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>('0' + digits[i]);
    out[8] = 0;
}

struct DateParts {
    int value[3] = {};
    int digits[3] = {};
};

// Checks the characters, the length and the slashes, and reads the three parts.
bool SplitDate(const char* text, DateParts& parts) {
    constexpr int kLongest = static_cast<int>(kTypedDateSize) - 1;
    int length = 0;
    int slashes = 0;
    // Nothing beyond the first character too many is read: such a text is refused anyway.
    for (; length <= kLongest && text[length] != 0; ++length) {
        const char c = text[length];
        if (c == '/') {
            if (++slashes > 2) return false;
            continue;
        }
        if (c < '0' || c > '9') return false;
        parts.value[slashes] = parts.value[slashes] * 10 + (c - '0');
        ++parts.digits[slashes];
    }
    return length >= 5 && length <= kLongest && slashes == 2;
}

}  // namespace

void DateConverter::SetDateFormat(int value) { dateFormat = value >= 0 && value <= 3 ? value : 0; }

bool DateConverter::ParseDate(const char* text) {
    day = month = year = dayOfYear = 0;
    DateParts parts;
    if (!SplitDate(text, parts)) return false;

    // Which part is the day, the month and the year in each format.
    static constexpr int kOrder[4][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    const int* order = kOrder[FormatIndex(dateFormat)];
    const int newDay = parts.value[order[0]];
    const int newMonth = parts.value[order[1]];
    const int newYear = FullYear(parts.value[order[2]], parts.digits[order[2]]);

    if (newYear == 0) return false;
    if (newMonth < 1 || newMonth > 12) return false;
    if (newDay < 1 || newDay > MonthLength(newMonth, newYear)) return false;

    int newDayOfYear = newDay;
    for (int m = 1; m < newMonth; ++m) newDayOfYear += MonthLength(m, newYear);

    day = static_cast<std::int16_t>(newDay);
    month = static_cast<std::int16_t>(newMonth);
    year = static_cast<std::int16_t>(newYear);
    dayOfYear = static_cast<std::int16_t>(newDayOfYear);
    WriteDateText(dateText, newYear, newMonth, newDay);
    return true;
}

void DateConverter::DisplayDate(const char* storedDateText, char* out, std::size_t size) const {
    if (size == 0) return;
    int length = 0;
    while (length < 8 && storedDateText[length] != 0) ++length;
    if (length == 0) {
        out[0] = 0;
        return;
    }
    auto digit = [&](int i) { return i < length ? storedDateText[i] : '0'; };
    const char yy[2] = {digit(2), digit(3)};
    const char mm[2] = {digit(4), digit(5)};
    const char dd[2] = {digit(6), digit(7)};
    const char* first[4] = {mm, dd, yy, yy};
    const char* second[4] = {dd, mm, mm, dd};
    const char* third[4] = {yy, yy, dd, mm};
    const int f = FormatIndex(dateFormat);
    // Written by hand, as a long listing shows a date on every line; no part holds a 0.
    char text[kDisplayDateSize];
    const char* parts[3] = {first[f], second[f], third[f]};
    for (int part = 0; part < 3; ++part) {
        text[part * 3] = parts[part][0];
        text[part * 3 + 1] = parts[part][1];
        text[part * 3 + 2] = part < 2 ? '/' : 0;
    }
    // Cut to out as a bounded copy cuts it, always terminated.
    const std::size_t kept = size - 1 < kDisplayDateSize - 1 ? size - 1 : kDisplayDateSize - 1;
    std::memcpy(out, text, kept);
    out[kept] = 0;
}

void DateConverter::TodayText(char* out, std::size_t size) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    snprintf(out, size, "%4d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

DatePattern DateConverter::GetFormatPattern() const { return kPatterns[FormatIndex(dateFormat)]; }

bool DateErrorText(const DateConverter& converter, int variant, char* out, std::size_t size) {
    const DatePattern p = converter.GetFormatPattern();
    switch (variant) {
    case 0:
        snprintf(out, size, "Enter a valid date in the following format %s (i.e. %s) or delete this transaction.",
                 p.pattern, p.example);
        return true;
    case 1:
        snprintf(out, size, "Enter a valid date in the following format %s (i.e. %s).", p.pattern, p.example);
        return true;
    case 2:
        snprintf(out, size, "Enter a valid \"Range From\" date in the following format %s (i.e. %s).", p.pattern,
                 p.example);
        return true;
    case 3:
        snprintf(out, size, "Enter a valid \"Range To\" date in the following format %s (i.e. %s).", p.pattern,
                 p.example);
        return true;
    default:
        if (size > 0) out[0] = 0;
        return false;
    }
}

void StatementDateFormatHint(const DateConverter& converter, char* out, std::size_t size) {
    snprintf(out, size, "Enter the date from your last statement for this checking account.  Format:  %s",
             converter.GetFormatPattern().pattern);
}

void StatementDateExampleHint(const DateConverter& converter, char* out, std::size_t size) {
    snprintf(out, size, "(i.e. %s).", converter.GetFormatPattern().example);
}
