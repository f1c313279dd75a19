// Printing the register through the real path: the Print Range dialog, the system's
// Print dialog, the job on Wine's PostScript driver into a real queue whose port turns
// it into a PDF, read back with the poppler tools.
#include <algorithm>
#include <sstream>

#include "printer_fixture.h"
#include "print/print_dialogs.h"
#include "print/print_register.h"
#include "register_fixture.h"
#include "resources/resource_ids.h"

using namespace register_test;
using namespace print_test;

namespace {

constexpr int kPressNothing = harness::DialogAnswerer::kPressNothing;
constexpr int kMessageBoxIconId = 1088;   // the icon of a message box

// Runs of blanks made one, lines trimmed, empty lines dropped: the columns of a printed
// line read as its texts in order.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    // The blank run is reduced here: a blank is kept only after a character that is not a blank,
    // so leading blanks vanish, and the one that can remain at the end is popped afterwards. A
    // line of blanks ends up empty and is not added.
    auto flush = [&] {
        std::string squeezed;
        for (char c : line) {
            if (c == ' ' || c == '\t') {
                if (!squeezed.empty() && squeezed.back() != ' ') squeezed += ' ';
            } else if (c != '\r') {
                squeezed += c;
            }
        }
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        if (!squeezed.empty()) lines.push_back(squeezed);
        line.clear();
    };
    // The PostScript driver names the minus sign's glyph "hyphen", which pdftotext reads
    // back as a soft hyphen (UTF-8 C2 AD): on paper it is the minus sign.
    std::string plain;
    // Done on the whole text before it is split, so the expected strings can use a plain '-'. The
    // bytes C2 AD followed by "75.00" become "-75.00"; the extra step of i skips the second byte,
    // and the bound check keeps a C2 at the very end from reading past it.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xAD') {
            plain += '-';
            ++i;
        } else {
            plain += text[i];
        }
    }
    for (char c : plain) {
        if (c == '\n') flush();
        else if (c == '\f') {
            // The text before the form feed still belongs to the page that ends here, so it is
            // flushed before the marker goes in. Pages() splits on this marker.
            flush();
            lines.push_back("<page>");
        } else {
            line += c;
        }
    }
    flush();
    return lines;
}

// The pages of the text, each as its lines.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
    // One page exists from the start, so lines before the first form feed have somewhere to go. A
    // form feed after the last page opens an empty page, which the loop at the end removes:
    // "a\fb\f" gives two pages. Text without any lines gives no pages at all, so check the size
    // before using front() or back().
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& line : Lines(text)) {
        if (line == "<page>") pages.emplace_back();
        else pages.back().push_back(line);
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

// Today's date goes through the program's own converter, so the result follows the date format in
// use at the moment of the call.
std::string TodayShown() {
    char today[kDateTextSize];
    dateConverter.TodayText(today, sizeof today);
    char shown[kDisplayDateSize];
    dateConverter.DisplayDate(today, shown, sizeof shown);
    return shown;
}

// Compares whole lines, so the wanted text must be a complete line with its blanks already
// squeezed.
bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The lines that begin with a date: the entries, in the order printed.
std::vector<std::string> EntryLines(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        // A reconciled entry starts with its mark, as in "R 01/05/07 101 RENT", so its date is the
        // eight characters from position 2. The heading "R Date Num ..." also starts with R, but
        // yields "Date Num", which has no slash at position 2 and is left out. Only the slashes
        // are tested, so dates with the day first are found too.
        const std::string first = line.substr(0, line.find(' '));
        const std::string date = first == "R" ? line.substr(2, 8) : first;
        if (date.size() == 8 && date[2] == '/' && date[5] == '/') entries.push_back(line);
    }
    return entries;
}

