// What a person types into a cell of the register is what the cell shows and what the file
// then holds: the cells scroll and take exactly what their fields store (the cell itself
// refuses a key beyond that, and a paste that would not fit), a four-digit year is that
// year in every date order, and an amount whose commas are not thousands groups is refused
// with the amount message. Keys go through the real input queue into the real cells of the
// real main window; the account file is read back after every row.
#include "register_fixture.h"

#include <cstdio>
#include <string>

#include "ledger/date_converter.h"

using register_test::Entries;
using register_test::RegisterTest;

namespace {

const char kAmountError[] = "Enter an amount from 0 to 999,999.99\nin the following format 000,000.00.";

// The text of the date message for a format (variant 0, committing a row).
std::string DateError(int format) {
    DateConverter converter;
    converter.SetDateFormat(format);
    char text[256];
    DateErrorText(converter, 0, text, sizeof text);
    return text;
}

std::string Repeat(const std::string& piece, size_t length) {
    std::string text;
    while (text.size() < length) text += piece;
    return text.substr(0, length);
}

// A description as long as asked, of words, so that it is wider than its cell.
std::string Description(size_t length) { return Repeat("Monthly rent to Parkside ", length); }

class RegisterTyping : public RegisterTest {
protected:
    // The row that shows the entry with this description, or -1.
    static int RowShowing(const std::string& label) {
        for (int row = 0; row < kRowCount; ++row)
            if (Cell(row, ColumnDescription) == label) return row;
        return -1;
    }
    // The field of a column as the file's record holds it.
    static std::string StoredField(const TransactionRecord& record, int column) {
        char text[96] = {};
        switch (column) {
            case ColumnMark: return std::string(1, record.Mark() ? record.Mark() : '-');
            case ColumnDate: return std::string(record.dateText, strnlen(record.dateText, 8));
            case ColumnNumber: record.GetNumberText(text, sizeof text); return text;
            case ColumnDescription: record.GetDescription(text, sizeof text); return text;
            case ColumnPayment: snprintf(text, sizeof text, "%.2f", record.Payment()); return text;
            case ColumnDeposit: snprintf(text, sizeof text, "%.2f", record.Deposit()); return text;
            default: return "";
        }
    }
    // The first character shown at the cell's left edge.
    static int FirstShownCharacter(HWND cell) {
        return LOWORD(SendMessageA(cell, EM_CHARFROMPOS, 0, MAKELPARAM(4, 10)));
    }
};

struct TypedCase {
    int format;             // the date format in use
    int column;
    std::string typed;      // the keys, one character each
    std::string held;       // what the cell holds after them (it refuses what does not fit)
    const char* refusedBy;  // the caption of the message that refuses the row, or nullptr
    std::string stored;     // the field in the file (StoredField) when the row is taken
    std::string shown;      // and what the cell then shows
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << "format " << c.format << ", column " << c.column << ", typed \"" << c.typed << "\"";
}

const std::string k89 = Description(89);
const std::string k90 = Description(90);

const TypedCase kTypedCases[] = {
    // Four-digit years in each order are that year, stored in full and shown in two digits.
    {0, ColumnDate, "12/31/2026", "12/31/2026", nullptr, "20261231", "12/31/26"},
    {0, ColumnDate, "01/02/2026", "01/02/2026", nullptr, "20260102", "01/02/26"},
    {1, ColumnDate, "31/12/2026", "31/12/2026", nullptr, "20261231", "31/12/26"},
    {2, ColumnDate, "2026/12/31", "2026/12/31", nullptr, "20261231", "26/12/31"},
    {3, ColumnDate, "2026/31/12", "2026/31/12", nullptr, "20261231", "26/31/12"},
    {0, ColumnDate, "01/01/1980", "01/01/1980", nullptr, "19800101", "01/01/80"},
    {1, ColumnDate, "31/12/2079", "31/12/2079", nullptr, "20791231", "31/12/79"},
    {0, ColumnDate, "12/31/26", "12/31/26", nullptr, "20261231", "12/31/26"},
    // An eleventh key is refused by the cell: what it shows is what is read.
    {0, ColumnDate, "12/31/20261", "12/31/2026", nullptr, "20261231", "12/31/26"},
    // Years that two digits cannot show, and three-digit years, are refused.
    {0, ColumnDate, "12/31/1979", "12/31/1979", "Incorrect Date Format", "", ""},
    {1, ColumnDate, "01/01/2080", "01/01/2080", "Incorrect Date Format", "", ""},
    {0, ColumnDate, "12/31/202", "12/31/202", "Incorrect Date Format", "", ""},
    {3, ColumnDate, "12/31/2026", "12/31/2026", "Incorrect Date Format", "", ""},
    // Check numbers of four digits whole; a fifth key is refused.
    {0, ColumnNumber, "1041", "1041", nullptr, "1041", "1041"},
    {0, ColumnNumber, "10415", "1041", nullptr, "1041", "1041"},
    // Descriptions of 89 characters whole; a ninetieth key is refused.
    {0, ColumnDescription, k89, k89, nullptr, k89, k89},
    {0, ColumnDescription, k90, k89, nullptr, k89, k89},
    // The one letter of the mark.
    {0, ColumnMark, "RX", "R", nullptr, "R", "R"},
    // Thousands groups are taken; commas that are not are refused, in either column.
    {0, ColumnPayment, "1,234.56", "1,234.56", nullptr, "1234.56", "1,234.56"},
    {0, ColumnPayment, "12,345", "12,345", nullptr, "12345.00", "12,345.00"},
    {0, ColumnDeposit, "999,999.99", "999,999.99", nullptr, "999999.99", "999,999.99"},
    {0, ColumnPayment, "12.50", "12.50", nullptr, "12.50", "12.50"},
    {0, ColumnPayment, "0000000000000000000012.50", "0000000000000000000012.50", nullptr, "12.50", "12.50"},
    {0, ColumnPayment, "12,50", "12,50", "Amount Error", "", ""},
    {0, ColumnDeposit, "12,50", "12,50", "Amount Error", "", ""},
    {0, ColumnPayment, "1,2345", "1,2345", "Amount Error", "", ""},
    {0, ColumnPayment, "1,23,456", "1,23,456", "Amount Error", "", ""},
    {0, ColumnPayment, ",123", ",123", "Amount Error", "", ""},
    {0, ColumnPayment, "1,,234", "1,,234", "Amount Error", "", ""},
    {0, ColumnDeposit, "1234,567", "1234,567", "Amount Error", "", ""},
    {0, ColumnPayment, "0,50", "0,50", "Amount Error", "", ""},
    {0, ColumnPayment, "1.2.3", "1.2.3", "Amount Error", "", ""},
};

class TypedIntoACell : public RegisterTyping, public ::testing::WithParamInterface<TypedCase> {};

}  // namespace

// The row of E01 typed into and left with Down: the file then holds the field as the cell
// showed it, or the row is refused with its one message and the file stays as it was.
TEST_P(TypedIntoACell, TheFileHoldsWhatTheCellShowed) {
    const TypedCase& c = GetParam();
    dateConverter.SetDateFormat(c.format);
    // A row marked R leaves the Current view: the mark is typed in the All view.
    Open(Entries(3), c.column == ColumnMark ? ViewAll : ViewCurrent);
    registerGrid.SetCurrentCell(1, c.column);
    Pump();
    ASSERT_EQ(FocusedCell(), At(1, c.column));
    TypeInto(1, c.column, c.typed);
    EXPECT_EQ(Cell(1, c.column), c.held) << "what the cell holds after the keys";

    if (c.refusedBy) {
        answerer_.Expect(IDOK);
        Press({VK_DOWN});
        ASSERT_EQ(answerer_.Seen().size(), 1u) << "one message";
        EXPECT_EQ(answerer_.Seen()[0].caption, c.refusedBy);
        EXPECT_EQ(answerer_.Seen()[0].text, c.column == ColumnDate ? DateError(c.format) : kAmountError);
        EXPECT_TRUE(FileUnchanged()) << "nothing refused reaches the file";
        EXPECT_EQ(FocusedCell(), At(1, c.column)) << "the cursor stays in the cell refused";
        EXPECT_EQ(Cell(1, c.column), c.held) << "the text stays to be corrected";
        return;
    }
    Press({VK_DOWN});
    EXPECT_TRUE(answerer_.Seen().empty()) << answerer_.Seen().front().caption;
    EXPECT_FALSE(appState.accountModified) << "the row was saved";
    const std::string label = c.column == ColumnDescription ? c.stored : "E01";
    EXPECT_EQ(StoredField(FileRecord(label), c.column), c.stored);
    const int row = RowShowing(label);
    ASSERT_NE(row, -1) << label << " is shown";
    EXPECT_EQ(Cell(row, c.column), c.shown);
    if (c.column == ColumnDate) {
        EXPECT_EQ(FileRecord(label).Year(), std::stoi(c.stored.substr(0, 4)));
        // Stored in full, the entry takes its place in date order: a year of 2026 or 2079
        // after the entries of 2004, 1980 before them.
        EXPECT_EQ(row, c.stored < "2004" ? 0 : 2);
    }
    if (c.column == ColumnNumber) {
        EXPECT_EQ(FileRecord(label).Number(), std::stoi(c.stored));
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, TypedIntoACell, ::testing::ValuesIn(kTypedCases));

// Each cell is made to scroll and to take its field's characters; the R and Balance cells
// and the balance line need no scrolling.
TEST_F(RegisterTyping, EachCellTakesExactlyWhatItsFieldStores) {
    const LRESULT limits[kColumnCount] = {1, 10, 4, 89, 93, 93, 93};
    const bool scrolls[kColumnCount] = {false, true, true, true, true, true, false};
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            HWND cell = CellWindow(row, column);
            EXPECT_EQ(SendMessageA(cell, EM_GETLIMITTEXT, 0, 0), limits[column]);
            EXPECT_EQ((GetWindowLongA(cell, GWL_STYLE) & ES_AUTOHSCROLL) != 0, scrolls[column]);
        }
    }
    for (int index : {kOpeningBalanceCell, kEndingBalanceCell})
        EXPECT_EQ(SendMessageA(cellWindows[index], EM_GETLIMITTEXT, 0, 0), 93);
}

// A paste that would not fit is refused whole (the edit control would cut it to the limit
// and show a text nobody chose); one that fits is taken and stored as shown.
TEST_F(RegisterTyping, APasteThatDoesNotFitIsRefusedWhole) {
    const struct {
        int column;
        std::string pasted;
        bool fits;
        std::string stored;
    } cases[] = {
        {ColumnDate, "12/31/20261", false, ""},       {ColumnDate, "12/31/2026", true, "20261231"},
        {ColumnNumber, "10415", false, ""},           {ColumnNumber, "1041", true, "1041"},
        {ColumnDescription, k90, false, ""},          {ColumnDescription, k89, true, k89},
        {ColumnDescription, k89 + "\r\nmore", true, k89},  // a one-line cell pastes the first line
        {ColumnMark, "RR", false, ""},                {ColumnMark, "R", true, "R"},
        {ColumnPayment, std::string(94, '0'), false, ""},
        {ColumnPayment, std::string(88, '0') + "12.50", true, "12.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", " << c.pasted.size() << " characters");
        Open(Entries(3));
        registerGrid.SetCurrentCell(1, c.column);
        Pump();
        const std::string before = Cell(1, c.column);
        PutOnClipboard(c.pasted);
        SendMessageA(CellWindow(1, c.column), EM_SETSEL, 0, -1);
        PressWith(VK_CONTROL, 'V');
        if (!c.fits) {
            EXPECT_EQ(Cell(1, c.column), before) << "the cell is as it was";
            EXPECT_FALSE(appState.accountModified) << "nothing was pasted";
            continue;
        }
        const std::string label = c.column == ColumnDescription ? c.stored : "E01";
        EXPECT_EQ(Cell(1, c.column), c.column == ColumnDescription ? c.stored : c.pasted.substr(0, c.pasted.find('\r')));
        Press({VK_UP});
        EXPECT_TRUE(answerer_.Seen().empty());
        EXPECT_FALSE(appState.accountModified);
        EXPECT_EQ(StoredField(FileRecord(label), c.column), c.stored);
        ExpectEachEntryOnce();
    }

    // Beside a text already there: 86 more characters fill the description, 87 do not.
    Open(Entries(3));
    registerGrid.SetCurrentCell(1, ColumnDescription);
    Pump();
    SendMessageA(CellWindow(1, ColumnDescription), EM_SETSEL, 3, 3);
    PutOnClipboard(std::string(87, 'x'));
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Cell(1, ColumnDescription), "E01");
    PutOnClipboard(std::string(86, 'x'));
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Cell(1, ColumnDescription), "E01" + std::string(86, 'x'));
}

// A cell that scrolled while it was typed into shows the start of its text again when the
// cursor leaves it, whichever way it leaves; while typed into it shows where the caret is.
TEST_F(RegisterTyping, AScrolledCellShowsItsStartOnceTheCursorLeavesIt) {
    Open(Entries(3));
    registerGrid.SetCurrentCell(1, ColumnDescription);
    Pump();
    HWND description = CellWindow(1, ColumnDescription);
    TypeInto(1, ColumnDescription, k89);
    EXPECT_GT(FirstShownCharacter(description), 0) << "the cell scrolled to show the caret";
    Press({VK_TAB});
    EXPECT_EQ(FocusedCell(), At(1, ColumnPayment));
    EXPECT_EQ(FirstShownCharacter(description), 0) << "left by Tab";
    Press({VK_DOWN});
    EXPECT_EQ(FirstShownCharacter(description), 0) << "after the row was stored and shown again";
    EXPECT_EQ(StoredField(FileRecord(k89), ColumnDescription), k89);

    // Into the same cell again and out by a click on another row.
    Click(1, ColumnDescription);
    ASSERT_EQ(FocusedCell(), At(1, ColumnDescription));
    SendMessageA(description, EM_SETSEL, 89, 89);
    SendMessageA(description, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(FirstShownCharacter(description), 0);
    Click(0, ColumnDate);
    EXPECT_EQ(FocusedCell(), At(0, ColumnDate));
    EXPECT_EQ(FirstShownCharacter(description), 0) << "left by a click";

    // A date typed with a four-digit year scrolls too; once checked it shows in two digits.
    registerGrid.SetCurrentCell(2, ColumnDate);
    Pump();
    TypeInto(2, ColumnDate, "12/31/2026");
    HWND date = CellWindow(2, ColumnDate);
    EXPECT_GT(FirstShownCharacter(date), 0);
    Press({VK_TAB});
    EXPECT_EQ(Cell(2, ColumnDate), "12/31/26");
    EXPECT_EQ(FirstShownCharacter(date), 0);
}
