// The preview of a bank file's import and the choice of one of its accounts.
#include "dialogs/import_dialogs.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "dialogs/dialog_common.h"
#include "dialogs/dialog_table.h"
#include "dialogs/show_dialog.h"
#include "exchange/ansi_text.h"
#include "ledger/amounts.h"
#include "ledger/program_ledger.h"

namespace {

// The list's columns: the register's own headings, its amounts at the right.
struct EntryColumn {
    const char* heading;
    int width;   // pixels
    // An LVCFMT_ alignment, handed to the list unchanged as the column's fmt.
    int format;
};
// The position in this array is the column number that EntryCell switches on, so a column added,
// removed or moved here needs the same change in its cases.
constexpr EntryColumn kEntryColumns[] = {
    {"Date", 70, LVCFMT_LEFT},          {"Num", 44, LVCFMT_LEFT},         {"Transaction Description", 262, LVCFMT_LEFT},
    {"Payment", 88, LVCFMT_RIGHT},      {"Deposit", 88, LVCFMT_RIGHT},
};
constexpr int kEntryColumnCount = sizeof kEntryColumns / sizeof kEntryColumns[0];

// Room for any cell of the list: a description of 89 characters, an amount with commas.
constexpr std::size_t kEntryCellSize = 96;

// A payment or deposit as the register's cell shows it: empty for none, else with commas.
void AmountCell(double value, char* out, std::size_t size) {
    // When no text can be made of the value, the cell is emptied, so the grouping step below runs
    // only on a text that FormatAmountText has completed.
    if (!FormatAmountText(value, out, size)) out[0] = 0;
    if (out[0]) GroupThousands(out, size);
}

// Makes the text of one cell straight from the record, with nothing cached between calls. The
// buffer is emptied first, so a column number outside 0 to 4 gives an empty cell and not leftover
// bytes.
void EntryCell(const TransactionRecord& record, int column, char* out, std::size_t size) {
    out[0] = 0;
    switch (column) {
        case 0: dateConverter.DisplayDate(record.dateText, out, size); break;
        case 1: record.GetNumberText(out, size); break;
        case 2: record.GetDescription(out, size); break;
        case 3: AmountCell(record.Payment(), out, size); break;
        case 4: AmountCell(record.Deposit(), out, size); break;
        default: break;
    }
}

void AddEntryColumns(HWND list) {
    for (int c = 0; c < kEntryColumnCount; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = kEntryColumns[c].format;
        column.cx = kEntryColumns[c].width;
        column.pszText = const_cast<char*>(kEntryColumns[c].heading);
        // The list sends this number back as iSubItem in its queries, where it picks the case in
        // EntryCell.
        column.iSubItem = c;
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    // The first value is the mask of styles to change and the second their new state, so the
    // list's other extended styles stay as they are.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

// The list asks for each cell it draws (or is asked for); its texts are made here.
void AnswerCellQuery(const ImportPreview& preview, NMHDR* header) {
    if (header->code == LVN_GETDISPINFOA) {
        LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
        // The sign is tested before the cast, because a row of -1 would turn into a huge unsigned
        // number. With 5 new entries, rows 0 to 4 are answered and row 5 is left alone.
        if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= preview.newCount ||
            !item.pszText || item.cchTextMax <= 0)
            return;
        // In the ANSI form the cell is written directly into the list's own buffer, whose size
        // cchTextMax includes the terminating 0.
        EntryCell(preview.newEntries[item.iItem], item.iSubItem, item.pszText, static_cast<std::size_t>(item.cchTextMax));
        return;
    }
    // The Unicode form differs only in its character type: the cell is made as ANSI text in a
    // local buffer, then widened into the list's buffer.
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= preview.newCount ||
        !item.pszText || item.cchTextMax <= 0)
        return;
    char text[kEntryCellSize];
    EntryCell(preview.newEntries[item.iItem], item.iSubItem, text, sizeof text);
    // The length -1 converts the terminating 0 as well. A result of 0 means failure, for instance
    // a buffer too small, which may leave the text without its end, so the cell is emptied
    // instead.
    if (!MultiByteToWideChar(CP_ACP, 0, text, -1, item.pszText, item.cchTextMax)) item.pszText[0] = 0;
}

// "Line 12: the amount ... is beyond ..." in the account's code page; a reason that
// concerns the whole file has no line.
void ReasonText(const UnreadableItem& item, char* out, std::size_t size) {
    char reason[kReasonSize];
    std::uint64_t replaced = 0;
    // The call needs somewhere to count replaced characters; the count isn't used here.
    Utf8ToAnsi(item.reason, reason, sizeof reason, replaced);
    if (item.line > 0) std::snprintf(out, size, "Line %u: %s", static_cast<unsigned>(item.line), reason);
    else std::snprintf(out, size, "%s", reason);
}

// Adds the reasons and measures each one as it goes, because a list box doesn't work out its
// horizontal scroll range from its strings.
void FillReasons(HWND dialog, const ImportPreview& preview) {
    HWND list = GetDlgItem(dialog, kImportReasonsId);
    HDC dc = GetDC(list);
    // The measuring must use the list's own font, or the widths would not match the text as drawn.
    // The font that was selected before is kept to be put back.
    HGDIOBJ font = dc ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0))) : nullptr;
    LONG widest = 0;
    auto add = [&](const char* text) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SIZE extent{};
        if (dc && GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent) && extent.cx > widest)
            widest = extent.cx;
    };
    for (std::size_t i = 0; i < preview.unreadableListed; ++i) {
        char text[kReasonSize + 32];
        ReasonText(preview.unreadable[i], text, sizeof text);
        add(text);
    }
    // The count can exceed the number of reasons kept: with 250 unreadable and 100 listed, the
    // last row reads "... and 150 more".
    if (preview.unreadableCount > preview.unreadableListed) {
        char more[64];
        std::snprintf(more, sizeof more, "... and %llu more",
                      static_cast<unsigned long long>(preview.unreadableCount - preview.unreadableListed));
        add(more);
    }
    if (dc) {
        // The list's font has to be out of the device context before that is released.
        SelectObject(dc, font);
        ReleaseDC(list, dc);
    }
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    // Nothing to list: no empty box, and nothing in the way of the keys.
    if (preview.unreadableListed == 0 && preview.unreadableCount == 0) ShowWindow(list, SW_HIDE);
}