// Fixture for printing into a PDF of its own. A test opens an account, queues one answer for each
// dialog in the order they will appear, and only then calls Print(). The callbacks run while the
// dialogs are open and copy what they see into the members below, which the test checks afterwards
// together with the text of the PDF.
class PrintTest : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        pdf_ = output_.File("register.pdf");
        // The command in the port runs on the Linux side, so it needs the Linux form of the path,
        // while the test itself goes on using pdf_.
        const std::string unixPdf = UnixPath(pdf_);
        ASSERT_FALSE(unixPdf.empty()) << "no Linux path for " << pdf_;
        ASSERT_EQ(unixPdf.find(' '), std::string::npos) << "the port command takes a path without blanks";
        // A port name that starts with '|' makes Wine pipe the job into that command. The '-' has
        // ps2pdf read the PostScript from its standard input.
        const std::string failure = InstallTestPrinter(Wide("|ps2pdf - '" + unixPdf + "'"));
        ASSERT_EQ(failure, "") << "the test printer could not be installed";
    }
    void TearDown() override {
        // Also runs after a failed SetUp and after the test that removes the printer itself, so it
        // must cope with a printer that is already gone.
        RemoveTestPrinter();
        RegisterTest::TearDown();
    }

    // An account shown as opening shows it, with the window titled as for an open account.
    void OpenAccount(const std::vector<TestEntry>& entries, int view = ViewAll) {
        // The title set last matters to the print tests, because the job takes its name from the
        // window.
        appState.viewMode = view;
        Open(entries, view);
        SetWindowTitle(true);
    }

    void Print() {
        // SendMessage returns only when the command has been handled, so the dialogs come and go
        // inside this call. Answers queued after it would be too late.
        SendMessageA(appState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_PRINT, 0), 0);
        Pump(30);
    }

    // Answers the Print Range dialog (All, or the range typed) and then the Print dialog.
    void AnswerRange(int button, const char* from = nullptr, const char* to = nullptr) {
        // The callback runs later, inside Print(), and captures only the pointers, so the strings
        // must live until then; literals do. The offered dates are read before anything is typed
        // over them. Without a from text the dialog stays on All.
        answerer_.Expect(button, [this, from, to](HWND dialog) {
            rangeDialog_ = harness::WindowText(dialog);
            offeredFrom_ = harness::WindowText(GetDlgItem(dialog, kRangeFromId));
            offeredTo_ = harness::WindowText(GetDlgItem(dialog, kRangeToId));
            if (!from) return;
            // Chooses the range as a click would, through the dialog's own handler, which also
            // enables the two date fields.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPrintRangeId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, kPrintRangeId)));
            SetDlgItemTextA(dialog, kRangeFromId, from);
            SetDlgItemTextA(dialog, kRangeToId, to);
        });
    }
    void AnswerPrintDialog(int button) {
        answerer_.Expect(button, [this](HWND dialog) { printDialog_ = harness::WindowText(dialog); });
    }
    // Dialog 8 as it shows while the pages go out; left to the job.
    void WatchPrintingDialog() {
        answerer_.Expect(kPressNothing, [this](HWND dialog) { NotePrintingDialog(dialog); });
    }
    void NotePrintingDialog(HWND dialog) {
        // The title and three texts are joined into one string, so a single comparison checks the
        // whole dialog.
        printing_ = harness::WindowText(dialog) + " | " + harness::WindowText(GetDlgItem(dialog, 2500)) + " | " +
                    harness::WindowText(GetDlgItem(dialog, kPrintingNameId)) + " | " +
                    harness::WindowText(GetDlgItem(dialog, 2501));
        // Has to be noted now, since the main window is enabled again once the job is over. The
        // member starts as true, so a printing dialog that never appears fails the check instead
        // of passing it.
        mainEnabledWhilePrinting_ = IsWindowEnabled(appState.mainWindow) != FALSE;
    }
    void PrintAll() {
        AnswerRange(IDOK);
        AnswerPrintDialog(IDOK);
        WatchPrintingDialog();
        Print();
    }

    // The PDF once the queue has written it completely.
    PrintedPdf Printed() {
        // Waits up to 10 seconds for the file to appear, then up to 5 more for it to stop growing.
        // It counts as complete when two readings 100 ms apart give the same size above zero; the
        // starting size of -1 keeps the first reading from matching. If time runs out the PDF is
        // read anyway, so tests check exists first.
        for (int waited = 0; waited < 10000 && !FileExists(pdf_); waited += 50) Sleep(50);
        long long size = -1;
        for (int waited = 0; waited < 5000; waited += 100) {
            const long long now = static_cast<long long>(harness::ReadWholeFile(pdf_).size());
            if (now > 0 && now == size) break;
            size = now;
            Sleep(100);
        }
        // For the pictures of a printed page: the PDF kept where the developer asks.
        if (const char* keep = getenv("BRASSLEAF_KEEP_PRINTOUT")) CopyFileA(pdf_.c_str(), keep, FALSE);
        return ReadPdf(output_, pdf_);
    }
    // Nothing reached the queue's file, given the queue time to write one.
    void ExpectNothingPrinted() {
        // There is no event to wait for when nothing should happen, so the check allows a fixed
        // second before looking.
        Sleep(1000);
        EXPECT_FALSE(FileExists(pdf_)) << "something was printed";
    }
    // Dialogs seen without a message text are skipped, so an empty list means that no message box
    // came up, even though other dialogs were answered.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const harness::SeenDialog& seen : answerer_.Seen())
            if (!seen.text.empty()) messages.push_back(seen.caption + " | " + seen.text);
        return messages;
    }

    harness::TempFolder output_;
    std::string pdf_;
    std::string rangeDialog_, offeredFrom_, offeredTo_, printDialog_, printing_;
    bool mainEnabledWhilePrinting_ = true;
};

