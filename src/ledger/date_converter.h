#pragma once
#include <cstddef>
#include <cstdint>

// The four orders in which dates are typed and shown; every order uses a two-digit year.
enum DateFormat : std::int32_t {
    DateFormatMonthDayYear = 0,   // "MM/DD/YY"
    DateFormatDayMonthYear = 1,   // "DD/MM/YY"
    DateFormatYearMonthDay = 2,   // "YY/MM/DD"
    DateFormatYearDayMonth = 3,   // "YY/DD/MM"
};

// The pattern of a date format and its example, always 31 December 2004.
struct DatePattern {
    const char* pattern;   // e.g. "MM/DD/YY"
    const char* example;   // e.g. "12/31/04"
};

// Buffer sizes: a date text "YYYYMMDD" and a display text "MM/DD/YY", each with its 0 byte.
constexpr std::size_t kDateTextSize = 9;
constexpr std::size_t kDisplayDateSize = 9;
// A typed date may carry its year in four digits ("12/31/2026"): every field and buffer
// that takes a typed date holds ten characters and the 0 byte.
constexpr std::size_t kTypedDateSize = 11;

// Parses, checks and converts dates between the typed display text, the stored
// eight-digit date text and year plus day of year. A newly made converter has every
// field 0, so its format is "MM/DD/YY" until SetDateFormat chooses another.
class DateConverter {
public:
    // The last parsed date. After a failed parse these are not to be used.
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    char dateText[kDateTextSize] = {};   // last successfully parsed date, "YYYYMMDD"
    std::int16_t dayOfYear = 0;
    std::int32_t dateFormat = DateFormatMonthDayYear;

    // Stores value when it is 0 to 3, otherwise format 0.
    void SetDateFormat(int value);

    // Reads a typed date in the current format: 5 to 10 characters, digits and exactly
    // two slashes. On success day, month, year, dateText and dayOfYear describe it. The
    // two-digit year 80..99 means 1980..1999 and 00..79 means 2000..2079; a four-digit
    // year 1980..2079 is taken as it stands ("12/31/2026"), and any other year part of
    // three or more digits is refused, so that every stored date shows in two digits and
    // reads back as the same day. The text itself is not changed.
    bool ParseDate(const char* text);

    // The display text of a stored date text in the current format; empty for an empty
    // date text. Reads at most eight characters of dateText; missing characters show as 0.
    void DisplayDate(const char* storedDateText, char* out, std::size_t size) const;

    // Today's local date as a date text "YYYYMMDD".
    void TodayText(char* out, std::size_t size) const;

    DatePattern GetFormatPattern() const;
};

// Title of the date error message box.
inline constexpr const char kDateErrorTitle[] = "Incorrect Date Format";

// The date error message for the current format. Variant 0: committing a register row,
// 1: the statement-date dialog, 2 and 3: the "Range From" / "Range To" print fields.
// Returns false and writes an empty text for any other variant.
bool DateErrorText(const DateConverter& converter, int variant, char* out, std::size_t size);

// The two hint texts of the statement-date dialog for the current format: the line that
// names the pattern (control 2501) and the example line (control 2502).
void StatementDateFormatHint(const DateConverter& converter, char* out, std::size_t size);
void StatementDateExampleHint(const DateConverter& converter, char* out, std::size_t size);
