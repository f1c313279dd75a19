#include "ledger/amounts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Inserts one character at position at; false (text unchanged) when it would not fit.
bool InsertAt(char* text, std::size_t size, std::size_t length, std::size_t at, char c) {
    if (length + 2 > size) return false;
    std::memmove(text + at + 1, text + at, length - at + 1);
    text[at] = c;
    return true;
}

// Removes, scanning from the end so that removals never shift a character still to be
// looked at, every character that keep() refuses. keep() is asked with the character's
// position in the original text, which the backwards scan leaves unchanged.
template <typename Keep>
void RemoveCharacters(char* text, Keep keep) {
    std::size_t length = std::strlen(text);
    for (std::size_t i = length; i-- > 0;) {
        if (keep(text[i], i)) continue;
        std::memmove(text + i, text + i + 1, length - i);
        --length;
    }
}

// Whether the cleaned text, rounded to cents, lies outside the bounds.
int OutsideBounds(const char* text, double lowest, double highest) {
    const double value = AmountFromText(text);
    return value > highest || value < lowest ? 1 : 0;
}

// Adds one to a text of decimal digits in place; false when a digit more would be needed.
bool IncrementDigits(char* digits, std::size_t length) {
    for (std::size_t i = length; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

const char kPlaceholder[] = "*******.**";

void CleanSigned(char* text) {
    RemoveCharacters(text, [](char c, std::size_t i) { return IsDigit(c) || c == '.' || (c == '-' && i == 0); });
}

// Whether the commas among the integer part's digits are thousands groups: a first group
// of one to three digits that does not begin with 0, then groups of exactly three. Only
// digits and commas count (the cleaning removes blanks and the sign); no comma passes.
bool CommasAreThousandsGroups(const char* text, std::size_t length) {
    std::size_t group = 0;  // digits since the last comma
    std::size_t commas = 0;
    bool leadingZero = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (commas == 0 && group == 0) leadingZero = c == '0';
            ++group;
        } else if (c == ',') {
            const bool fits = commas == 0 ? group >= 1 && group <= 3 && !leadingZero : group == 3;
            if (!fits) return false;
            ++commas;
            group = 0;
        }
    }
    return commas == 0 || group == 3;
}

}  // namespace

bool IsWellFormedAmount(const char* text) {
    const char* point = std::strchr(text, '.');
    if (!point) return CommasAreThousandsGroups(text, std::strlen(text));
    // Neither a second point nor a comma among the decimals.
    if (std::strpbrk(point + 1, ".,")) return false;
    return CommasAreThousandsGroups(text, static_cast<std::size_t>(point - text));
}

bool IsUsableAmount(double value) { return std::isfinite(value) && value >= 0.0; }

double AmountFromText(const char* text) {
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    // The whole cents as decimal digits: the integer part (without its leading zeros,
    // and a 0 in front for the carry) and two decimals. Longer than any register, dialog
    // or file amount can be; a longer number is beyond every limit anyway.
    char cents[72];
    std::size_t length = 0;
    cents[length++] = '0';
    for (; *at == '0'; ++at) {}
    for (; IsDigit(*at); ++at) {
        if (length + 3 >= sizeof cents) return negative ? -HUGE_VAL : HUGE_VAL;
        cents[length++] = *at;
    }
    const char* decimals = *at == '.' ? at + 1 : at;
    int taken = 0;
    for (; taken < 2 && IsDigit(decimals[taken]); ++taken) cents[length++] = decimals[taken];
    for (; taken < 2; ++taken) cents[length++] = '0';
    // The digit after the cents decides: 5 or more rounds away from zero.
    const char* next = decimals;
    for (int i = 0; i < 2 && IsDigit(*next); ++i) ++next;
    if (*next >= '5' && *next <= '9') IncrementDigits(cents, length);
    // Back to a number through the standard conversion of "<integer>.<cents>".
    char number[sizeof cents + 3];
    snprintf(number, sizeof number, "%s%.*s.%.2s", negative ? "-" : "", static_cast<int>(length - 2), cents,
             cents + length - 2);
    return RoundToCents(std::strtod(number, nullptr));
}