// The two reconciled entries give 1,500.00 - 650.00 = 850.00, the balance the rest start from. The
// others run on to 765.63, 3,111.30, 2,991.30 and -997,008.69. The tests below spell out these
// figures, so a changed amount changes their expectations too.
std::vector<TestEntry> Household() {
    return {
        {"OPENING BALANCE", "01/02/07", "", 'R', 0.0, 1500.00},
        {"RENT", "01/05/07", "101", 'R', 650.00, 0.0},
        {"GROCERIES AT THE MARKET", "01/15/07", "102", 0, 84.37, 0.0},
        {"SALARY", "01/31/07", "", 0, 0.0, 2345.67},
        {"ELECTRICITY", "02/10/07", "103", 0, 120.00, 0.0},
        {"A DESCRIPTION FAR TOO LONG FOR ITS COLUMN ON THE PRINTED PAGE OF THE REGISTER ALWAYS", "02/20/07",
         "9999", 0, 999999.99, 0.0},
    };
}

}  // namespace

TEST_F(PrintTest, TheCurrentViewPrintsItsEntriesWithHeadingsBalancesAndTotals) {
    OpenAccount(Household(), ViewCurrent);
    PrintAll();
    EXPECT_EQ(rangeDialog_, "Print Range");
    EXPECT_EQ(printDialog_, "Print");
    EXPECT_EQ(printing_, "Printing | Sending | HOUSEHOLD | to print spooler.");
    EXPECT_FALSE(mainEnabledWhilePrinting_) << "the main window is disabled while the pages go out";
    EXPECT_TRUE(IsWindowEnabled(appState.mainWindow));
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    const PrintedPdf printed = Printed();
    ASSERT_TRUE(printed.exists);
    EXPECT_EQ(printed.pages, 1);
    EXPECT_EQ(printed.title, "Brassleaf - [HOUSEHOLD]") << "the job is named after the window";
    const std::vector<std::string> lines = Lines(printed.text);
    ASSERT_GE(lines.size(), 4u) << printed.text;
    EXPECT_EQ(lines[0], "HOUSEHOLD Page 1 of 1");
    EXPECT_EQ(lines[1], "All transactions Printed " + TodayShown());
    EXPECT_EQ(lines[2], "R Date Num Transaction Description Payment Deposit Balance");
    // The reconciled entries are not in the Current view; its balances start from them.
    std::vector<std::string> entries = EntryLines(lines);
    ASSERT_EQ(entries.size(), 4u) << printed.text;
    // Where the long description is cut depends on the width of the column, so this line is taken
    // out of the exact comparison and checked by its beginning, its end and the missing last word.
    const std::string longLine = entries.back();
    entries.pop_back();
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "01/15/07 102 GROCERIES AT THE MARKET 84.37 765.63",
                           "01/31/07 SALARY 2,345.67 3,111.30",
                           "02/10/07 103 ELECTRICITY 120.00 2,991.30",
                       }))
        << printed.text;
    // The description too long for its column is cut with an ellipsis.
    EXPECT_EQ(longLine.rfind("02/20/07 9999 A DESCRIPTION FAR TOO LONG", 0), 0u) << longLine;
    EXPECT_NE(longLine.find("... 999,999.99 -997,008.69"), std::string::npos) << longLine;
    EXPECT_EQ(longLine.find("ALWAYS"), std::string::npos) << longLine;
    // Payments: 84.37 + 120.00 + 999,999.99 = 1,000,204.36. The only deposit in this view is the
    // salary.
    EXPECT_TRUE(Contains(lines, "Totals of 4 entries 1,000,204.36 2,345.67")) << printed.text;
    EXPECT_TRUE(Contains(lines, "Opening Balance: 850.00 Ending Balance: -997,008.69")) << printed.text;
    // The printed balances must agree with those the window shows.
    EXPECT_EQ(Opening(), "850.00");
    EXPECT_EQ(Ending(), "-997,008.69");
}

