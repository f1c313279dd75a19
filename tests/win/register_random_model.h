#pragma once
// The randomized register walk's own account of what the register must hold: the entries
// as the user committed them, the row being edited as the user sees it, and the rules of
// checking and committing a row, of the guards of the menu commands and of the messages
// each refusal shows. It knows nothing of windows: the walk tells it where the cursor is
// and which entry the cursor row shows, as a person reads them off the screen.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace register_random {

constexpr int kMark = 0, kDate = 1, kNumber = 2, kDescription = 3, kPayment = 4, kDeposit = 5, kBalance = 6;
// What each cell takes: the R mark, a date of up to ten characters, a four-character
// number, the 89 characters of a description, an amount's 93.
constexpr std::size_t kCellLimit[6] = {1, 10, 4, 89, 93, 93};

// A day of the calendar the register accepts (1980 to 2079).
struct Day {
    int year = 0, month = 0, day = 0;

    bool Valid() const { return year != 0; }
    static int MonthLength(int month, int year) {
        static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return month == 2 && year % 4 == 0 ? 29 : kLengths[month - 1];
    }
    int DayOfYear() const {
        int total = day;
        for (int m = 1; m < month; ++m) total += MonthLength(m, year);
        return total;
    }
    // One number per day, in date order.
    int Key() const { return Valid() ? year * 1000 + DayOfYear() : 0; }
    std::string Text() const {
        if (!Valid()) return "";
        char text[16];
        snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
        return text;
    }
    // The day n days later (or earlier), kept within the register's years.
    Day Plus(int n) const {
        Day d = *this;
        for (; n > 0; --n) {
            if (++d.day > MonthLength(d.month, d.year)) {
                d.day = 1;
                if (++d.month > 12) d.month = 1, ++d.year;
            }
        }
        for (; n < 0; ++n) {
            if (--d.day < 1) {
                if (--d.month < 1) d.month = 12, --d.year;
                d.day = MonthLength(d.month, d.year);
            }
        }
        if (d.year < 1980 || d.year > 2079) return *this;
        return d;
    }
    bool operator==(const Day& o) const { return year == o.year && month == o.month && day == o.day; }
};

// The order of day, month and year in each date format, and the messages' pattern.
struct FormatInfo {
    int dayPart, monthPart, yearPart;
    const char* pattern;
    const char* example;
};
inline const FormatInfo& Format(int format) {
    static const FormatInfo kFormats[4] = {
        {1, 0, 2, "MM/DD/YY", "12/31/04"},
        {0, 1, 2, "DD/MM/YY", "31/12/04"},
        {2, 1, 0, "YY/MM/DD", "04/12/31"},
        {1, 2, 0, "YY/DD/MM", "04/31/12"},
    };
    return kFormats[format >= 0 && format <= 3 ? format : 0];
}

// A typed date as the register reads it: digits and two slashes, five to ten
// characters, a two-digit year (80-99 the 1900s, else the 2000s) or a four-digit one
// from 1980 to 2079, a real month and day.
inline std::optional<Day> ParseDate(const std::string& text, int format) {
    if (text.size() < 5 || text.size() > 10) return std::nullopt;
    int value[3] = {}, digits[3] = {}, part = 0;
    for (char c : text) {
        if (c == '/') {
            if (++part > 2) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            value[part] = value[part] * 10 + (c - '0');
            ++digits[part];
        } else {
            return std::nullopt;
        }
    }
    if (part != 2) return std::nullopt;
    const FormatInfo& f = Format(format);
    Day d;
    const int y = value[f.yearPart], yearDigits = digits[f.yearPart];
    if (yearDigits <= 2) d.year = y >= 80 ? 1900 + y : 2000 + y;
    else if (yearDigits == 4 && y >= 1980 && y <= 2079) d.year = y;
    else return std::nullopt;
    d.month = value[f.monthPart];
    d.day = value[f.dayPart];
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > Day::MonthLength(d.month, d.year)) return std::nullopt;
    return d;
}

inline std::string DisplayDate(const Day& d, int format) {
    if (!d.Valid()) return "";
    const int parts[3] = {d.month, d.day, d.year % 100};  // by the order's part numbers below
    const FormatInfo& f = Format(format);
    int at[3];
    at[f.monthPart] = parts[0];
    at[f.dayPart] = parts[1];
    at[f.yearPart] = parts[2];
    char text[16];
    snprintf(text, sizeof text, "%02d/%02d/%02d", at[0], at[1], at[2]);
    return text;
}