double RoundToCents(double value) {
    if (!std::isfinite(value)) return value;
    const double rounded = std::round(value * 100.0) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

void FormatBalanceText(double value, char* out, std::size_t size) {
    if (std::isnan(value)) {
        snprintf(out, size, "%s", kPlaceholder);
    } else if (value > kBalanceLimit) {
        snprintf(out, size, "%s", kPlaceholder);
    } else if (value < -kBalanceLimit) {
        snprintf(out, size, "%s", "-*******.**");
    } else {
        snprintf(out, size, "%1.2f", value);
    }
}

bool FormatAmountText(double value, char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = 0;
    if (value == 0.0) return true;
    const int written = IsUsableAmount(value) && !IsBeyondBalanceLimit(value) ? snprintf(out, size, "%1.2f", value)
                                                                             : snprintf(out, size, "%s", kPlaceholder);
    if (written >= 0 && static_cast<std::size_t>(written) < size) return true;
    out[0] = 0;
    return false;
}

void GroupThousands(char* text, std::size_t size) {
    std::size_t length = std::strlen(text);
    const bool negative = text[0] == '-';
    const std::size_t sign = negative ? 1 : 0;
    // In front of the last three integer digits, the point and the two decimals.
    if (length > 6 + sign && InsertAt(text, size, length, length - 6, ',')) ++length;
    // In front of the next three integer digits.
    if (length > 10 + sign) InsertAt(text, size, length, length - 10, ',');
}

namespace {

// The cents of |value| as "%1.2f" rounds them, or false where the hundredfold value lies
// so near half a cent that only the standard conversion can tell (an exact x.125 and its
// like). Below a billion cents the product is within a ten-millionth of a cent of exact.
bool CentsOfMagnitude(double value, long long& cents) {
    const double hundredfold = std::fabs(value) * 100.0;
    const double whole = std::floor(hundredfold);
    const double fraction = hundredfold - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    cents = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

// "-1,234,567.89": the sign, the integer digits in groups of three, two decimals.
void WriteGroupedCents(bool negative, long long cents, char* out) {
    char digits[24];
    int count = 0;
    long long integer = cents / 100;
    do {
        digits[count++] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer > 0);
    std::size_t at = 0;
    if (negative) out[at++] = '-';
    // Only the two commas GroupThousands would insert, since balances stop below ten million.
    for (int index = count; index-- > 0;) {
        out[at++] = digits[index];
        if (index == 3 || index == 6) out[at++] = ',';
    }
    out[at++] = '.';
    out[at++] = static_cast<char>('0' + cents % 100 / 10);
    out[at++] = static_cast<char>('0' + cents % 10);
    out[at] = 0;
}

void FormatGroupedByTheStandardConversion(double value, MoneyKind kind, char* out, std::size_t size) {
    if (kind == MoneyBalance) FormatBalanceText(value, out, size);
    else FormatAmountText(value, out, size);
    GroupThousands(out, size);
}

}  // namespace

void FormatGroupedMoney(double value, MoneyKind kind, char* out, std::size_t size) {
    long long cents = 0;
    if (size < kBalanceTextSize || IsBeyondBalanceLimit(value) || (kind == MoneyAmount && !IsUsableAmount(value)) ||
        !CentsOfMagnitude(value, cents)) {
        FormatGroupedByTheStandardConversion(value, kind, out, size);
        return;
    }
    if (kind == MoneyAmount && value == 0.0) {
        out[0] = 0;
        return;
    }
    // "%1.2f" shows the sign of any negative value, -0 and what rounds to 0.00 included.
    WriteGroupedCents(std::signbit(value), cents, out);
}

int CheckAmountChars(const char* text) {
    for (; *text; ++text) {
        const char c = *text;
        if (!IsDigit(c) && c != '.' && c != ',' && c != ' ') return 1;
    }
    return 0;
}

int CleanAmount(char* text) {
    const bool wellFormed = IsWellFormedAmount(text);
    RemoveCharacters(text, [](char c, std::size_t) { return IsDigit(c) || c == '.'; });
    if (!wellFormed) return 1;
    // Only digits and points are left, so the value is never negative.
    return OutsideBounds(text, 0.0, kGridAmountLimit);
}

int CheckSignedAmountChars(const char* text) {
    for (std::size_t i = 0; text[i]; ++i) {
        const char c = text[i];
        if (IsDigit(c) || c == '.' || c == ',' || (c == '-' && i == 0)) continue;
        return 1;
    }
    return 0;
}

int CleanOpeningAmount(char* text) {
    const bool wellFormed = IsWellFormedAmount(text);
    CleanSigned(text);
    return wellFormed ? OutsideBounds(text, kOpeningAmountLowest, kOpeningAmountHighest) : 1;
}

int CleanStatementAmount(char* text) {
    const bool wellFormed = IsWellFormedAmount(text);
    CleanSigned(text);
    return wellFormed ? OutsideBounds(text, kStatementAmountLowest, kStatementAmountHighest) : 1;
}