TEST_F(PrintTest, SixtyEntriesFillTwoPagesEachWithItsHeading) {
    OpenAccount(Entries(60, 1.25), ViewAll);
    PrintAll();
    const PrintedPdf printed = Printed();
    ASSERT_TRUE(printed.exists);
    EXPECT_EQ(printed.pages, 2);
    const auto pages = Pages(printed.text);
    ASSERT_EQ(pages.size(), 2u) << printed.text;
    std::vector<std::string> entries;
    for (size_t page = 0; page < pages.size(); ++page) {
        ASSERT_GE(pages[page].size(), 3u);
        EXPECT_EQ(pages[page][0], "HOUSEHOLD Page " + std::to_string(page + 1) + " of 2");
        EXPECT_EQ(pages[page][1], "All transactions Printed " + TodayShown());
        EXPECT_EQ(pages[page][2], "R Date Num Transaction Description Payment Deposit Balance");
        for (const std::string& line : EntryLines(pages[page])) entries.push_back(line);
    }
    ASSERT_EQ(entries.size(), 60u);
    double balance = 0.0;
    for (int i = 0; i < 60; ++i) {
        // 1.25 has an exact binary form, so sixty subtractions build up no rounding error and the
        // last balance is exactly -75.00.
        balance -= 1.25;
        char expected[96];
        const std::vector<TestEntry> all = Entries(60, 1.25);
        snprintf(expected, sizeof expected, "%s %s 1.25 %.2f", all[i].date, all[i].label, balance);
        EXPECT_EQ(entries[i], expected) << "entry " << i;
    }
    EXPECT_TRUE(Contains(pages.back(), "Totals of 60 entries 75.00 0.00"));
    EXPECT_TRUE(Contains(pages.back(), "Opening Balance: 0.00 Ending Balance: -75.00"));
    // The totals belong on the last page only.
    EXPECT_FALSE(Contains(pages.front(), "Totals of 60 entries 75.00 0.00"));
}

TEST_F(PrintTest, ARangePrintsOnlyItsEntriesAfterTheBalanceForward) {
    OpenAccount(Household(), ViewAll);
    // The from date is typed without its leading zero and must still be printed as 01/15/07. Both
    // ends fall on the date of an entry, which shows that the range includes them.
    AnswerRange(IDOK, "1/15/07", "02/10/07");
    AnswerPrintDialog(IDOK);
    WatchPrintingDialog();
    Print();
    EXPECT_EQ(offeredFrom_, "01/02/07");   // the first and last dated entries of the view
    EXPECT_EQ(offeredTo_, "02/20/07");
    const PrintedPdf printed = Printed();
    ASSERT_TRUE(printed.exists);
    const std::vector<std::string> lines = Lines(printed.text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "From 01/15/07 to 02/10/07 Printed " + TodayShown());
    // Takes the place right after the column headings. It sums what comes before the range:
    // 1,500.00 - 650.00 = 850.00.
    EXPECT_EQ(lines[3], "Balance forward 850.00");
    EXPECT_EQ(EntryLines(lines), (std::vector<std::string>{
                                     "01/15/07 102 GROCERIES AT THE MARKET 84.37 765.63",
                                     "01/31/07 SALARY 2,345.67 3,111.30",
                                     "02/10/07 103 ELECTRICITY 120.00 2,991.30",
                                 }))
        << printed.text;
    // The totals cover the range alone, 84.37 + 120.00 = 204.37, while the ending balance on the
    // line checked next is still that of the whole account, not the 2,991.30 of the last printed
    // entry.
    EXPECT_TRUE(Contains(lines, "Totals of 3 entries 204.37 2,345.67")) << printed.text;
    EXPECT_TRUE(Contains(lines, "Opening Balance: 850.00 Ending Balance: -997,008.69")) << printed.text;
}