// A typed date written the way a person might: padded or not, or with a four-digit year.
inline std::string TypedDate(const Day& d, int format, int style) {
    const FormatInfo& f = Format(format);
    int at[3];
    at[f.monthPart] = d.month;
    at[f.dayPart] = d.day;
    at[f.yearPart] = d.year % 100;
    char text[32];
    if (style == 1) {
        snprintf(text, sizeof text, "%d/%d/%d", at[0], at[1], at[2]);
        if (ParseDate(text, format) && *ParseDate(text, format) == d) return text;
    } else if (style == 2) {
        at[f.yearPart] = d.year;
        snprintf(text, sizeof text, "%02d/%02d/%d", at[0], at[1], at[2]);
        return text;
    }
    return DisplayDate(d, format);
}

// "1234567.89" with its thousands commas, as the register shows amounts and balances.
inline std::string GroupThousands(std::string s) {
    const bool negative = !s.empty() && s[0] == '-';
    if (s.size() > (negative ? 7u : 6u)) s.insert(s.size() - 6, ",");
    if (s.size() > (negative ? 11u : 10u)) s.insert(s.size() - 10, ",");
    return s;
}
inline std::string CentsText(std::int64_t cents) {
    char text[32];
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
             static_cast<long long>(magnitude % 100));
    return text;
}
inline std::string AmountText(std::int64_t cents) { return cents == 0 ? "" : GroupThousands(CentsText(cents)); }
inline std::string BalanceText(std::int64_t cents) { return GroupThousands(CentsText(cents)); }
// What an amount cell's text leaves once everything but digits and points is gone.
inline std::string Cleaned(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    return out;
}
// An amount cell holding the cursor shows its amount without commas.
inline std::string Stripped(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    return out.empty() ? text : out;
}

// Commas, where there are any, stand only before the point, between groups of three
// digits after a first group of one to three that does not start with 0.
inline bool CommasGroupThousands(const std::string& text) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    if (point != std::string::npos && text.find(',', point) != std::string::npos) return false;
    if (whole.find(',') == std::string::npos) return true;
    std::vector<std::string> groups(1);
    for (char c : whole) {
        if (c == ',') groups.emplace_back();
        else groups.back() += c;
    }
    if (groups[0].empty() || groups[0].size() > 3 || groups[0][0] == '0') return false;
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return false;
    return true;
}

// A typed amount: digits, points, commas that group thousands, and blanks; at most one point once the commas
// and blanks are gone; rounded to whole cents (halves up); at most 999,999.99.
struct Amount {
    bool bad = false;
    std::int64_t cents = 0;
};
inline Amount ReadAmount(const std::string& text) {
    Amount a;
    std::string digits, withCommas;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
        else if (c != ',' && c != ' ') a.bad = true;
        if (c != ' ') withCommas += c;
    }
    if (!CommasGroupThousands(withCommas)) a.bad = true;
    const size_t point = digits.find('.');
    if (point != std::string::npos && digits.find('.', point + 1) != std::string::npos) a.bad = true;
    if (a.bad) return a;
    const std::string whole = digits.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : digits.substr(point + 1);
    if (whole.size() > 9) {
        a.bad = true;
        return a;
    }
    std::int64_t cents = whole.empty() ? 0 : std::atoll(whole.c_str()) * 100;
    for (int i = 0; i < 2; ++i) cents += (i < static_cast<int>(decimals.size()) ? decimals[i] - '0' : 0) * (i == 0 ? 10 : 1);
    if (decimals.size() > 2 && decimals[2] >= '5') ++cents;
    a.cents = cents;
    a.bad = cents > 99999999;
    return a;
}

// One entry as committed into the register. The description names it: the walk keeps
// every description unique, so that a person (and the model) can tell every entry by it.
struct Entry {
    int id = 0;
    bool mark = false;
    Day date;
    std::string number;
    std::string description;
    std::int64_t payment = 0, deposit = 0;  // cents
    bool blankTail = false;  // the empty entry offered below the last one, not in the file until dated
    bool inserted = false;   // made by New Transaction, not in the file until dated

    std::array<std::string, 6> Cells(int format) const {
        return {mark ? "R" : "", DisplayDate(date, format), number, description, AmountText(payment),
                AmountText(deposit)};
    }
};

// One message box as the user saw it.
struct Box {
    std::string caption, text;
    bool operator==(const Box& o) const { return caption == o.caption && text == o.text; }
};

