/*
 * Draws a gathered printout on a printer's device context as one spooler job. The fonts come
 * first, because the page is measured with them, and the lines that fit decide the pages, all
 * before the job is opened. Each copy then walks the entries with a cursor of its own while its
 * pages are drawn. Two variables shared by the whole file point to the progress window and its
 * state during the job; through them the abort callback and the checks between pages pump messages
 * and learn of a cancel.
 */
#include "print/print_job.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ledger/program_ledger.h"

namespace {

// Where the printout goes on the page, in the printer's own units.
struct PageFrame {
    // Counted from the corner of the printable area, where the device context has its origin, not
    // from the paper's corner.
    int left = 0, top = 0, right = 0, bottom = 0;
    int lineHeight = 0;
    int titleHeight = 0;
    int headerHeight = 0;   // from top to the first body line
    int padding = 0;        // between a column's edge and its text
    int ruleWidth = 1;
};

// Owns its fonts and deletes those that were made, even when a later one failed. None may still be
// selected in a device context by then, as GDI does not delete a selected font.
struct PrintFonts {
    HFONT body = nullptr;
    HFONT bold = nullptr;
    HFONT title = nullptr;
    ~PrintFonts() {
        for (HFONT font : {body, bold, title})
            if (font) DeleteObject(font);
    }
};

HFONT ArialFont(HDC dc, int points, int weight) {
    // A negative height asks for the character height without internal leading, which is what a
    // point size means: 10 points at 300 dpi give 10 * 300 / 72, rounded to -42.
    return CreateFontA(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, "Arial");
}

int FontHeight(HDC dc, HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

// Margins of three quarters of an inch from the paper's edges, inside what the printer
// can reach.
PageFrame MeasurePage(HDC dc, const PrintFonts& fonts) {
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    int paperWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    int paperHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    if (paperWidth <= 0) paperWidth = width;
    if (paperHeight <= 0) paperHeight = height;
    const int marginX = dpiX * 3 / 4;
    const int marginY = dpiY * 3 / 4;
    PageFrame frame;
    frame.left = marginX > offsetX ? marginX - offsetX : 0;
    frame.top = marginY > offsetY ? marginY - offsetY : 0;
    // The paper's size counts from its edge but drawing starts at the printable offset, so the
    // offset comes off as well. At 300 dpi with paper 2550 wide and an offset of 75, the margin is
    // 225: left is 150 and right 2250, which is 225 from either paper edge. The printable width
    // caps the result.
    frame.right = paperWidth - marginX - offsetX < width ? paperWidth - marginX - offsetX : width;
    frame.bottom = paperHeight - marginY - offsetY < height ? paperHeight - marginY - offsetY : height;
    frame.lineHeight = FontHeight(dc, fonts.body) * 6 / 5;
    frame.titleHeight = FontHeight(dc, fonts.title) * 6 / 5;
    // The title line, the range line, a gap, the column headings and the rule under them.
    frame.headerHeight = frame.titleHeight + frame.lineHeight * 3 + frame.lineHeight / 2;
    frame.padding = dpiX / 24;
    // At least one unit, or the rule would vanish on a coarse device: 300 dpi gives 3, while 96
    // dpi would give 0.
    frame.ruleWidth = dpiY / 100 > 1 ? dpiY / 100 : 1;
    return frame;
}

// Counts whole lines only: 2592 units under the heading with lines of 55 give 47. A page too small
// for its heading gives 0, and the test also keeps a zero line height out of the division.
int LinesPerPage(const PageFrame& frame) {
    if (frame.lineHeight <= 0 || frame.bottom <= frame.top + frame.headerHeight) return 0;
    return (frame.bottom - frame.top - frame.headerHeight) / frame.lineHeight;
}

int TextWidth(HDC dc, const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

// The callback FitWithEllipsis measures with; context carries the device context, so the width is
// that of the font selected there at the time.
int MeasureForFit(const char* text, int length, void* context) {
    SIZE size{};
    GetTextExtentPoint32A(static_cast<HDC>(context), text, length, &size);
    return size.cx;
}

void TextLeft(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))); }
void TextRight(HDC dc, int right, int y, const char* text) { TextLeft(dc, right - TextWidth(dc, text), y, text); }