TEST_F(PrintTest, TheRangeIsShownAndPrintedInTheDateFormatInUse) {
    // Chosen through the menu command before the account is opened, so the register, the dialog
    // and the printout all work in this format.
    SendMessageA(appState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_DATE_DDMMYY, 0), 0);
    OpenAccount(Household(), ViewAll);
    // There is no month 31, so this date is valid only when read day first. Equal ends make a
    // range of one day, which still prints its entry.
    AnswerRange(IDOK, "31/01/07", "31/01/07");
    AnswerPrintDialog(IDOK);
    WatchPrintingDialog();
    Print();
    EXPECT_EQ(offeredFrom_, "02/01/07");
    EXPECT_EQ(offeredTo_, "20/02/07");
    const std::vector<std::string> lines = Lines(Printed().text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "From 31/01/07 to 31/01/07 Printed " + TodayShown());
    EXPECT_EQ(EntryLines(lines), std::vector<std::string>{"31/01/07 SALARY 2,345.67 3,111.30"});
    // Puts back the format in which the other tests type and expect their dates.
    SendMessageA(appState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_DATE_MMDDYY, 0), 0);
}

TEST_F(PrintTest, CancelInEitherDialogPrintsNothingAndSaysNothing) {
    OpenAccount(Household(), ViewAll);
    AnswerRange(IDCANCEL);
    Print();
    AnswerRange(IDOK);
    AnswerPrintDialog(IDCANCEL);
    Print();
    EXPECT_EQ(printDialog_, "Print");
    // One dialog from the first Print, which ends at the range, and two from the second.
    EXPECT_EQ(answerer_.Seen().size(), 3u);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ExpectNothingPrinted();
    EXPECT_EQ(FocusedCell() >= 0, true) << "the register has the focus again";
}

TEST_F(PrintTest, WithNoAccountOpenPrintDoesNothing) {
    appState.accountOpen = 0;
    Print();
    EXPECT_TRUE(answerer_.Seen().empty());
    ExpectNothingPrinted();
}

TEST_F(PrintTest, WithoutAPrinterTheProgramSaysSo) {
    OpenAccount(Household(), ViewAll);
    RemoveTestPrinter();
    // With another printer present the Print dialog would open instead of the message, and no
    // answer is queued for it.
    ASSERT_EQ(PrinterCount(), 0) << "this prefix has printers besides the test's";
    // The range is asked for before the missing printer is noticed, so its answer is queued first.
    AnswerRange(IDOK);
    bool informationIcon = false;
    answerer_.Expect(IDOK, [&](HWND box) { informationIcon = IsWindowVisible(GetDlgItem(box, kMessageBoxIconId)) != FALSE; });
    Print();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Print | No printer is installed. Add a printer, then print again."});
    EXPECT_TRUE(informationIcon);
    ExpectNothingPrinted();
}