inline Box DateMessage(int format) {
    char text[160];
    snprintf(text, sizeof text, "Enter a valid date in the following format %s (i.e. %s) or delete this transaction.",
             Format(format).pattern, Format(format).example);
    return {"Incorrect Date Format", text};
}
inline Box MarkMessage() { return {"Entry Error", "The Rectified field can only have the letter \"R\"."}; }
inline Box AmountMessage() {
    return {"Amount Error", "Enter an amount from 0 to 999,999.99\nin the following format 000,000.00."};
}

enum class Peeked { Bad, Ok, Empty };

class RegisterModel {
public:
    std::map<int, Entry> entries;
    int nextId = 1;
    int format = 0;
    int view = 1;  // 1 Current (reconciled entries hidden), 0 All
    bool modified = false;

    // The cursor row as the user sees it: the entry it shows, whether that entry was the
    // list's last when the cursor came to it, and what its cells hold now.
    int bound = -1;
    bool boundIsTail = false;
    std::array<std::string, 6> cells;
    bool edited = false;  // something was typed into the row since it was last shown
    std::array<bool, 6> typed{};  // the cells typed into since then

    std::vector<Box> boxes;   // the messages the action being judged must bring, in order
    std::string unmodelled;   // why the model cannot judge (a state the walk never makes)

    int Add(Entry e) {
        e.id = nextId++;
        entries[e.id] = e;
        return e.id;
    }
    Entry& Bound() { return entries.at(bound); }
    const Entry& Bound() const { return entries.at(bound); }
    bool Shown(const Entry& e) const { return view == 0 || !e.mark; }