// Only the pointer is kept, so the preview and its entries must outlive the dialog. It is stored
// first because the list's cell queries are answered from it.
INT_PTR OpenPreview(HWND dialog, ImportPreview* preview) {
    KeepParameter(dialog, reinterpret_cast<LPARAM>(preview));
    CenterDialog(dialog, ImportPreviewDialog, 0);
    char text[256];
    NewEntriesText(preview->newCount, preview->accountName, text, sizeof text);
    SetDlgItemTextA(dialog, kImportSummaryId, text);
    MatchedEntriesText(preview->matchedCount, text, sizeof text);
    SetDlgItemTextA(dialog, kImportMatchedId, text);
    UnreadableLinesText(preview->unreadableCount, text, sizeof text);
    SetDlgItemTextA(dialog, kImportUnreadableId, text);
    // The buffer still holds the sentence about unreadable lines; clearing it keeps that out of
    // the note when no date order was assumed.
    text[0] = 0;
    if (preview->dateOrderAssumed) DateOrderNoteText(text, sizeof text);
    SetDlgItemTextA(dialog, kImportDateNoteId, text);
    HWND list = GetDlgItem(dialog, kImportEntriesId);
    AddEntryColumns(list);
    // The list receives just the number of rows, no texts; AnswerCellQuery supplies those on
    // demand.
    SendMessageA(list, LVM_SETITEMCOUNT, preview->newCount, LVSICF_NOINVALIDATEALL);
    FillReasons(dialog, *preview);
    // The list takes the focus: the arrow keys scroll it, Enter adds, Escape leaves.
    return TRUE;
}

}  // namespace

void NewEntriesText(std::size_t count, const char* accountName, char* out, std::size_t size) {
    if (count == 1) std::snprintf(out, size, "1 new transaction will be added to %s.", accountName);
    else std::snprintf(out, size, "%zu new transactions will be added to %s.", count, accountName);
}

