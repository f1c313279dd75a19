#include "ledger/amounts.h"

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

// Reads the cleaned text as the standard conversion does (the longest number at the
// start: "1.2.3" is 1.2, "." is 0) and tells whether it lies outside the bounds.
int OutsideBounds(const char* text, double lowest, double highest) {
    const double value = std::strtod(text, nullptr);
    return value > highest || value < lowest ? 1 : 0;
}

void CleanSigned(char* text) {
    RemoveCharacters(text, [](char c, std::size_t i) { return IsDigit(c) || c == '.' || (c == '-' && i == 0); });
}

}  // namespace

void FormatBalanceText(double value, char* out, std::size_t size) {
    if (value > kBalanceLimit) {
        snprintf(out, size, "%s", "*******.**");
    } else if (value < -kBalanceLimit) {
        snprintf(out, size, "%s", "-*******.**");
    } else {
        snprintf(out, size, "%1.2f", value);
    }
}

void FormatAmountText(double value, char* out, std::size_t size) {
    if (value == 0.0) {
        if (size > 0) out[0] = 0;
        return;
    }
    snprintf(out, size, "%1.2f", value);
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

int CheckAmountChars(const char* text) {
    for (; *text; ++text) {
        const char c = *text;
        if (!IsDigit(c) && c != '.' && c != ',' && c != ' ') return 1;
    }
    return 0;
}

int CleanAmount(char* text) {
    RemoveCharacters(text, [](char c, std::size_t) { return IsDigit(c) || c == '.'; });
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
    CleanSigned(text);
    return OutsideBounds(text, kOpeningAmountLowest, kOpeningAmountHighest);
}

int CleanStatementAmount(char* text) {
    CleanSigned(text);
    return OutsideBounds(text, kStatementAmountLowest, kStatementAmountHighest);
}
