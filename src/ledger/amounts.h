#pragma once
#include <cstddef>

// Money is held in doubles and shown with two decimals and thousands commas.

// Balances and differences strictly inside (-kZeroBand, kZeroBand) are exactly 0, so
// that rounding noise never shows as -0.00 or spoils "balanced".
constexpr double kZeroBand = 0.001;
// Beyond this (in either direction) a balance no longer fits its field on the screen.
constexpr double kBalanceLimit = 9999999.99;
// Largest payment or deposit typed into the register.
constexpr double kGridAmountLimit = 999999.99;
// The ending balance of a new account: down to seven integer digits, up to six.
constexpr double kOpeningAmountLowest = -9999999.99;
constexpr double kOpeningAmountHighest = 999999.99;
// The statement balance typed when reconciling.
constexpr double kStatementAmountLowest = -9999999.99;
constexpr double kStatementAmountHighest = 9999999.99;

// Room for any balance text with its commas ("-*,***,***.**" or "-9,999,999.99").
constexpr std::size_t kBalanceTextSize = 16;

// Exactly 0 for a value in the zero band, otherwise the value.
inline double SnapToZero(double value) { return value > -kZeroBand && value < kZeroBand ? 0.0 : value; }
// Whether a balance is beyond the balance limit (the limits themselves are not). A value
// that is not a number at all (from a damaged file) is beyond it too.
inline bool IsBeyondBalanceLimit(double value) { return !(value <= kBalanceLimit && value >= -kBalanceLimit); }
// Whether an amount read from a file is one the register can hold: finite and not
// negative. Any other amount counts as beyond the limits wherever it is summed or shown.
bool IsUsableAmount(double value);

// The value of a cleaned amount text (digits, points, a leading minus), read as the
// standard conversion reads it (the longest number at the start: "1.2.3" is 1.2, "."
// is 0) and rounded to whole cents by its decimal digits, halves away from zero:
// "1234.556" is 1234.56, "0.005" is 0.01, "-0.005" is -0.01. Every typed amount is
// taken through this before it is stored or compared.
double AmountFromText(const char* text);
// A computed value (a difference of two amounts) rounded to whole cents, halves away
// from zero, with -0 made 0.
double RoundToCents(double value);

// A balance as text: "%1.2f", or "*******.**" / "-*******.**" beyond the limit.
// Commas are not included; the caller passes the text through GroupThousands.
void FormatBalanceText(double value, char* out, std::size_t size);
// A payment or deposit as text: "%1.2f", or empty for 0 (an empty column). No commas.
// An amount that is not usable or is beyond the balance limit shows the placeholder
// "*******.**". A text that would not fit size is never cut: out is left empty and the
// result is false.
bool FormatAmountText(double value, char* out, std::size_t size);

// Inserts at most two thousands commas into a number text in place ("1234567.89"
// becomes "1,234,567.89", "*******.**" becomes "*,***,***.**"). size is the storage
// of text; a comma that would not fit is left out rather than cut the text.
void GroupThousands(char* text, std::size_t size);

// What a money column shows, as the register shows it.
enum MoneyKind : int { MoneyBalance = 0, MoneyAmount = 1 };
// The text of value as FormatBalanceText (MoneyBalance) or FormatAmountText (MoneyAmount)
// followed by GroupThousands give it, byte for byte, written by hand: a long listing is
// mostly these texts. size must be at least kBalanceTextSize; a smaller out is filled by
// those functions themselves.
void FormatGroupedMoney(double value, MoneyKind kind, char* out, std::size_t size);

// The checks of typed amounts. Each returns 1 when the text is unacceptable and 0 when
// it is acceptable; an empty text is acceptable (it means 0).
//
// Register Payment and Deposit cells: digits, point, comma and blank only (no minus).
int CheckAmountChars(const char* text);
// After CheckAmountChars: keeps only digits and points, in place, and refuses a text that
// is not well formed (below) and a value above kGridAmountLimit once rounded to cents.
int CleanAmount(char* text);
// The ending-balance and statement-balance dialogs: digits, point, comma, and a minus
// sign only as the first character.
int CheckSignedAmountChars(const char* text);
// After CheckSignedAmountChars: keeps digits, points and a leading minus sign, in place,
// and refuses a text that is not well formed and a value outside
// kOpeningAmountLowest..kOpeningAmountHighest.
int CleanOpeningAmount(char* text);
// As CleanOpeningAmount, within kStatementAmountLowest..kStatementAmountHighest.
int CleanStatementAmount(char* text);

// The one shape every typed amount must have before its commas go, in the register and in
// the dialogs alike: at most one decimal point, no comma after it, and commas only between
// thousands groups of the integer part ("1,234.56", "12,345", "999,999.99"). A slipped
// decimal comma ("12,50") or a stray one ("1,2345", "1,23,456", ",123", "1,,234",
// "0,500", "1,") would otherwise vanish and leave another number. Blanks and a sign are
// not counted: the character checks decide about them.
bool IsWellFormedAmount(const char* text);