void MatchedEntriesText(std::size_t count, char* out, std::size_t size) {
    if (count == 1) std::snprintf(out, size, "1 transaction is already in the register and is left out.");
    else std::snprintf(out, size, "%zu transactions are already in the register and are left out.", count);
}

void UnreadableLinesText(std::uint64_t count, char* out, std::size_t size) {
    if (count == 1) std::snprintf(out, size, "1 line could not be read.");
    else std::snprintf(out, size, "%llu lines could not be read.", static_cast<unsigned long long>(count));
}

void DateOrderNoteText(char* out, std::size_t size) {
    const DatePattern pattern = dateConverter.GetFormatPattern();
    // "First" compares day and month only, so a pattern that starts with the year and then the day
    // also counts as day first.
    const bool dayFirst =
        dateConverter.dateFormat == DateFormatDayMonthYear || dateConverter.dateFormat == DateFormatYearDayMonth;
    std::snprintf(out, size,
                  "This file's dates could be read either way: they are read with the %s first, as in the Date "
                  "Format chosen (%s).",
                  dayFirst ? "day" : "month", pattern.pattern);
}

INT_PTR CALLBACK ImportPreviewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenPreview(dialog, reinterpret_cast<ImportPreview*>(lParam));
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            const ImportPreview* preview = Parameter<ImportPreview>(dialog);
            // Both query codes are accepted because a list view sends the ANSI or the Unicode one
            // according to the notification format agreed with its parent.
            if (!preview || header->idFrom != kImportEntriesId ||
                (header->code != LVN_GETDISPINFOA && header->code != LVN_GETDISPINFOW))
                return FALSE;
            AnswerCellQuery(*preview, header);
            return TRUE;
        }
        case WM_COMMAND: return EndOnOkOrCancel(dialog, wParam);
        default: return FALSE;
    }
}

namespace {

// Rows are added in the order of the statements, and ConfirmAccountChoice uses the row number as
// the index into them. A list box that sorted its rows would make it choose the wrong account.
INT_PTR OpenAccountChoice(HWND dialog, ImportAccountChoice* choice) {
    KeepParameter(dialog, reinterpret_cast<LPARAM>(choice));
    CenterDialog(dialog, ImportAccountDialog, 0);
    HWND list = GetDlgItem(dialog, kAccountListId);
    for (std::size_t i = 0; i < choice->count; ++i) {
        char id[kAccountIdSize];
        std::uint64_t replaced = 0;
        Utf8ToAnsi(choice->statements[i].accountId, id, sizeof id, replaced);
        // A statement without an id is named by its kind, as the file names it.
        if (!id[0]) std::snprintf(id, sizeof id, "(%s without an account id)", choice->statements[i].kind);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id));
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    // Matches the row selected above. It stays 0 after a cancel too, so the dialog's result, 1 or
    // 2, is what tells whether a choice was made.
    choice->chosen = 0;
    return TRUE;
}

void ConfirmAccountChoice(HWND dialog) {
    ImportAccountChoice* choice = Parameter<ImportAccountChoice>(dialog);
    // LB_GETCURSEL gives -1 when no row is selected; the dialog then still ends with 1 and chosen
    // keeps its earlier value.
    const LRESULT index = SendDlgItemMessageA(dialog, kAccountListId, LB_GETCURSEL, 0, 0);
    if (choice && index >= 0 && static_cast<std::size_t>(index) < choice->count) choice->chosen = static_cast<int>(index);
    EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK ImportAccountProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsBackgroundQuery(message)) return DialogBackground();
    switch (message) {
        case WM_INITDIALOG: return OpenAccountChoice(dialog, reinterpret_cast<ImportAccountChoice*>(lParam));
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kAccountListId:
                    // A double click confirms like OK; the list's other notifications need no
                    // action.
                    if (HIWORD(wParam) == LBN_DBLCLK) ConfirmAccountChoice(dialog);
                    return TRUE;
                case IDOK: ConfirmAccountChoice(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, 2); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}