    // The entries in list order: by date; the undated ones where no dated one can be
    // compared with them (the walk only ever has one, the row being typed).
    std::vector<const Entry*> InOrder() const {
        std::vector<const Entry*> out;
        for (const auto& [id, e] : entries)
            if (!e.blankTail) out.push_back(&e);
        std::stable_sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->date.Key() < b->date.Key(); });
        for (const auto& [id, e] : entries)
            if (e.blankTail) out.push_back(&e);
        return out;
    }
    bool IsLast(int id) const {
        const auto order = InOrder();
        return !order.empty() && order.back()->id == id;
    }
    // Whether the view holds an entry besides the blank one at the end.
    bool ViewHoldsMoreThan(int id) const {
        for (const auto& [other, e] : entries)
            if (other != id && Shown(e)) return true;
        return false;
    }

    Day dateAtBind;  // the entry's date when the cursor came to its row

    void Bind(int id) {
        bound = id;
        boundIsTail = Bound().blankTail || IsLast(id);
        dateAtBind = Bound().date;
        ShowBound();
    }
    void ShowBound() {
        cells = Bound().Cells(format);
        edited = false;
        typed = {};
    }
    // A cell refuses each key past its field's size, so it holds the typed text's start.
    void Typed(int column, std::string text) {
        text.resize(std::min(text.size(), kCellLimit[column]));
        if (cells[column] != text) modified = true;
        cells[column] = text;
        edited = true;
        typed[column] = true;
    }
    void Remove(int id) {
        entries.erase(id);
        if (bound == id) bound = -1;
    }

    // A row nobody changed shows its entry's checked values; only a changed row or an
    // entry without a date is checked again.
    bool NeedsChecks() { return edited || !Bound().date.Valid(); }
    Peeked Peek() {
        if (!NeedsChecks()) return Peeked::Ok;
        if (ParseDate(cells[kDate], format)) return Peeked::Ok;
        return cells[kDate].empty() ? Peeked::Empty : Peeked::Bad;
    }
    // The check that reports: the date message when the row's date is not valid.
    bool CheckDate() {
        if (Peek() == Peeked::Ok) return true;
        boxes.push_back(DateMessage(format));
        return false;
    }
    bool IsBlank() const {
        return cells[kMark].empty() && cells[kNumber].empty() && cells[kDescription].empty() &&
               Cleaned(cells[kPayment]).empty() && Cleaned(cells[kDeposit]).empty();
    }
    // The blank entry at the end that nothing has been typed into.
    bool IsUntouchedBlankTail() { return Bound().blankTail && !edited && !Bound().date.Valid() && IsBlank(); }

    // Commits the row into its entry, field by field in the register's order; a refusal
    // shows one message and leaves the fields before the refused one written.
    // decidingColumn: which amount stays when both (or neither) are typed.
    bool Store(int decidingColumn, int& failedColumn) {
        if (!NeedsChecks()) return true;
        Entry& e = Bound();
        if (!cells[kMark].empty() && cells[kMark][0] != 'R') {
            boxes.push_back(MarkMessage());
            cells[kMark] = "";
            failedColumn = kMark;
            return false;
        }
        e.mark = !cells[kMark].empty();
        const auto date = ParseDate(cells[kDate], format);
        if (!date) {
            boxes.push_back(DateMessage(format));
            failedColumn = kDate;
            return false;
        }
        e.date = *date;
        e.number = cells[kNumber].substr(0, 4);
        e.description = cells[kDescription].substr(0, 89);
        const Amount payment = ReadAmount(cells[kPayment]);
        if (payment.bad) {
            boxes.push_back(AmountMessage());
            failedColumn = kPayment;
            return false;
        }
        const Amount deposit = ReadAmount(cells[kDeposit]);
        if (deposit.bad) {
            boxes.push_back(AmountMessage());
            failedColumn = kDeposit;
            return false;
        }
        const bool bothOrNeither = (payment.cents != 0) == (deposit.cents != 0);
        if (bothOrNeither && payment.cents != 0 && decidingColumn < 0)
            unmodelled = "both amounts typed under a command whose deciding column is the last key's";
        const bool paymentWins = bothOrNeither ? decidingColumn == kPayment : payment.cents != 0;
        e.payment = paymentWins ? payment.cents : 0;
        e.deposit = paymentWins ? 0 : deposit.cents;
        if (bothOrNeither) cells[paymentWins ? kDeposit : kPayment] = "";
        CheckTotals();
        return true;
    }

    // Leaving an amount cell by a key checks the amount and writes it at once.
    bool AmountCheck(int column, std::int64_t& cents) {
        const Amount a = ReadAmount(cells[column]);
        if (a.bad) {
            boxes.push_back(AmountMessage());
            return false;
        }
        cents = a.cents;
        if (NeedsChecks()) (column == kPayment ? Bound().payment : Bound().deposit) = a.cents;
        CheckTotals();
        return true;
    }

    // The guards of the menu commands.
    bool CheckLastRowDate() {
        if (boundIsTail && Peek() == Peeked::Empty) {
            if (IsBlank()) return true;
            boxes.push_back(DateMessage(format));
            return false;
        }
        return true;
    }
    enum class Discard { Pass, Refuse, Removed };
    Discard DiscardBlankLastRow(int& failedColumn) {
        const Peeked state = Peek();
        if (!boundIsTail) {
            if (state == Peeked::Ok) return Discard::Pass;
            boxes.push_back(DateMessage(format));
            failedColumn = kDate;
            return Discard::Refuse;
        }
        if (state == Peeked::Empty && IsBlank()) {
            if (entries.size() == 1) return Discard::Pass;
            Remove(bound);
            modified = false;  // what else changed is saved with the removal
            return Discard::Removed;
        }
        if (state == Peeked::Empty) {
            Store(-1, failedColumn);
            return Discard::Refuse;
        }
        return Discard::Pass;
    }
    // Commits the row before a command: one message at most, the first refusal stops it.
    bool CommitBeforeCommand(int& failedColumn) {
        if (!IsBlank() && !Store(-1, failedColumn)) return false;
        if (modified) {
            if (!IsUntouchedBlankTail() && !CheckDate()) {
                failedColumn = kDate;
                return false;
            }
            if (!IsUntouchedBlankTail() && !Store(-1, failedColumn)) return false;
            modified = false;
        }
        return true;
    }

    // Every entry is known by its description: two alike (a written list of actions can
    // type one twice, or leave a new entry without one twice) are past what the model
    // can tell apart.
    void CheckDescriptions() {
        std::map<std::string, int> count;
        for (const auto& [id, e] : entries) {
            if (++count[e.description] == 2) unmodelled = "two entries described \"" + e.description + "\"";
            if (e.description.empty() && e.date.Valid() && id != bound) unmodelled = "an entry left without a description";
        }
    }

    // Balances stay far from the limit the register refuses beyond: the walk never types
    // amounts that could reach it, so no commit is refused for it.
    void CheckTotals() {
        std::int64_t paid = 0, deposited = 0;
        for (const auto& [id, e] : entries) {
            paid += e.payment;
            deposited += e.deposit;
        }
        if (paid > 900000000 || deposited > 900000000) unmodelled = "balances near the limit of 9,999,999.99";
    }
    std::int64_t Total(bool payments) const {
        std::int64_t sum = 0;
        for (const auto& [id, e] : entries) sum += payments ? e.payment : e.deposit;
        return sum;
    }
};

}  // namespace register_random
