// A randomized walk over the register: real cells, keys and clicks through the real
// message loop, the scroll bar's messages, the menu commands, every message box answered,
// and the account's real file read back. After each action the walk checks what the
// register holds against a small model of its own (register_random_model.h):
//   - the message boxes that came are those the rules ask for, no more, no fewer;
//   - every entry is in the program's list exactly once, with the fields last committed
//     into it (descriptions are unique, so each entry is known by its description);
//   - the file holds the same entries, in date order, after every action that leaves a
//     row (and never a state the register did not hold);
//   - the screen: each filled row shows the record of an entry of the list, the rows
//     show consecutive entries of the view, no entry twice, the cursor row shows what
//     was typed into it, and after a row is left the balances are the running balances.
// Each walk is seeded (64 bits) and replayable: a failure prints the seed, the action
// that broke an invariant and the actions before it, and stops there.
//
// Runs:
//   ./test walks the seeds of kSeeds, kActionsPerSeed actions each, a ctest case each.
//   One seed, any length (about 25 s per 1,000 actions; 100,000 take about 45 minutes):
//     BRASSLEAF_RANDOM_SEED=0x5eed BRASSLEAF_RANDOM_ACTIONS=100000 scripts/wine-exec
//       build/win/tests/win/test_register_random.exe --gtest_filter='*FromEnvironment*'
//   BRASSLEAF_RANDOM_REPLAY=FILE walks a written list of actions (one a line, as a failure
//   writes them; the seed still makes the account); BRASSLEAF_RANDOM_SHRINK=1 then looks
//   for a shorter list that fails the same way; BRASSLEAF_RANDOM_TRACE=1 (or 2) prints
//   each action and the cursor row (and the whole screen and list).
//
// Where the register's rule depends on more than the row and the key (which amount stays
// when both are typed under a menu command, an amount refused by the balance limit), the
// walk does not go: it types no amount that could near the limit, and gives no menu
// command while both amounts are typed. A new entry gets its date and its description
// before anything else is done with it, so that it is known by its description.
#include <windows.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "app/startup.h"
#include "ledger/reconciliation.h"
#include "register_fixture.h"
#include "register_random_model.h"
#include "register/register_invariant.h"
#include "resources/resource_ids.h"

namespace {

using namespace register_random;
using register_test::RegisterTest;

// ---------------------------------------------------------------------------------
// Seeds that ./test walks, each for kActionsPerSeed actions.
constexpr std::uint64_t kSeeds[] = {0x1b5e0d0c0ffee001, 0x2c4a9e77d15ea5e2, 0x3f00d5eed0000003,
                                    0x44b0b5c0ffee0004, 0x5a1ad0b5e55ed005, 0x6e7a11c0de000006};
constexpr int kActionsPerSeed = 340;

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 0);
}

// splitmix64: small, fast, and the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(static_cast<int>(items.size()))];
    }

private:
    std::uint64_t state_;
};

// ----- Actions -----------------------------------------------------------------------

enum class Kind { Type, Key, Click, Scroll, Thumb, Menu, Delete, Balance };

struct Action {
    Kind kind = Kind::Key;
    std::string text;  // Type: the text; Key: the key's name; Scroll: SB name; Menu: command name
    int row = 0, column = 0;  // Click: the cell; Type: the cell it was meant for (for reading)
    int position = 0;         // Thumb
    bool yes = false;         // Delete: Yes or No; Balance: Yes (then Cancel) or No

    std::string Describe() const {
        char line[200];
        switch (kind) {
            case Kind::Type: snprintf(line, sizeof line, "type %d \"%s\"", column, text.c_str()); break;
            case Kind::Key: snprintf(line, sizeof line, "key %s", text.c_str()); break;
            case Kind::Click: snprintf(line, sizeof line, "click %d,%d", row, column); break;
            case Kind::Scroll: snprintf(line, sizeof line, "scroll %s", text.c_str()); break;
            case Kind::Thumb: snprintf(line, sizeof line, "thumb %d", position); break;
            case Kind::Menu: snprintf(line, sizeof line, "menu %s", text.c_str()); break;
            case Kind::Delete: snprintf(line, sizeof line, "delete %s", yes ? "yes" : "no"); break;
            case Kind::Balance: snprintf(line, sizeof line, "balance %s", yes ? "cancel" : "no"); break;
        }
        return line;
    }
    static std::optional<Action> Parse(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        Action a;
        if (word == "type") {
            a.kind = Kind::Type;
            in >> a.column;
            const size_t open = line.find('"'), close = line.rfind('"');
            if (open == std::string::npos || close == open) return std::nullopt;
            a.text = line.substr(open + 1, close - open - 1);
        } else if (word == "key" || word == "scroll" || word == "menu") {
            a.kind = word == "key" ? Kind::Key : word == "scroll" ? Kind::Scroll : Kind::Menu;
            in >> a.text;
        } else if (word == "click") {
            a.kind = Kind::Click;
            char comma = 0;
            in >> a.row >> comma >> a.column;
        } else if (word == "thumb") {
            a.kind = Kind::Thumb;
            in >> a.position;
        } else if (word == "delete" || word == "balance") {
            a.kind = word == "delete" ? Kind::Delete : Kind::Balance;
            in >> word;
            a.yes = word == "yes" || word == "cancel";
        } else {
            return std::nullopt;
        }
        return a;
    }
};

struct KeyName {
    const char* name;
    WORD virtualKey;
    int gridKey;
};
const KeyName kKeys[] = {{"Tab", VK_TAB, KeyTab},   {"Enter", VK_RETURN, KeyEnter}, {"Up", VK_UP, KeyUp},
                         {"Down", VK_DOWN, KeyDown}, {"PgUp", VK_PRIOR, KeyPageUp}, {"PgDn", VK_NEXT, KeyPageDown}};