TEST_F(PrintTest, AJobThatCannotBeWrittenIsReported) {
    OpenAccount(Household(), ViewAll);
    // A port that names a file in a folder that does not exist: the spooler cannot open it.
    const std::string missing = output_.File("no such folder\\register.ps");
    ASSERT_EQ(InstallTestPrinter(Wide(missing)), "");
    AnswerRange(IDOK);
    AnswerPrintDialog(IDOK);
    WatchPrintingDialog();
    // The fourth answer is for the message box, which comes after the printing dialog has been
    // shown.
    answerer_.Expect(IDOK);
    Print();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Print | The register could not be printed."});
    EXPECT_TRUE(IsWindowEnabled(appState.mainWindow));
    EXPECT_EQ(FindWindowA(nullptr, "Printing"), nullptr);
}

TEST_F(PrintTest, CancelWhilePrintingEndsTheJobAndTheProgramGoesOn) {
    // Enough entries to keep the job running while the timer below goes through its rounds.
    OpenAccount(Entries(600, 1.00), ViewAll);
    AnswerRange(IDOK);
    AnswerPrintDialog(IDOK);
    // Cancel pressed after the job is under way: a few rounds of the dialog's messages later.
    answerer_.Expect(kPressNothing, [this](HWND dialog) {
        NotePrintingDialog(dialog);
        // Timer messages arrive only while the job lets the dialog's messages through, so the
        // third round proves that printing is under way. A callback without captures cannot carry
        // state, hence the static counter, which is set back to zero for another use. Cancel is
        // posted, not sent, so it reaches the dialog through the message queue, as a user's click
        // would.
        SetTimer(dialog, 77, 0, [](HWND window, UINT, UINT_PTR id, DWORD) {
            static int rounds = 0;
            if (++rounds < 3) return;
            KillTimer(window, id);
            rounds = 0;
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        });
    });
    Print();
    EXPECT_EQ(printing_, "Printing | Sending | HOUSEHOLD | to print spooler.");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // Also makes sure that the PDF read further down can only come from the second print.
    ExpectNothingPrinted();
    EXPECT_TRUE(IsWindowEnabled(appState.mainWindow));
    EXPECT_EQ(FindWindowA(nullptr, "Printing"), nullptr);
    EXPECT_GE(FocusedCell(), 0);

    // The program goes on: the next print sends the whole register.
    PrintAll();
    const PrintedPdf printed = Printed();
    ASSERT_TRUE(printed.exists);
    // A lower bound, so small changes of layout do not break the test; 13 pages would hold about
    // 46 entries each.
    EXPECT_GE(printed.pages, 13);
    const auto pages = Pages(printed.text);
    ASSERT_EQ(static_cast<int>(pages.size()), printed.pages);
    EXPECT_EQ(pages.back()[0], "HOUSEHOLD Page " + std::to_string(printed.pages) + " of " + std::to_string(printed.pages));
}

// The Print Range dialog as it opens, and its radio buttons.
TEST_F(PrintTest, TheRangeDialogOffersAllAndTheDatesOfTheView) {
    OpenAccount(Household(), ViewCurrent);
    struct State {
        bool all, range, fromEnabled, toEnabled;
    };
    // The states are collected while the dialog is open and compared after Print() has returned
    // and the dialog is gone.
    std::vector<State> states;
    LRESULT fromLimit = 0, toLimit = 0;
    answerer_.Expect(IDCANCEL, [&](HWND dialog) {
        auto note = [&] {
            states.push_back({IsDlgButtonChecked(dialog, kPrintAllId) == BST_CHECKED,
                              IsDlgButtonChecked(dialog, kPrintRangeId) == BST_CHECKED,
                              IsWindowEnabled(GetDlgItem(dialog, kRangeFromId)) != FALSE,
                              IsWindowEnabled(GetDlgItem(dialog, kRangeToId)) != FALSE});
        };
        auto click = [&](int id) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        };
        offeredFrom_ = harness::WindowText(GetDlgItem(dialog, kRangeFromId));
        offeredTo_ = harness::WindowText(GetDlgItem(dialog, kRangeToId));
        fromLimit = SendDlgItemMessageA(dialog, kRangeFromId, EM_GETLIMITTEXT, 0, 0);
        toLimit = SendDlgItemMessageA(dialog, kRangeToId, EM_GETLIMITTEXT, 0, 0);
        note();
        click(kPrintRangeId);
        note();
        // A second click on the chosen button must change nothing, so the states noted before and
        // after it have to be equal.
        click(kPrintRangeId);
        note();
        click(kPrintAllId);
        note();
    });
    Print();
    // In the Current view the first dated entry is the first one not reconciled.
    EXPECT_EQ(offeredFrom_, "01/15/07");
    EXPECT_EQ(offeredTo_, "02/20/07");
    // A date with a four-digit year fits; a longer text cannot be typed.
    EXPECT_EQ(fromLimit, 10);
    // Ten characters are just enough for 01/15/2007.
    EXPECT_EQ(toLimit, 10);
    ASSERT_EQ(states.size(), 4u);
    auto same = [](const State& a, const State& b) {
        return a.all == b.all && a.range == b.range && a.fromEnabled == b.fromEnabled && a.toEnabled == b.toEnabled;
    };
    EXPECT_TRUE(same(states[0], State{true, false, false, false}));
    EXPECT_TRUE(same(states[1], State{false, true, true, true}));
    EXPECT_TRUE(same(states[2], State{false, true, true, true}));
    EXPECT_TRUE(same(states[3], State{true, false, false, false}));
    ExpectNothingPrinted();
}