void Rule(HDC dc, const PageFrame& frame, int left, int right, int y) {
    RECT line = {left, y, right, y + frame.ruleWidth};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// One line of columns; texts too wide for their column are cut with an ellipsis.
void DrawColumns(HDC dc, const PageFrame& frame, int y, const PrintLineTexts& texts) {
    const int width = frame.right - frame.left;
    for (int column = 0; column < kPrintColumnCount; ++column) {
        // Padding is taken off both sides, so left + room is the right edge for right-aligned
        // text, one padding inside the column.
        const int left = frame.left + PrintColumnLeft(column, width) + frame.padding;
        const int room = PrintColumnWidth(column, width) - 2 * frame.padding;
        char fitted[sizeof texts.description];
        FitWithEllipsis(texts.Column(column), room, MeasureForFit, dc, fitted, sizeof fitted);
        if (kPrintColumns[column].rightAligned) TextRight(dc, left + room, y, fitted);
        else TextLeft(dc, left, y, fitted);
    }
}

void DrawHeading(HDC dc, const PageFrame& frame, const PrintFonts& fonts, const Printout& printout, int page,
                 int pageCount) {
    char text[128];
    int y = frame.top;
    SelectObject(dc, fonts.title);
    TextLeft(dc, frame.left, y, printout.accountName);
    SelectObject(dc, fonts.body);
    // Pages count from 0 in the code and from 1 on paper.
    PageNumberText(page + 1, pageCount, text, sizeof text);
    TextRight(dc, frame.right, y, text);
    y += frame.titleHeight;
    PrintRangeText(printout.range, dateConverter, text, sizeof text);
    TextLeft(dc, frame.left, y, text);
    PrintedOnText(dateConverter, printout.todayText, text, sizeof text);
    TextRight(dc, frame.right, y, text);
    y += frame.lineHeight * 3 / 2;
    SelectObject(dc, fonts.bold);
    const int width = frame.right - frame.left;
    for (int column = 0; column < kPrintColumnCount; ++column) {
        const int left = frame.left + PrintColumnLeft(column, width) + frame.padding;
        const int room = PrintColumnWidth(column, width) - 2 * frame.padding;
        if (kPrintColumns[column].rightAligned) TextRight(dc, left + room, y, kPrintColumns[column].heading);
        else TextLeft(dc, left, y, kPrintColumns[column].heading);
    }
    // The steps down to the rule must stay within headerHeight, where the body starts. With lines
    // of 60 they take 90 + 60 + 10 = 160 below the title line, and the header reserves 210.
    y += frame.lineHeight + frame.lineHeight / 6;
    Rule(dc, frame, frame.left, frame.right, y);
    SelectObject(dc, fonts.body);
}

// Uses three line heights from y: one around the rule, one for the totals and one for the
// balances. It does not check frame.bottom, so the page plan has to leave that room.
void DrawTotals(HDC dc, const PageFrame& frame, const PrintFonts& fonts, const Printout& printout, int y) {
    const int width = frame.right - frame.left;
    Rule(dc, frame, frame.left + PrintColumnLeft(PrintColumnPayment, width), frame.right, y + frame.lineHeight / 2);
    y += frame.lineHeight;
    SelectObject(dc, fonts.bold);
    PrintLineTexts totals;
    TotalsTexts(printout.selection, totals);
    DrawColumns(dc, frame, y, totals);
    y += frame.lineHeight;
    char text[64];
    OpeningBalanceText(printout.openingBalance, text, sizeof text);
    TextLeft(dc, frame.left + PrintColumnLeft(PrintColumnDate, width) + frame.padding, y, text);
    EndingBalanceText(printout.endingBalance, text, sizeof text);
    TextRight(dc, frame.right - frame.padding, y, text);
    SelectObject(dc, fonts.body);
}

// Walks the printed lines in order, page after page.
struct LineCursor {
    // Held by reference: the printout must outlive the cursor.
    const Printout& printout;
    bool forwardDue;
    const TransactionNode* next;
    explicit LineCursor(const Printout& p)
        : printout(p), forwardDue(p.selection.hasBalanceForward), next(p.selection.first) {}
    // Each call uses up one line, so it must be called exactly once per body line, in printing
    // order. The balance forward comes first if there is one, then the entries; once they run out,
    // the texts are blank.
    void Texts(PrintLineTexts& texts) {
        if (forwardDue) {
            BalanceForwardTexts(printout.selection.balanceForward, texts);
            forwardDue = false;
            return;
        }
        if (!next) {
            texts = PrintLineTexts{};
            return;
        }
        EntryLineTexts(*next, dateConverter, texts);
        // Steps with the printout's own view and range, so entries outside them are passed over.
        next = NextPrinted(next, printout.viewMode, printout.range);
    }
};

void DrawPage(HDC dc, const PageFrame& frame, const PrintFonts& fonts, const Printout& printout,
              const PrintPages& pages, int page, LineCursor& lines) {
    DrawHeading(dc, frame, fonts, printout, page, pages.pageCount);
    int y = frame.top + frame.headerHeight;
    const int count = BodyLinesOnPage(pages, page);
    for (int line = 0; line < count; ++line, y += frame.lineHeight) {
        PrintLineTexts texts;
        lines.Texts(texts);
        DrawColumns(dc, frame, y, texts);
    }
    if (HasTotalsOnPage(pages, page)) DrawTotals(dc, frame, fonts, printout, y);
}

// The printer keeps no stable state between pages on every driver: each page starts
// with the fonts and modes chosen again.
void PreparePage(HDC dc, const PrintFonts& fonts) {
    SetMapMode(dc, MM_TEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // TextRight works out a left edge itself and relies on this left alignment.
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SelectObject(dc, fonts.body);
}

// The abort callback receives no pointer of ours, so it finds the running job through these two.
// They are set only during PrintDocument, which allows one job at a time.
HWND progressWindow = nullptr;
PrintingState* printingState = nullptr;

// Lets dialog 8 answer (and its Cancel be pressed) while the job runs.
void PumpProgress() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program is ending: the job stops, and the loop above sees the quit.
            PostQuitMessage(static_cast<int>(message.wParam));
            if (printingState) printingState->cancelled = true;
            // Leaves at once: the quit just posted again would otherwise be fetched by this same
            // loop without end.
            return;
        }
        // Handles the dialog's keys, such as Escape for Cancel; a message it has taken must not be
        // dispatched a second time.
        if (progressWindow && IsDialogMessageA(progressWindow, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The spooler calls this while it works (on some systems only inside StartDoc), so the
// job also pumps between pages itself.
BOOL CALLBACK PrintAbortProc(HDC, int) {
    PumpProgress();
    return printingState && printingState->cancelled ? FALSE : TRUE;
}

// Pumps before it looks, so a click still waiting in the queue counts.
bool Cancelled() {
    PumpProgress();
    return printingState && printingState->cancelled;
}

PrintOutcome PrintPagesOfJob(HDC dc, const Printout& printout, int copies, const PageFrame& frame,
                             const PrintFonts& fonts, const PrintPages& pages) {
    for (int copy = 0; copy < copies; ++copy) {
        // A new cursor starts each copy at the first line again. Copies come out one after the
        // other: two copies of three pages print as 1 2 3 1 2 3.
        LineCursor lines(printout);
        for (int page = 0; page < pages.pageCount; ++page) {
            if (Cancelled()) return PrintOutcome::Cancelled;
            if (StartPage(dc) <= 0) return PrintOutcome::Failed;
            PreparePage(dc, fonts);
            DrawPage(dc, frame, fonts, printout, pages, page, lines);
            // A cancel noticed by the abort callback can make EndPage fail too, so the flag
            // decides which outcome is reported.
            if (EndPage(dc) <= 0) return Cancelled() ? PrintOutcome::Cancelled : PrintOutcome::Failed;
        }
    }
    // A cancel after the last page still counts, because the job has not been closed with EndDoc
    // yet.
    return Cancelled() ? PrintOutcome::Cancelled : PrintOutcome::Printed;
}

}  // namespace

PrintOutcome PrintDocument(HDC dc, const char* jobName, const Printout& printout, int copies, HWND progress,
                           PrintingState& state) {
    PrintFonts fonts;
    fonts.body = ArialFont(dc, 10, FW_NORMAL);
    fonts.bold = ArialFont(dc, 10, FW_BOLD);
    fonts.title = ArialFont(dc, 12, FW_BOLD);
    if (!fonts.body || !fonts.bold || !fonts.title) return PrintOutcome::Failed;
    const PageFrame frame = MeasurePage(dc, fonts);
    const PrintPages pages = PaginatePrintout(printout.selection, LinesPerPage(frame));
    if (pages.pageCount == 0) return PrintOutcome::Failed;

    // Set before StartDoc, which may already call the abort callback.
    progressWindow = progress;
    printingState = &state;
    SetAbortProc(dc, PrintAbortProc);
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = jobName;
    PrintOutcome outcome = PrintOutcome::Failed;
    if (StartDocA(dc, &document) > 0) {
        outcome = PrintPagesOfJob(dc, printout, copies, frame, fonts, pages);
        // Only a fully drawn job is closed with EndDoc, and it counts as printed only if that
        // succeeds too.
        if (outcome == PrintOutcome::Printed) {
            if (EndDoc(dc) <= 0) outcome = PrintOutcome::Failed;
        } else {
            AbortDoc(dc);
        }
    } else if (state.cancelled) {
        // StartDoc did not open a job, so there is nothing to abort; a cancel pressed meanwhile is
        // not reported as a failure.
        outcome = PrintOutcome::Cancelled;
    }
    // Takes our font out of the device context before the destructor of fonts deletes it on
    // return.
    HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    SelectObject(dc, stock);
    // Cleared because the state and the window belong to the caller and may be gone after the
    // return.
    progressWindow = nullptr;
    printingState = nullptr;
    return outcome;
}