const KeyName* FindKey(const std::string& name) {
    for (const KeyName& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}
struct ScrollName {
    const char* name;
    int code;
    int gridKey;
};
const ScrollName kScrolls[] = {
    {"LineUp", SB_LINEUP, KeyUp}, {"LineDown", SB_LINEDOWN, KeyDown}, {"PageUp", SB_PAGEUP, KeyPageUp},
    {"PageDown", SB_PAGEDOWN, KeyPageDown}};
struct MenuName {
    const char* name;
    int id;
};
const MenuName kMenus[] = {{"ViewAll", IDM_VIEW_ALL}, {"ViewCurrent", IDM_VIEW_CURRENT}, {"MDY", IDM_DATE_MMDDYY},
                           {"DMY", IDM_DATE_DDMMYY},  {"YMD", IDM_DATE_YYMMDD},         {"YDM", IDM_DATE_YYDDMM},
                           {"New", IDM_NEW_TRANSACTION}};

// ----- What the screen and the program hold ----------------------------------------

struct Screen {
    std::string cell[kRowCount][kColumnCount];
    std::string opening, ending;
    int lastRow = -1;          // the last row that shows an entry (it has a balance)
    int row = -1, column = -1; // the cell with the keyboard focus
    bool Filled(int r) const { return r >= 0 && r < kRowCount && !cell[r][kBalance].empty(); }
};

// One entry as the program or its file holds it, in the terms the model compares.
struct Held {
    bool mark = false;
    std::string dateText;
    int year = 0, dayOfYear = 0;
    std::string number;
    int numberValue = 0;
    std::string description;
    std::int64_t payment = 0, deposit = 0;
    bool exactCents = true;
    const TransactionNode* node = nullptr;

    static Held Of(const TransactionRecord& r) {
        Held h;
        h.mark = r.IsReconciled();
        char text[96];
        r.GetDateText(text, sizeof text);
        h.dateText = text;
        h.year = r.Year();
        h.dayOfYear = r.DayOfYear();
        r.GetNumberText(text, sizeof text);
        h.number = text;
        h.numberValue = r.Number();
        r.GetDescription(text, sizeof text);
        h.description = text;
        h.payment = std::llround(r.Payment() * 100.0);
        h.deposit = std::llround(r.Deposit() * 100.0);
        h.exactCents = std::fabs(r.Payment() * 100.0 - static_cast<double>(h.payment)) < 1e-6 &&
                       std::fabs(r.Deposit() * 100.0 - static_cast<double>(h.deposit)) < 1e-6;
        return h;
    }
    static Held Of(const Entry& e) {
        Held h;
        h.mark = e.mark;
        h.dateText = e.date.Text();
        h.year = e.date.Valid() ? e.date.year : 0;
        h.dayOfYear = e.date.Valid() ? e.date.DayOfYear() : 0;
        h.number = e.number;
        h.numberValue = static_cast<std::uint16_t>(std::atoi(e.number.c_str()));
        h.description = e.description;
        h.payment = e.payment;
        h.deposit = e.deposit;
        return h;
    }
    Day DayOf() const {
        Day d;
        if (dateText.size() == 8) {
            d.year = std::atoi(dateText.substr(0, 4).c_str());
            d.month = std::atoi(dateText.substr(4, 2).c_str());
            d.day = std::atoi(dateText.substr(6, 2).c_str());
        }
        return d;
    }
    std::array<std::string, 6> Cells(int format) const {
        return {mark ? "R" : "", DisplayDate(DayOf(), format), number, description, AmountText(payment),
                AmountText(deposit)};
    }
    int Key() const { return year * 1000 + dayOfYear; }
    std::string Describe() const {
        char line[240];
        snprintf(line, sizeof line, "%s|%s|%s|%s|%s|%s", mark ? "R" : " ", dateText.c_str(), number.c_str(),
                 description.c_str(), CentsText(payment).c_str(), CentsText(deposit).c_str());
        return line;
    }
    bool SameAs(const Held& o) const {
        return mark == o.mark && dateText == o.dateText && year == o.year && dayOfYear == o.dayOfYear &&
               number == o.number && numberValue == o.numberValue && description == o.description &&
               payment == o.payment && deposit == o.deposit && exactCents && o.exactCents;
    }
};

std::vector<Held> ProgramList() {
    std::vector<Held> list;
    for (const TransactionNode* node = transactionList.head; node; node = node->next) {
        list.push_back(Held::Of(*node->record));
        list.back().node = node;
    }
    return list;
}

std::vector<Held> FileEntries(const storage_test::Bytes& bytes) {
    std::vector<Held> entries;
    for (size_t at = 128; at + 128 <= bytes.size(); at += 128) {
        TransactionRecord record;
        memcpy(record.Bytes(), bytes.data() + at, 128);
        entries.push_back(Held::Of(record));
    }
    return entries;
}

// The entries compared as sets, by description.
std::string CompareEntries(const char* where, const std::vector<Held>& actual, const std::vector<Held>& expected) {
    std::map<std::string, const Held*> wanted;
    for (const Held& h : expected) wanted[h.description] = &h;
    std::set<std::string> seen;
    std::string problems;
    for (const Held& h : actual) {
        if (!seen.insert(h.description).second) {
            problems += std::string(where) + " holds \"" + h.description + "\" twice\n";
            continue;
        }
        auto it = wanted.find(h.description);
        if (it == wanted.end()) {
            problems += std::string(where) + " holds \"" + h.description + "\", which no entry should be: " +
                        h.Describe() + "\n";
        } else if (!h.SameAs(*it->second)) {
            problems += std::string(where) + " holds " + h.Describe() + "\n    instead of " + it->second->Describe() + "\n";
        }
    }
    for (const Held& h : expected)
        if (!seen.count(h.description)) problems += std::string(where) + " lacks " + h.Describe() + "\n";
    return problems;
}

// ----- The walk ----------------------------------------------------------------------

// Where the cursor must be after an action, as the model sees it.
struct Expectation {
    // Stay: the cursor stays in its cell (a refusal, typing, a dialog); InRow: it moves
    // within its row; Leave: it may be anywhere, on the entry its row shows; Saved: a
    // command committed and saved the row and let the cursor stay, unless the save moved
    // the entry to its date's place, when the rows are shown again.
    enum Where { Stay, InRow, Leave, Saved } where = Stay;
    int column = -1;           // Stay and InRow: the cursor's column afterwards
    bool saved = false;        // the file must now hold what the register holds
    bool mayAppend = false;    // the cursor may have moved onto a new blank entry at the end
    int expectNew = 0;         // New Transaction: the cursor row shows this new entry
};

struct Context {
    int row = 0, column = 0, lastRow = 0;
    bool atLastEntry = false;
};

const char* const kWords[] = {"Bakery", "Cinema", "Grocer", "Rent",   "Fuel",  "Pharmacy", "Books", "Garden",
                              "Salary", "Refund", "Dentist", "Tailor", "Water", "Phone",    "Cafe",  "Market"};

class RegisterRandom : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        checkEntriesAtEnd_ = false;  // the walk checks far more after every action
        answerer_.AnswerOthersWith([this](const harness::SeenDialog& seen) { return Answer(seen); });
        keyHook_ = SetWindowsHookExA(WH_GETMESSAGE, CountKeyUps, nullptr, GetCurrentThreadId());
        keyUpsSeen_ = keyUpsSent_ = 0;
    }
    void TearDown() override {
        if (keyHook_) UnhookWindowsHookEx(keyHook_);
        RegisterTest::TearDown();
    }

    // ----- Input, as a person gives it, through the program's own loop ------------

    // Every key released that any loop of the thread takes from the queue (the program's,
    // or a message box's own): SendInput delivers its keys a moment later, and the walk
    // waits for all of them before it looks.
    static LRESULT CALLBACK CountKeyUps(int code, WPARAM wParam, LPARAM lParam) {
        const MSG* message = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && (message->message == WM_KEYUP || message->message == WM_SYSKEYUP))
            ++keyUpsSeen_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Dispatches until every key sent has arrived and the queue then stays empty for a
    // few turns; posted clicks and commands are queued at once, message boxes are
    // answered from inside their own loops.
    void Settle() {
        const DWORD start = GetTickCount();
        int quiet = 0;
        while ((quiet < 3 || keyUpsSeen_ < keyUpsSent_) && GetTickCount() - start < 5000) {
            MSG message;
            bool any = false;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                any = true;
                if (message.message == WM_QUIT) return;
                HandleProgramMessage(message, accelerators_);
            }
            if (any) {
                quiet = 0;
            } else {
                ++quiet;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
            }
        }
        keyUpsSeen_ = keyUpsSent_;  // a key that never came is not waited for again
    }
    void SendKey(WORD key) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        keyUpsSent_ += SendInput(2, inputs, sizeof(INPUT)) / 2;
        Settle();
    }
    void TypeText(const std::string& text) {
        HWND focus = GetFocus();
        SendMessageA(focus, EM_SETSEL, 0, -1);
        if (text.empty()) {
            SendKey(VK_DELETE);
            return;
        }
        std::vector<INPUT> inputs;
        for (unsigned char c : text) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(input);
            input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        keyUpsSent_ += SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) / 2;
        Settle();
    }
    void Perform(const Action& a) {
        switch (a.kind) {
            case Kind::Type: TypeText(a.text); break;
            case Kind::Key: SendKey(FindKey(a.text)->virtualKey); break;
            case Kind::Click: {
                HWND cell = CellWindow(a.row, a.column);
                PostMessageA(cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
                PostMessageA(cell, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
                Settle();
                break;
            }
            case Kind::Scroll:
                for (const ScrollName& s : kScrolls)
                    if (a.text == s.name)
                        PostMessageA(appState.mainWindow, WM_VSCROLL, s.code, reinterpret_cast<LPARAM>(scrollBar));
                Settle();
                break;
            case Kind::Thumb:
                SetScrollPos(scrollBar, SB_CTL, a.position, FALSE);
                PostMessageA(appState.mainWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, a.position & 0xFFFF),
                             reinterpret_cast<LPARAM>(scrollBar));
                Settle();
                break;
            case Kind::Menu:
                for (const MenuName& m : kMenus)
                    if (a.text == m.name) PostMessageA(appState.mainWindow, WM_COMMAND, m.id, 0);
                Settle();
                break;
            case Kind::Delete:
                answerYes_ = a.yes;
                PostMessageA(appState.mainWindow, WM_COMMAND, IDM_DELETE_TRANSACTION, 0);
                Settle();
                break;
            case Kind::Balance:
                answerYes_ = a.yes;
                PostMessageA(appState.mainWindow, WM_COMMAND, IDM_BALANCE, 0);
                Settle();
                break;
        }
    }
    // Every message box and dialog is answered: the question of the action with its
    // planned answer, the statement dialog with Cancel, every message with OK.
    int Answer(const harness::SeenDialog& seen) {
        if (seen.text == "Are you sure?") return answerYes_ ? IDYES : IDNO;
        if (seen.text == kReconcileQuestion) return answerYes_ ? IDYES : IDNO;
        if (seen.text.empty()) return IDCANCEL;
        return IDOK;
    }

    Screen ReadScreen() const {
        Screen s;
        for (int r = 0; r < kRowCount; ++r)
            for (int c = 0; c < kColumnCount; ++c) s.cell[r][c] = Cell(r, c);
        s.opening = Opening();
        s.ending = Ending();
        for (int r = 0; r < kRowCount; ++r)
            if (s.Filled(r)) s.lastRow = r;
        const int focused = FocusedCell();
        if (focused >= 0 && focused < kGridCellCount) {
            s.row = focused / kColumnCount;
            s.column = focused % kColumnCount;
        }
        return s;
    }

    // ----- The account the walk starts from ----------------------------------------

    // About 40 entries a few days apart from 10 January 2026, the first the reconciled
    // opening balance, a few reconciled among them and the last two reconciled too.
    void OpenAccount(std::uint64_t seed) {
        Random random(seed ^ 0xacc0417ull);
        model_ = RegisterModel{};
        static std::deque<std::string> texts;
        std::vector<TestEntry> entries;
        Day day{2026, 1, 10};
        const int count = 40;
        for (int i = 0; i < count; ++i) {
            Entry e;
            e.date = day;
            if (i == 0) {
                e.description = "OPENING BALANCE";
                e.mark = true;
                e.deposit = 100000;
            } else {
                e.description = NewDescription(random);
                e.mark = i == 6 || i == 13 || i == 21 || i == 27 || i >= count - 2;
                if (random.Chance(40)) e.number = std::to_string(100 + i);
                (random.Chance(75) ? e.payment : e.deposit) = random.Between(100, 40000);
            }
            model_.Add(e);
            texts.push_back(e.description);
            TestEntry t{texts.back().c_str()};
            texts.push_back(DisplayDate(e.date, 0));
            t.date = texts.back().c_str();
            texts.push_back(e.number);
            t.number = texts.back().c_str();
            t.mark = e.mark ? 'R' : 0;
            t.payment = static_cast<double>(e.payment) / 100.0;
            t.deposit = static_cast<double>(e.deposit) / 100.0;
            entries.push_back(t);
            day = day.Plus(random.Between(4, 7));
        }
        const int view = random.Chance(50) ? ViewCurrent : ViewAll;
        const int format = random.Below(4);
        Open(entries, view);
        Command(IDM_DATE_MMDDYY + format);
        model_.view = view;
        model_.format = format;
        // A window anywhere in the view, often with its last row filled.
        const int shown = appState.transactionCount;
        const int top = random.Chance(60) ? random.Between(0, std::max(0, shown - kRowCount)) : random.Below(shown);
        ShowWindowAt(top, 0, 1);
        registerGrid.SetCurrentCell(random.Below(registerGrid.lastRow + 1), random.Between(1, 5));
        Settle();
        setup_ = "view " + std::string(view == ViewAll ? "All" : "Current") + ", date format " +
                 Format(format).pattern + ", window from entry " + std::to_string(top);
        screen_ = ReadScreen();
        saved_ = FileEntries(File());
        if (screen_.row >= 0) BindFromScreen(false);
    }

    std::string NewDescription(Random& random) {
        char text[40];
        snprintf(text, sizeof text, "%s %02d", kWords[random.Below(16)], ++descriptionCount_);
        return text;
    }

    // ----- Generating actions ------------------------------------------------------

    std::string DateText(Random& random, bool valid) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            std::string text;
            const Day d = PickDay(random);
            if (valid) {
                text = TypedDate(d, model_.format, random.Chance(70) ? 0 : random.Between(1, 2));
                // A digit past the cell's ten characters, which the cell refuses.
                if (text.size() == kCellLimit[kDate] && random.Chance(25)) text += '7';
            } else {
                const int f = model_.format;
                const std::vector<std::string> wrong = {
                    "13/13/13", "31/31/31", "1/1/", "12-31-26", "1/2/3/4", "ab/cd/ef", "1/1/202",
                    f >= 2 ? "1979/1/1" : "1/1/1979", f >= 2 ? "2080/01/01" : "01/01/2080", "12/31/19799",
                    "00/00/00", DisplayDate(d, (f + 1) % 4),
                    DisplayDate(d, (f + 2) % 4), DisplayDate(Day{d.year, 2, 30}, f), DisplayDate(Day{d.year, 4, 31}, f),
                    model_.IsBlank() ? "99/99/99" : ""};
                text = random.Pick(wrong);
            }
            const auto parsed = ParseDate(text.substr(0, kCellLimit[kDate]), model_.format);
            if (valid ? parsed && !DayTaken(*parsed) : !parsed) return text;
        }
        return valid ? TypedDate(FreeDay(Day{2027, 6, 1}), model_.format, 0) : "13/13/13";
    }
    bool DayTaken(const Day& d) const {
        for (const auto& [id, e] : model_.entries)
            if (id != model_.bound && e.date.Valid() && e.date == d) return true;
        return false;
    }
    Day FreeDay(Day d) const {
        for (int i = 0; i < 60 && DayTaken(d); ++i) d = d.Plus(1);
        return d;
    }
    // Days that move the entry being edited: anywhere, next to a reconciled entry, far
    // past the window's edges up or down, a little, or beyond the ends of the list.
    Day PickDay(Random& random) const {
        std::vector<const Entry*> dated;
        for (const Entry* e : model_.InOrder())
            if (e->id != model_.bound && e->date.Valid()) dated.push_back(e);
        if (dated.empty()) return FreeDay(Day{2026, 3, 1});
        const Day first = dated.front()->date, last = dated.back()->date;
        const int roll = random.Below(100);
        Day d;
        if (roll < 25) {
            const int span = (last.year - first.year) * 365 + last.DayOfYear() - first.DayOfYear();
            d = first.Plus(random.Between(-20, span + 20));
        } else if (roll < 50) {
            std::vector<const Entry*> reconciled;
            for (const Entry* e : dated)
                if (e->mark) reconciled.push_back(e);
            const Entry* r = reconciled.empty() ? random.Pick(dated) : random.Pick(reconciled);
            d = r->date.Plus(random.Chance(50) ? -random.Between(1, 3) : random.Between(1, 3));
        } else if (roll < 75 && model_.bound > 0) {
            int at = 0;
            const Entry& bound = model_.entries.at(model_.bound);
            while (at < static_cast<int>(dated.size()) && dated[at]->date.Key() < bound.date.Key()) ++at;
            int target = at + (random.Chance(50) ? -1 : 1) * random.Between(19, 30);
            target = std::clamp(target, 0, static_cast<int>(dated.size()) - 1);
            d = dated[target]->date.Plus(random.Chance(50) ? -1 : 1);
        } else if (roll < 90 && model_.bound > 0 && model_.entries.at(model_.bound).date.Valid()) {
            d = model_.entries.at(model_.bound).date.Plus(random.Chance(50) ? -random.Between(1, 4) : random.Between(1, 4));
        } else {
            d = random.Chance(50) ? first.Plus(-random.Between(1, 10)) : last.Plus(random.Between(1, 10));
        }
        return FreeDay(d);
    }
    std::string AmountTextFor(Random& random, bool valid) {
        if (!valid) {
            static const std::vector<std::string> wrong = {"-5.00", "12a", "1,000,000", "1.2.3", "999999.995", "abc",
                                                           "$12", "12,50", "1,2345", "1,23,456", "0,500", "1.000,00"};
            return random.Pick(wrong);
        }
        const int roll = random.Below(100);
        if (roll < 5) return "";
        if (roll < 7) return random.Chance(50) ? "0" : "0.00";
        std::int64_t cents = roll < 70 ? random.Between(1, 50000) : roll < 92 ? random.Between(1, 999999)
                                                                              : random.Between(1, 9999999);
        // Far from the balance limit, whatever the walk types later.
        if (std::max(model_.Total(true), model_.Total(false)) + cents > 700000000) cents = random.Between(1, 5000);
        const std::string plain = CentsText(cents);
        const int style = random.Below(100);
        if (style < 50) return plain;
        if (style < 70) return GroupThousands(plain);
        if (style < 80 && cents % 100 == 0) return std::to_string(cents / 100);
        if (style < 90) return plain + std::to_string(random.Below(10));  // a third decimal, rounded away
        return " " + plain + " ";
    }
    std::string NumberText(Random& random) {
        const int roll = random.Below(100);
        if (roll < 25) return "";
        if (roll < 82) return std::to_string(random.Between(1, random.Chance(50) ? 999 : 9999));
        if (roll < 85) return std::to_string(random.Between(10000, 99999));  // one digit more than the cell takes
        static const std::vector<std::string> words = {"ATM", "EFT", "DEP"};
        return random.Pick(words);
    }
    Action TypeAction(Random& random, int column) {
        Action a;
        a.kind = Kind::Type;
        a.column = column;
        switch (column) {
            case kMark: {
                static const std::vector<std::string> marks = {"R", "R", "r", "", "", "X"};
                a.text = random.Pick(marks);
                break;
            }
            case kDate: a.text = DateText(random, random.Chance(72)); break;
            case kNumber: a.text = NumberText(random); break;
            case kDescription: a.text = NewDescription(random); break;
            default: a.text = AmountTextFor(random, random.Chance(88)); break;
        }
        return a;
    }
    static Action KeyAction(const char* name) {
        Action a;
        a.kind = Kind::Key;
        a.text = name;
        return a;
    }
    static Action ClickAction(int row, int column) {
        Action a;
        a.kind = Kind::Click;
        a.row = row;
        a.column = column;
        return a;
    }
    Action ThumbAction(Random& random) {
        Action a;
        a.kind = Kind::Thumb;
        const int shown = std::max(1, appState.transactionCount);
        const int roll = random.Below(100);
        a.position = roll < 30 ? shown - 1 : roll < 45 ? 0 : random.Below(shown);
        return a;
    }
    Action MenuAction(const char* name) {
        Action a;
        a.kind = Kind::Menu;
        a.text = name;
        return a;
    }
    // The row holds what makes the amount that stays depend on the last key pressed
    // (both amounts, or an amount typed as zero): commands are left out then.
    bool CommandsAmbiguous() const {
        const Amount p = ReadAmount(model_.cells[kPayment]), d = ReadAmount(model_.cells[kDeposit]);
        if (p.bad || d.bad) return false;
        if (p.cents != 0 && d.cents != 0) return true;
        return (p.cents == 0 && !model_.cells[kPayment].empty()) || (d.cents == 0 && !model_.cells[kDeposit].empty());
    }

    // A new entry gets its date and its description before anything else is done with
    // it, so that it is known by its description from the first save on.
    Action ScriptAction(Random& random) {
        const int c = screen_.column;
        const bool untouchedBlank = model_.IsUntouchedBlankTail();
        const bool inserted = model_.Bound().inserted && !model_.edited && !model_.Bound().date.Valid();
        if (random.Chance(4)) {
            Action a;
            a.kind = Kind::Delete;
            a.yes = random.Chance(70);
            return a;
        }
        if ((untouchedBlank || inserted) && random.Chance(untouchedBlank ? 20 : 10)) {
            switch (random.Below(8)) {
                case 0: return KeyAction("Up");
                case 1: return KeyAction("PgUp");
                case 2: return KeyAction(random.Chance(50) ? "Down" : "Tab");
                case 3: return ClickAction(random.Below(kRowCount), random.Below(kColumnCount));
                case 4: return ThumbAction(random);
                case 5: return MenuAction(model_.view == ViewAll ? "ViewCurrent" : "ViewAll");
                case 6: return MenuAction("New");
                default: {
                    Action a;
                    a.kind = Kind::Balance;
                    a.yes = random.Chance(50);
                    return a;
                }
            }
        }
        if (c == kDate) {
            if (model_.edited && model_.Peek() == Peeked::Ok) {
                if (random.Chance(20)) return ClickAction(screen_.row, kDescription);
                return KeyAction(random.Chance(75) ? "Tab" : "Enter");
            }
            if (model_.edited && random.Chance(15)) return KeyAction("Tab");
            Action a;
            a.kind = Kind::Type;
            a.column = kDate;
            a.text = DateText(random, random.Chance(85));
            return a;
        }
        if (c == kNumber && model_.cells[kNumber].empty() && random.Chance(50)) return TypeAction(random, kNumber);
        if (c == kDescription) return TypeAction(random, kDescription);
        return KeyAction("Tab");
    }

    Action Generate(Random& random) {
        if (model_.Bound().description.empty() && model_.cells[kDescription].empty()) return ScriptAction(random);
        const int roll = random.Below(1000);
        if (roll < 370) return TypeAction(random, screen_.column);
        if (roll < 460) return KeyAction("Tab");
        if (roll < 505) return KeyAction("Enter");
        if (roll < 585) return KeyAction("Down");
        if (roll < 655) return KeyAction("Up");
        if (roll < 680) return KeyAction("PgDn");
        if (roll < 705) return KeyAction("PgUp");
        if (roll < 835) {
            const int kind = random.Below(10);
            if (kind < 3) return ClickAction(screen_.row, random.Below(kColumnCount));
            if (kind < 8 && screen_.lastRow >= 0)
                return ClickAction(random.Below(screen_.lastRow + 1), random.Below(kColumnCount));
            return ClickAction(random.Below(kRowCount), random.Below(kColumnCount));
        }
        if (roll < 865) {
            Action a;
            a.kind = Kind::Scroll;
            a.text = kScrolls[random.Below(4)].name;
            return a;
        }
        if (roll < 895) return ThumbAction(random);
        if (roll < 930) {
            Action a;
            a.kind = Kind::Delete;
            a.yes = random.Chance(70);
            return a;
        }
        if (CommandsAmbiguous()) return KeyAction("Tab");
        if (roll < 948) return MenuAction(model_.view == ViewAll ? "ViewCurrent" : "ViewAll");
        if (roll < 960) return MenuAction(kMenus[2 + random.Below(4)].name);
        if (roll < 985) return MenuAction("New");
        Action a;
        a.kind = Kind::Balance;
        a.yes = random.Chance(50);
        return a;
    }

    // ----- What the model expects of each action -------------------------------------

    Context ContextNow() const {
        Context ctx;
        ctx.row = screen_.row;
        ctx.column = screen_.column;
        ctx.lastRow = screen_.lastRow;
        const bool nextEmpty = ctx.row == kLastRowIndex || !screen_.Filled(ctx.row + 1);
        ctx.atLastEntry = model_.boundIsTail && nextEmpty;
        return ctx;
    }
    static Expectation StayAt(int column) {
        Expectation ex;
        ex.where = Expectation::Stay;
        ex.column = column;
        return ex;
    }
    static Expectation Left(bool mayAppend = false) {
        Expectation ex;
        ex.where = Expectation::Leave;
        ex.saved = true;
        ex.mayAppend = mayAppend;
        return ex;
    }
    Expectation Leaving(bool mayAppend = false) {
        model_.modified = false;
        return Left(mayAppend);
    }
    // The blank entry at the end, left upward untouched, goes (unless nothing else shows).
    void LeaveBlankUpward() {
        if (model_.ViewHoldsMoreThan(model_.bound)) model_.Remove(model_.bound);
    }

    Expectation PredictKey(int key, const Context& ctx) {
        RegisterModel& m = model_;
        const int c = ctx.column;
        if (!m.CheckLastRowDate()) return StayAt(c);
        const bool forward = key == KeyTab || key == KeyEnter;
        enum Outcome { Next, DateDone, Down, Up, PageDown, PageUp } outcome = Next;
        const auto vertical = [&] {
            return key == KeyUp ? Up : key == KeyDown ? Down : key == KeyPageUp ? PageUp : PageDown;
        };
        int nextColumn = c;
        bool blankUpward = false;
        std::int64_t value = 0;
        switch (c) {
            case kMark:
            case kNumber:
            case kDescription:
                if (forward) outcome = Next, nextColumn = c + 1;
                else outcome = vertical();
                break;
            case kDate:
                if (ctx.atLastEntry) {
                    const Peeked state = m.Peek();
                    if (state == Peeked::Empty && m.IsBlank() && (key == KeyUp || key == KeyPageUp)) {
                        blankUpward = true;
                    } else if (state != Peeked::Ok) {
                        m.boxes.push_back(DateMessage(m.format));
                        return StayAt(c);
                    }
                } else if (!m.CheckDate()) {
                    return StayAt(c);
                }
                if (forward) outcome = DateDone, nextColumn = kNumber;
                else outcome = vertical();
                break;
            case kPayment:
                if (!m.AmountCheck(kPayment, value)) return StayAt(c);
                if (key == KeyEnter && value != 0) outcome = Down;
                else if (forward) outcome = Next, nextColumn = kDeposit;
                else outcome = vertical();
                break;
            case kDeposit:
                if (!m.AmountCheck(kDeposit, value)) return StayAt(c);
                if (key == KeyTab) outcome = Next, nextColumn = kMark;
                else if (key == KeyEnter) outcome = Down;
                else outcome = vertical();
                break;
            default: return StayAt(c);
        }
        if (blankUpward) {
            LeaveBlankUpward();
            return Left();
        }
        int failed = c;
        if (!m.Store(c, failed)) return StayAt(failed);
        if (outcome == Next || outcome == DateDone) {
            m.ShowBound();
            Expectation ex;
            ex.where = Expectation::InRow;
            ex.column = nextColumn;
            return ex;
        }
        return Leaving(outcome == Down);
    }

    Expectation PredictClick(int row, int column, const Context& ctx) {
        RegisterModel& m = model_;
        if (column == kBalance || (row == ctx.row && column == ctx.column)) return StayAt(ctx.column);
        int failed = ctx.column;
        if (row == ctx.row) {
            if (!m.CheckDate()) return StayAt(ctx.column);
            if (!m.Store(ctx.column, failed)) return StayAt(failed);
            m.ShowBound();
            Expectation ex;
            ex.where = Expectation::InRow;
            ex.column = column;
            return ex;
        }
        if (!PassRowLeaving(ctx, failed)) return StayAt(failed);
        if (row > ctx.lastRow + 1) return Leaving();
        if (row <= ctx.lastRow) {
            if (m.IsUntouchedBlankTail() || (m.Bound().blankTail && m.Peek() == Peeked::Empty && m.IsBlank()))
                if (m.entries.size() > 1) m.Remove(m.bound);
            return Leaving();
        }
        // The empty row below the last entry: Down on the last entry's row.
        if (ctx.row == ctx.lastRow) {
            Context onLast = ctx;
            onLast.column = kDate;
            return PredictKey(KeyDown, onLast);
        }
        return Leaving(true);
    }
    // The checks a row passes before the cursor may leave it for another row or the thumb.
    bool PassRowLeaving(const Context& ctx, int& failed) {
        RegisterModel& m = model_;
        const Peeked state = m.Peek();
        if (state == Peeked::Bad || (state == Peeked::Empty && !ctx.atLastEntry)) {
            m.boxes.push_back(DateMessage(m.format));
            failed = ctx.column;
            return false;
        }
        if (state == Peeked::Ok) {
            if (!m.Store(ctx.column, failed)) return false;
            m.ShowBound();
            return true;
        }
        failed = ctx.column;
        return m.CheckLastRowDate();
    }

    Expectation PredictThumb(const Context& ctx) {
        RegisterModel& m = model_;
        int failed = ctx.column;
        if (!PassRowLeaving(ctx, failed)) return StayAt(failed);
        if (m.bound > 0 && m.Bound().blankTail && m.Peek() == Peeked::Empty && m.IsBlank() && m.entries.size() > 1)
            m.Remove(m.bound);
        return Leaving();
    }

    Expectation PredictMenu(const std::string& name, const Context& ctx) {
        RegisterModel& m = model_;
        int failed = ctx.column;
        if (name == "New") {
            if (!m.CheckLastRowDate()) return StayAt(ctx.column);
            if (!m.CommitBeforeCommand(failed)) return StayAt(failed);
            if (m.Peek() != Peeked::Ok) {
                m.ShowBound();
                return StayAt(kDate);
            }
            Entry added;
            added.inserted = true;
            Expectation ex = Left();
            ex.expectNew = m.Add(added);
            m.modified = true;
            return ex;
        }
        const RegisterModel::Discard discard = m.DiscardBlankLastRow(failed);
        if (discard == RegisterModel::Discard::Refuse) return StayAt(failed);
        if (discard == RegisterModel::Discard::Pass && !m.CommitBeforeCommand(failed)) return StayAt(failed);
        if (name == "ViewAll") m.view = ViewAll;
        else if (name == "ViewCurrent") m.view = ViewCurrent;
        else
            for (int f = 0; f < 4; ++f)
                if (name == kMenus[2 + f].name) m.format = f;
        return Leaving();
    }

    Expectation PredictBalance(bool cancelInDialog, const Context& ctx) {
        RegisterModel& m = model_;
        int failed = ctx.column;
        if (!m.CheckLastRowDate()) return StayAt(ctx.column);
        const bool changed = m.modified;
        if (!m.CommitBeforeCommand(failed)) return StayAt(failed);
        // A row saved before the command shows what was stored (amounts in cents, cleaned).
        if (changed) m.ShowBound();
        m.boxes.push_back({kReconcileTitle, kReconcileQuestion});
        m.boxes.push_back(cancelInDialog ? Box{kReconcileTitle, ""} : Box{kReconcileTitle, kReconcileHelpHint});
        Expectation ex = StayAt(ctx.column);
        ex.where = Expectation::Saved;
        ex.saved = true;
        return ex;
    }

    Expectation PredictDelete(bool yes, const Context& ctx) {
        RegisterModel& m = model_;
        m.boxes.push_back({"Delete Transaction", "Are you sure?"});
        if (!yes) return StayAt(ctx.column);
        m.Remove(m.bound);
        return Leaving();
    }

    Expectation Predict(const Action& a, const Context& ctx) {
        switch (a.kind) {
            case Kind::Type: {
                const int c = ctx.column;
                std::string text = a.text;
                if (c == kMark)
                    for (char& ch : text) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
                model_.Typed(c, text);
                return StayAt(c);
            }
            case Kind::Key: return PredictKey(FindKey(a.text)->gridKey, ctx);
            case Kind::Click: return PredictClick(a.row, a.column, ctx);
            case Kind::Scroll:
                for (const ScrollName& s : kScrolls)
                    if (a.text == s.name) return PredictKey(s.gridKey, ctx);
                return StayAt(ctx.column);
            case Kind::Thumb: return PredictThumb(ctx);
            case Kind::Menu: return PredictMenu(a.text, ctx);
            case Kind::Delete: return PredictDelete(a.yes, ctx);
            case Kind::Balance: return PredictBalance(a.yes, ctx);
        }
        return StayAt(ctx.column);
    }

    // ----- Judging what the register did ----------------------------------------------

    // The cursor row's entry, as the user reads it off the screen after the cursor moved.
    std::string BindFromScreen(bool mayAppend, int expectNew = 0) {
        const std::string description = screen_.cell[screen_.row][kDescription];
        int found = 0;
        for (const auto& [id, e] : model_.entries)
            if (e.description == description) found = id;
        if (expectNew && found != expectNew)
            return "the cursor row should show the new entry of New Transaction, but shows \"" + description + "\"";
        if (!found && description.empty() && mayAppend) {
            Entry blank;
            blank.blankTail = true;
            found = model_.Add(blank);
        }
        if (!found) {
            return description.empty() ? "the cursor row shows an empty entry that no action asked for"
                                       : "the cursor row shows \"" + description + "\", which no entry holds";
        }
        model_.Bind(found);
        return "";
    }

    std::string CheckBoxes(size_t seenBefore) const {
        std::vector<Box> came;
        for (size_t i = seenBefore; i < answerer_.Seen().size(); ++i)
            came.push_back({answerer_.Seen()[i].caption, answerer_.Seen()[i].text});
        if (came == model_.boxes) return "";
        std::string out = "the message boxes differ from those expected\n  came:";
        for (const Box& b : came) out += "\n    [" + b.caption + "] " + b.text;
        out += "\n  expected:";
        for (const Box& b : model_.boxes) out += "\n    [" + b.caption + "] " + b.text;
        return out + "\n";
    }

    // The cursor row shows what the model says it holds: the typed texts, and otherwise
    // its entry's record (an amount cell holding the cursor without its commas).
    std::string CheckCursorRow() const {
        std::string problems;
        for (int c = 0; c < kBalance; ++c) {
            std::string expected = model_.cells[c];
            if (c == screen_.column && (c == kPayment || c == kDeposit) && !model_.typed[c]) expected = Stripped(expected);
            if (screen_.cell[screen_.row][c] != expected)
                problems += "the cursor row's cell " + std::to_string(c) + " shows \"" + screen_.cell[screen_.row][c] +
                            "\" instead of \"" + expected + "\"\n";
        }
        return problems;
    }

    // Every filled row shows an entry of the program's list, consecutive entries of the
    // view, each at most once; a window that is not full ends at the view's last entry.
    std::string CheckRows(const std::vector<Held>& list, bool balancesToo) const {
        std::string problems;
        for (int r = 0; r < kRowCount; ++r) {
            const bool anyText = std::any_of(std::begin(screen_.cell[r]), std::end(screen_.cell[r]),
                                             [](const std::string& s) { return !s.empty(); });
            if (r > screen_.lastRow && anyText) problems += "row " + std::to_string(r) + " below the last filled row holds text\n";
            if (r <= screen_.lastRow && !screen_.Filled(r)) problems += "row " + std::to_string(r) + " has no balance\n";
        }
        const std::string& boundDescription = model_.Bound().description;
        auto shownInView = [&](const Held& h) {
            return model_.view == ViewAll || !h.mark || h.description == boundDescription;
        };
        int previous = -1;
        std::set<int> used;
        for (int r = 0; r <= screen_.lastRow; ++r) {
            const std::string description = r == screen_.row ? boundDescription : screen_.cell[r][kDescription];
            int at = -1;
            for (int i = 0; i < static_cast<int>(list.size()); ++i)
                if (list[i].description == description) at = i;
            if (at < 0) {
                problems += "row " + std::to_string(r) + " shows \"" + description + "\", which the list does not hold\n";
                return problems;
            }
            if (!used.insert(at).second) problems += "\"" + description + "\" is shown in two rows\n";
            if (previous >= 0) {
                int next = previous + 1;
                while (next < static_cast<int>(list.size()) && !shownInView(list[next])) ++next;
                if (next != at)
                    problems += "row " + std::to_string(r) + " shows \"" + description +
                                "\", which is not the view's entry after row " + std::to_string(r - 1) + "'s\n";
            }
            previous = at;
            if (r != screen_.row) {
                const auto cells = list[at].Cells(model_.format);
                for (int c = 0; c < kBalance; ++c)
                    if (screen_.cell[r][c] != cells[c])
                        problems += "row " + std::to_string(r) + " cell " + std::to_string(c) + " shows \"" +
                                    screen_.cell[r][c] + "\", its entry holds \"" + cells[c] + "\"\n";
            }
        }
        if (previous >= 0 && screen_.lastRow < kLastRowIndex) {
            for (int next = previous + 1; next < static_cast<int>(list.size()); ++next)
                if (shownInView(list[next])) {
                    problems += "the window ends at row " + std::to_string(screen_.lastRow) + " although the view goes on with \"" +
                                list[next].description + "\"\n";
                    break;
                }
        }
        if (balancesToo && problems.empty()) problems += CheckBalances(list);
        return problems;
    }

    // The running balances in each filled row and the two balance lines.
    std::string CheckBalances(const std::vector<Held>& list) const {
        std::int64_t opening = 0, ending = 0;
        for (const Held& h : list) {
            if (h.mark) opening += h.deposit - h.payment;
            ending += h.deposit - h.payment;
        }
        std::map<std::string, std::int64_t> running;
        std::int64_t balance = model_.view == ViewAll ? 0 : opening;
        for (const Held& h : list) {
            if (model_.view == ViewCurrent && h.mark) continue;
            balance += h.deposit - h.payment;
            running[h.description] = balance;
        }
        std::string problems;
        for (int r = 0; r <= screen_.lastRow; ++r) {
            const std::string description = r == screen_.row ? model_.Bound().description : screen_.cell[r][kDescription];
            auto it = running.find(description);
            if (it != running.end() && screen_.cell[r][kBalance] != BalanceText(it->second))
                problems += "row " + std::to_string(r) + " shows the balance " + screen_.cell[r][kBalance] + " instead of " +
                            BalanceText(it->second) + "\n";
        }
        if (screen_.opening != BalanceText(opening))
            problems += "the opening balance shows " + screen_.opening + " instead of " + BalanceText(opening) + "\n";
        if (screen_.ending != BalanceText(ending))
            problems += "the ending balance shows " + screen_.ending + " instead of " + BalanceText(ending) + "\n";
        return problems;
    }

    // The program's list is in date order, but for the entry whose row is being edited.
    std::string CheckOrder(const char* where, const std::vector<Held>& entries, const std::string* except) const {
        int previous = 0;
        std::string previousName;
        for (const Held& h : entries) {
            if (h.dateText.empty() || (except && h.description == *except)) continue;
            if (h.Key() < previous)
                return std::string(where) + " is not in date order: \"" + h.description + "\" (" + h.dateText +
                       ") follows \"" + previousName + "\"\n";
            previous = h.Key();
            previousName = h.description;
        }
        return "";
    }

    std::vector<Held> ModelEntries(bool fileOnly) const {
        std::vector<Held> out;
        for (const auto& [id, e] : model_.entries)
            if (!fileOnly || e.date.Valid()) out.push_back(Held::Of(e));
        return out;
    }

    // The program's own invariant of the register, asked after every action (the fixture's
    // watch also asks it after every message). It leaves why empty when it holds.
    static bool ProgramInvariantHolds(std::string& why) {
        char text[512] = {};
        const bool holds = RegisterInvariantHolds(text, sizeof text);
        why = holds ? "" : text;
        return holds;
    }

    std::string Judge(const Expectation& ex, const Context& before, size_t seenBefore) {
        std::string problems = CheckBoxes(seenBefore);
        if (!problems.empty()) return problems;
        if (screen_.row < 0 || screen_.column < 0 || screen_.column >= kBalance)
            return "the keyboard focus is in no cell the cursor may take\n";
        if (!screen_.Filled(screen_.row)) return "the cursor is in row " + std::to_string(screen_.row) + ", which shows no entry\n";
        Expectation::Where where = ex.where;
        if (where == Expectation::Saved) {
            // An entry whose date changed may have moved to its place, and the rows are
            // then shown again: the cursor is on the entry its row shows.
            const bool stayed = screen_.row == before.row && screen_.column == ex.column && CheckCursorRow().empty();
            // So may an entry just marked R in the Current view: it leaves the view.
            const bool inPlace = model_.Bound().date == model_.dateAtBind && model_.Shown(model_.Bound());
            where = stayed || inPlace ? Expectation::Stay : Expectation::Leave;
        }
        if (where == Expectation::Leave) {
            problems = BindFromScreen(ex.mayAppend, ex.expectNew);
            if (!problems.empty()) {
                // What the list and the file hold then tells where the entry went.
                const std::string list = CompareEntries("the program's list", ProgramList(), ModelEntries(false));
                const std::string file = CompareEntries("the file", FileEntries(File()), ModelEntries(true));
                return problems + "\n" + list + file;
            }
        } else {
            if (screen_.row != before.row || screen_.column != ex.column)
                return "the cursor is at row " + std::to_string(screen_.row) + " column " + std::to_string(screen_.column) +
                       ", expected row " + std::to_string(before.row) + " column " + std::to_string(ex.column) + "\n";
            if (model_.bound <= 0 || !model_.entries.count(model_.bound)) return "the cursor row's entry is gone\n";
        }
        problems += CheckCursorRow();
        const std::vector<Held> list = ProgramList();
        problems += CompareEntries("the program's list", list, ModelEntries(false));
        if (!problems.empty()) return problems;
        problems += CheckRows(list, where == Expectation::Leave);
        problems += CheckOrder("the program's list", list, where == Expectation::Leave ? nullptr : &model_.Bound().description);
        const std::vector<Held> file = FileEntries(File());
        problems += CheckOrder("the file", file, nullptr);
        const std::vector<Held> expectedFile = ModelEntries(true);
        const std::string fileProblems = CompareEntries("the file", file, expectedFile);
        if (fileProblems.empty()) {
            saved_ = file;
        } else if (ex.saved || !CompareEntries("the file", file, saved_).empty()) {
            problems += (ex.saved ? "the row was left but the file does not hold what was committed:\n"
                                  : "the file holds neither the last saved state nor the present one:\n") +
                        fileProblems;
        }
        std::string why;
        if (!ProgramInvariantHolds(why)) problems += "the program's own invariant: " + why + "\n";
        return problems;
    }

    std::string DescribeState() const {
        std::string out = "screen (cursor at row " + std::to_string(screen_.row) + ", column " +
                          std::to_string(screen_.column) + "):\n";
        for (int r = 0; r <= screen_.lastRow; ++r) {
            out += "  " + std::to_string(r) + ":";
            for (int c = 0; c < kColumnCount; ++c) out += " |" + screen_.cell[r][c];
            out += "\n";
        }
        out += "program's list:\n";
        for (const Held& h : ProgramList()) out += "  " + h.Describe() + "\n";
        return out;
    }

    // Walks `count` actions from the account of `seed` (or the given ones), checking after
    // each. Returns the report of the first broken invariant, or nothing.
    std::string Walk(std::uint64_t seed, int count, const std::vector<Action>* given, std::vector<Action>& done) {
        descriptionCount_ = 0;
        OpenAccount(seed);
        if (screen_.row < 0) return "the register starts with no cell focused\n";
        Random random(seed);
        done.clear();
        const DWORD start = GetTickCount();
        for (int i = 0; i < count; ++i) {
            if (given && i >= static_cast<int>(given->size())) break;
            const Action action = given ? (*given)[i] : Generate(random);
            done.push_back(action);
            const Context ctx = ContextNow();
            model_.boxes.clear();
            model_.unmodelled.clear();
            const size_t seenBefore = answerer_.Seen().size();
            const Expectation ex = Predict(action, ctx);
            model_.CheckDescriptions();
            Perform(action);
            screen_ = ReadScreen();
            std::string problems = model_.unmodelled.empty() ? Judge(ex, ctx, seenBefore)
                                                             : "the walk reached a state its model cannot judge: " +
                                                                   model_.unmodelled + "\n";
            if (trace_) {
                printf("%5d %-28s -> row %d col %d:", i, action.Describe().c_str(), screen_.row, screen_.column);
                for (int c = 0; c < kColumnCount && screen_.row >= 0; ++c) printf(" |%s", screen_.cell[screen_.row][c].c_str());
                printf("  [top %d]\n", appState.topIndex);
                if (EnvironmentNumber("BRASSLEAF_RANDOM_TRACE", 0) > 1) printf("%s", DescribeState().c_str());
            }
            if (!problems.empty()) return Report(seed, i, done, problems);
        }
        elapsed_ = GetTickCount() - start;
        return "";
    }

    std::string Report(std::uint64_t seed, int index, const std::vector<Action>& done, const std::string& problems) {
        char head[200];
        snprintf(head, sizeof head, "seed 0x%016" PRIx64 ", action %d: ", seed, index);
        std::string out = head + problems + "setup: " + setup_ + "\nthe actions before it:\n";
        for (int i = std::max(0, index - 30); i <= index; ++i) {
            char line[240];
            snprintf(line, sizeof line, "  %5d %s\n", i, done[i].Describe().c_str());
            out += line;
        }
        out += DescribeState();
        snprintf(head, sizeof head,
                 "replay: BRASSLEAF_RANDOM_SEED=0x%016" PRIx64 " BRASSLEAF_RANDOM_ACTIONS=%d "
                 "(test RegisterRandom.FromEnvironment)\n",
                 seed, index + 1);
        out += head;
        char path[64];
        snprintf(path, sizeof path, "register_random_%016" PRIx64 ".actions", seed);
        std::ofstream file(path);
        for (const Action& a : done) file << a.Describe() << "\n";
        out += "all actions written to " + std::string(path) + " (BRASSLEAF_RANDOM_REPLAY)\n";
        failedAt_ = index;
        failure_ = problems;
        return out;
    }

    // The first words of a failure name its kind.
    static std::string Kind(const std::string& problems) {
        std::istringstream in(problems);
        std::string word, kind;
        for (int i = 0; i < 4 && in >> word; ++i) kind += word + " ";
        return kind;
    }
    // A shorter list of actions that still breaks an invariant of the same kind: chunks
    // are taken away while the walk still fails, each try on a freshly opened account.
    std::vector<Action> Shrink(std::uint64_t seed, std::vector<Action> actions) {
        const std::string kind = Kind(failure_);
        actions.resize(static_cast<size_t>(failedAt_) + 1);
        for (size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
            for (size_t at = 0; at + chunk <= actions.size();) {
                std::vector<Action> tried = actions;
                tried.erase(tried.begin() + static_cast<long>(at), tried.begin() + static_cast<long>(at + chunk));
                std::vector<Action> done;
                const std::string result = Walk(seed, static_cast<int>(tried.size()), &tried, done);
                if (!result.empty() && Kind(failure_) == kind) {
                    tried.resize(static_cast<size_t>(failedAt_) + 1);
                    actions = tried;
                } else {
                    at += chunk;
                }
            }
            if (chunk == 1) break;
        }
        return actions;
    }

    std::string RunSeed(std::uint64_t seed, int count, const std::vector<Action>* given = nullptr) {
        std::vector<Action> done;
        std::string report = Walk(seed, count, given, done);
        if (!report.empty() && EnvironmentNumber("BRASSLEAF_RANDOM_SHRINK", 0)) {
            const std::vector<Action> original = done;
            const std::vector<Action> shorter = Shrink(seed, done);
            std::vector<Action> again;
            const std::string shrunk = Walk(seed, static_cast<int>(shorter.size()), &shorter, again);
            if (!shrunk.empty()) {
                report += "\nshortest list found (" + std::to_string(shorter.size()) + " actions):\n" + shrunk;
            }
        }
        if (report.empty()) {
            printf("seed 0x%016" PRIx64 ": %d actions in %lu ms (%s)\n", seed, count, elapsed_, setup_.c_str());
        }
        return report;
    }

    static inline unsigned keyUpsSeen_ = 0;
    unsigned keyUpsSent_ = 0;
    HHOOK keyHook_ = nullptr;
    bool answerYes_ = false;
    const bool trace_ = EnvironmentNumber("BRASSLEAF_RANDOM_TRACE", 0) != 0;
    RegisterModel model_;
    Screen screen_;
    std::vector<Held> saved_;
    std::string setup_;
    int descriptionCount_ = 0;
    int failedAt_ = -1;
    std::string failure_;
    unsigned long elapsed_ = 0;
};

class RegisterRandomSeeds : public RegisterRandom, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(RegisterRandomSeeds, EveryActionKeepsTheRegisterTrue) {
    const std::uint64_t seed = GetParam();
    const int count = static_cast<int>(EnvironmentNumber("BRASSLEAF_RANDOM_ACTIONS", kActionsPerSeed));
    const std::string report = RunSeed(seed, count);
    if (report.empty()) return;
    FAIL() << report;
}

INSTANTIATE_TEST_SUITE_P(Walk, RegisterRandomSeeds, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             char name[32];
                             snprintf(name, sizeof name, "Seed%016" PRIx64, info.param);
                             return std::string(name);
                         });

// The walk of the seed (and length, or list of actions) given in the environment.
TEST_F(RegisterRandom, FromEnvironment) {
    if (!std::getenv("BRASSLEAF_RANDOM_SEED")) GTEST_SKIP() << "set BRASSLEAF_RANDOM_SEED to walk a seed of your own";
    const std::uint64_t seed = EnvironmentNumber("BRASSLEAF_RANDOM_SEED", 1);
    const int count = static_cast<int>(EnvironmentNumber("BRASSLEAF_RANDOM_ACTIONS", 2000));
    std::vector<Action> given;
    if (const char* path = std::getenv("BRASSLEAF_RANDOM_REPLAY")) {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line))
            if (auto a = Action::Parse(line)) given.push_back(*a);
        ASSERT_FALSE(given.empty()) << "no actions in " << path;
    }
    const std::string report = RunSeed(seed, given.empty() ? count : static_cast<int>(given.size()),
                                       given.empty() ? nullptr : &given);
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