// One refused range: the two texts typed, the message expected, and the id of the field that must
// have the focus afterwards.
struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    const char* message;
    int wrongField;
};

// GoogleTest finds this overload by its name and shows the case's name in its output instead of
// the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class PrintRangeRefusalTest : public PrintTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintRangeRefusalTest, AWrongRangeIsRefusedAndTheDialogStays) {
    const RangeCase& c = GetParam();
    OpenAccount(Household(), ViewAll);
    bool stayed = false;
    HWND focus = nullptr, wrongField = nullptr;
    // The callback presses OK itself and can look at the dialog after the refusal. IDCANCEL is
    // pressed only when the callback is done, which closes the dialog without printing.
    answerer_.Expect(IDCANCEL, [&](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPrintRangeId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, kPrintRangeId)));
        SetDlgItemTextA(dialog, kRangeFromId, c.from);
        SetDlgItemTextA(dialog, kRangeToId, c.to);
        // Does not return until the message box is closed. That box is answered by the second
        // expectation, queued below, while this callback is still running.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        stayed = IsWindow(dialog) && IsWindowVisible(dialog);
        // GetFocus knows only the windows of the calling thread, so this has to run on the thread
        // of the dialog.
        focus = GetFocus();
        wrongField = GetDlgItem(dialog, c.wrongField);
    });
    HWND owner = nullptr;
    // The owner must be read while the box is open. A box owned by the main window would leave the
    // range dialog usable behind it.
    answerer_.Expect(IDOK, [&](HWND box) { owner = GetWindow(box, GW_OWNER); });
    Print();
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Incorrect Date Format | ") + c.message});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focus, wrongField) << "the focus is in the field that is wrong";
    EXPECT_NE(owner, appState.mainWindow) << "the message belongs to the dialog";
    EXPECT_NE(owner, nullptr);
    ExpectNothingPrinted();
}

const char kFromMessage[] = "Enter a valid \"Range From\" date in the following format MM/DD/YY (i.e. 12/31/04).";
const char kToMessage[] = "Enter a valid \"Range To\" date in the following format MM/DD/YY (i.e. 12/31/04).";

// With both dates wrong only the From field is reported, so it is checked first. Two valid dates
// in the wrong order, 02/11/07 to 02/10/07, are blamed on the To field. The names become part of
// the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRangeRefusalTest,
    ::testing::Values(RangeCase{"BadFrom", "13/01/07", "02/10/07", kFromMessage, kRangeFromId},
                      RangeCase{"EmptyFrom", "", "02/10/07", kFromMessage, kRangeFromId},
                      RangeCase{"BadFromBeforeBadTo", "1/32/07", "2/30/07", kFromMessage, kRangeFromId},
                      RangeCase{"BadTo", "01/15/07", "02/30/07", kToMessage, kRangeToId},
                      RangeCase{"FromAfterTo", "02/11/07", "02/10/07", kToMessage, kRangeToId}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });
