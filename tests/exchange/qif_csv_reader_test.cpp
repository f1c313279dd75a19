// QIF and CSV as banks and other programs write them: each dialect and each fault.
#include "exchange_test_support.h"

namespace {

// The five records differ in how they write the same things. The amount may stand in U instead of
// T, the year may have two digits or follow an apostrophe, and a day may be padded with a space.
// CX and CR mark an entry cleared, C* does not. A number field that is no number, such as DEP,
// goes in front of the description. Split lines (S and $) make no entries of their own: the record
// counts once, with its T of -10.00. The last record ends with the file instead of a ^.
TEST(QifReader, BankRecordsInTheFormsProgramsWrite) {
    const std::string text = Crlf(
        "!Type:Bank\n"
        "D12/31/2026\nT-1,234.56\nN1001\nPRent\nMDecember\nCX\n^\n"             // line 2
        "D12/31/26\nU2,000.00\nNDEP\nPSalary\n^\n"                             // line 9
        "D 1/ 5'27\nT-3.50\nPCoffee\nMCoffee at the corner\nC*\n^\n"           // line 14
        "D2027-01-06\nT-10.00\nPSplit\nSFood\n$-6.00\nSHome\n$-4.00\n^\n"       // line 20
        "D01/07/2027\nT5\nPMise \xE0 jour\nCR\n");                             // line 28, no closing ^
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    EXPECT_EQ(result->format, BankFormatQif);
    ExpectEntries(*result, {{"20261231", "1001", "Rent - December", -123456, "", true},
                            {"20261231", "", "DEP Salary", 200000},
                            {"20270105", "", "Coffee at the corner", -350},
                            {"20270106", "", "Split", -1000},
                            {"20270107", "", "Mise \xE0 jour", 500, "", true}});
    ExpectProblems(*result, {});
    EXPECT_EQ(result->entries[1].line, 9u);
    EXPECT_EQ(result->entries[4].line, 28u);
}

TEST(QifReader, DayAndMonthOrderFromTheFileElseTheCallers) {
    const std::string ambiguous = "!Type:Bank\nD01/02/2026\nT-1\n^\n";
    // 01/02/2026 fits both orders and nothing else in the file decides, so the default applies:
    // month first, 2 January. With `dayFirst` the same text gives 1 February.
    EXPECT_STREQ(ReadText(ambiguous)->entries[0].date, "20260102");
    BankReadOptions dayFirst;
    dayFirst.dateOrder = BankDateDayMonth;
    EXPECT_STREQ(ReadText(ambiguous, dayFirst)->entries[0].date, "20260201");
    // One date with a day above 12 decides for the whole file, whatever the caller says.
    const std::string told = "!Type:Bank\nD01/02/2026\nT-1\n^\nD31/12/2026\nT-2\n^\n";
    // The telling date 31/12/2026 comes after the ambiguous one, yet 01/02/2026 must already be
    // read as 1 February. The order therefore has to be settled over the whole file before a date
    // is converted.
    auto result = ReadText(told);
    ExpectEntries(*result, {{"20260201", "", "", -100}, {"20261231", "", "", -200}});
    const std::string toldOther = "!Type:CCard\nD01/02/2026\nT-1\n^\nD12/31/2026\nT-2\n^\n";
    ExpectEntries(*ReadText(toldOther, dayFirst), {{"20260102", "", "", -100}, {"20261231", "", "", -200}});
}

TEST(QifReader, AccountBlocksAndTheOpeningBalance) {
    const std::string text =
        "!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\nNVisa\nTCCard\n^\n!Clear:AutoSwitch\n"
        "!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
        "D01/01/2026\nT500.00\nCX\nPOpening Balance\nL[Checking]\n^\n"
        "D01/03/2026\nT-20.00\nPShop\n^\n"
        "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD01/04/2026\nT-30.00\nPFuel\n^\nD01/05/2026\nT-1e3\nPOdd\n^\n";
    // The first !Account block, between the AutoSwitch lines, only lists the accounts. The later
    // blocks with the same names are followed by records, and the count must still be 2, so a
    // listed account and its later block are one statement.
    auto several = ReadText(text);
    EXPECT_EQ(several->status, BankReadSeveralAccounts);
    ASSERT_EQ(several->statementCount, 2u);
    EXPECT_STREQ(several->statements[0].accountId, "Checking");
    EXPECT_STREQ(several->statements[1].accountId, "Visa");
    EXPECT_STREQ(several->statements[1].kind, "CCard");

    BankReadOptions options;
    options.account = "Checking";
    auto checking = ReadText(text, options);
    ASSERT_EQ(checking->status, BankReadOk) << checking->message;
    // The "Opening Balance" record sets the opening balance and its date and is left out of the
    // entries; otherwise its 500.00 would count twice.
    ExpectEntries(*checking, {{"20260103", "", "Shop", -2000}});
    ExpectProblems(*checking, {});
    EXPECT_TRUE(checking->hasOpeningBalance);
    EXPECT_EQ(checking->openingBalanceCents, 50000);
    EXPECT_STREQ(checking->openingBalanceDate, "20260101");
    options.account = "Visa";
    auto visa = ReadText(text, options);
    ExpectEntries(*visa, {{"20260104", "", "Fuel", -3000}});
    ExpectProblems(*visa, {{34, "\"-1e3\" is not a number"}});
    EXPECT_FALSE(visa->hasOpeningBalance);
}

TEST(QifReader, EveryUnreadableRecordIsListed) {
    const std::string text =
        "!Type:Bank\n"
        "D01/01/2026\nPNo amount\n^\n"        // 2
        "D01/01/2026\nT\n^\n"                 // 5
        "D01/01/2026\nT12,50.00\n^\n"         // 8
        "D01/01/2026\nT1,000,000.00\n^\n"     // 11
        "D1/1/1979\nT1\n^\n"                  // 14
        "DJan 1\nT1\n^\n"                     // 17
        "T1\nPNo date\n^\n"                   // 20
        "D2/30/2026\nT1\n^\n"                 // 23
        "!Type:Invst\nD01/01/2026\nNBuy\nT100\n^\n"   // 26
        "!Type:Cat\nNFood\nE\n^\n"
        "!Type:Cash\nD01/02/2026\nT-1\n^\n";
    // A faulty record costs only itself. The investment section is reported once, at its !Type
    // line, and its records are not listed singly; the category list is skipped without a problem
    // because it holds no transactions. The Cash section after both must still be read, which
    // shows that skipping ends at the next !Type line.
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    ExpectEntries(*result, {{"20260102", "", "", -100}});
    // The two comma cases fail for different reasons: "12,50.00" has a group of two digits and is
    // no number, while "1,000,000.00" is well formed and fails only on the limit.
    ExpectProblems(*result, {{2, "no amount (T)"},
                             {5, "the amount (T) is empty"},
                             {8, "\"12,50.00\" is not a number"},
                             {11, "1,000,000.00 is beyond 999,999.99"},
                             {14, "1/1/1979 is outside the years 1980 to 2079"},
                             {17, "\"Jan 1\" is not a date"},
                             {20, "no date (D)"},
                             {23, "\"2/30/2026\" is not a date"},
                             {26, "investment account (!Type:Invst) is not read"}});
}

TEST(QifReader, Utf8AndWindows1252AndLineEnds) {
    const std::string utf8 = "!Type:Bank\nD01/01/2026\nT-1\nPCr\xC3\xA8me \xE2\x98\x95\n^\n";
    // A QIF file does not name its encoding, so the bytes decide. Here they are valid UTF-8, and
    // the three-byte character without a 1252 counterpart becomes one "?".
    auto result = ReadText(utf8);
    ExpectEntries(*result, {{"20260101", "", "Cr\xE8me ?", -100}});
    EXPECT_EQ(result->replacedCharacters, 1u);
    const std::string ansi = "!Type:Bank\r\nD01/01/2026\r\nT-1\r\nPCr\xE8me \x80\r\n^\r\n";
    // A lone 0xE8 followed by a plain letter is not valid UTF-8, so the text is taken as
    // Windows-1252 and its bytes stay as they are, 0x80 included.
    ExpectEntries(*ReadText(ansi), {{"20260101", "", "Cr\xE8me \x80", -100}});
    const std::string oldMac = "!Type:Bank\rD01/01/2026\rT-1\rPMac\r^\r";
    // Carriage returns alone must also end lines, or the whole file would be a single line
    // starting with !Type.
    ExpectEntries(*ReadText(oldMac), {{"20260101", "", "Mac", -100}});
}

TEST(CsvReader, DelimitersHeadersAndQuotedFields) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<ExpectedEntry> entries;
    };
    // In the semicolon case the first line is not the header; the columns are found on the second.
    // 31.01 settles day first, so 05.01 is 5 January, and "1.234,56" has its point as the
    // thousands mark. A debit counts as a payment with or without a minus: 12.00 gives -1200 and
    // -1.00 gives -100. The export has Payment, Deposit and Amount side by side, and 45.10 must
    // count only once. The byte order mark is a literal of its own because the D of "Date" is a
    // hex digit and would be drawn into the escape.
    const Case cases[] = {
        {"comma, ISO dates, quotes with commas, quotes and a line break",
         "Date,Description,Amount\n2026-01-05,\"Grocer's, \"\"Fine\"\" Foods\",-45.10\n"
         "2026-01-06,\"Two\nlines\",12.00\n",
         {{"20260105", "", "Grocer's, \"Fine\" Foods", -4510}, {"20260106", "", "Two lines", 1200}}},
        {"semicolon and a decimal comma, day first",
         "Datum;Buchung\nDate;Payee;Memo;Amount\n05.01.2026;Markt;Obst;-12,50\n31.01.2026;Lohn;;1.234,56\n",
         {{"20260105", "", "Markt - Obst", -1250}, {"20260131", "", "Lohn", 123456}}},
        {"tab with Debit and Credit",
         "Posting Date\tDescription\tDebit\tCredit\tBalance\n01/05/2026\tShop\t12.00\t\t88.00\n"
         "01/06/2026\tRefund\t\t2.00\t90.00\n01/07/2026\tFee\t-1.00\t\t89.00\n",
         {{"20260105", "", "Shop", -1200}, {"20260106", "", "Refund", 200}, {"20260107", "", "Fee", -100}}},
        {"Withdrawal and Deposit, check numbers, a Cleared column",
         "Transaction Date,Check Number,Name,Withdrawal,Deposit,Cleared\n1/5/26,1001,Rent,500.00,,R\n"
         "1/6/26,DEP,Pay,,900.00,\n",
         {{"20260105", "1001", "Rent", -50000, "", true}, {"20260106", "", "DEP Pay", 90000}}},
        {"amount forms", "Date,Details,Amount\n2026-01-01,a,(12.00)\n2026-01-02,b,12.00-\n2026-01-03,c,$12.00\n"
                         "2026-01-04,d,\"-$1,234.56\"\n2026-01-05,e,+7\n",
         {{"20260101", "", "a", -1200}, {"20260102", "", "b", -1200}, {"20260103", "", "c", 1200},
          {"20260104", "", "d", -123456}, {"20260105", "", "e", 700}}},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" "Date,Payee,Amount\r\n2026-01-01,Caf\xC3\xA9,1\r\n",
         {{"20260101", "", "Caf\xE9", 100}}},
        {"Windows-1252", "Date,Payee,Amount\r\n2026-01-01,Caf\xE9 \x80,1\r\n", {{"20260101", "", "Caf\xE9 \x80", 100}}},
        {"the program's own export",
         "Date,Number,Description,Payment,Deposit,Amount,Cleared,Balance\r\n"
         "2004-01-01,,OPENING BALANCE,,1234.56,1234.56,R,1234.56\r\n2004-01-05,101,Food,45.10,,-45.10,,1189.46\r\n",
         {{"20040101", "", "OPENING BALANCE", 123456, "", true}, {"20040105", "101", "Food", -4510}}},
    };
    for (const Case& c : cases) {
        // The trace adds the case's name to failures raised inside ExpectEntries and
        // ExpectProblems too, where the loop variable is out of sight.
        SCOPED_TRACE(c.what);
        auto result = ReadText(c.text);
        ASSERT_EQ(result->status, BankReadOk) << result->message;
        EXPECT_EQ(result->format, BankFormatCsv);
        ExpectEntries(*result, c.entries);
        ExpectProblems(*result, {});
    }
}

TEST(CsvReader, TheBalanceColumnGivesTheOpeningBalance) {
    // The opening balance is the balance of the oldest row less its amount: 90.00 - (-10.00) =
    // 100.00.
    auto oldestFirst = ReadText("Date,Description,Amount,Balance\n2026-01-05,a,-10.00,90.00\n2026-01-06,b,5.00,95.00\n");
    EXPECT_TRUE(oldestFirst->hasOpeningBalance);
    EXPECT_EQ(oldestFirst->openingBalanceCents, 10000);
    // The same rows turned round must give the same result. Taking the top row here would give
    // 95.00 - 5.00 = 90.00, so the reader has to work out which end of the file is the oldest.
    auto newestFirst = ReadText("Date,Description,Amount,Balance\n2026-01-06,b,5.00,95.00\n2026-01-05,a,-10.00,90.00\n");
    EXPECT_EQ(newestFirst->openingBalanceCents, 10000);
    EXPECT_FALSE(ReadText("Date,Description,Amount\n2026-01-05,a,-10.00\n")->hasOpeningBalance);
}

TEST(CsvReader, EveryUnreadableRowIsListed) {
    const std::string text =
        "Date,Description,Amount\n"
        "2026-01-05,ok,-1.00\n"         // 2
        "2026-01-05,short\n"            // 3
        "2026-01-05,empty,\n"           // 4
        "2026-01-05,word,ten\n"         // 5
        "2026-01-05,comma,12,50\n"      // 6: an amount split by its unquoted comma
        "2026-01-05,big,1000000\n"      // 7
        "1979-12-31,old,1\n"            // 8
        "\n"                            // 9: an empty line holds nothing
        "Total,,5.00\n"                 // 10
        "\"2026-01-06\",\"quoted\nover lines\",\"2.00\"\n"   // 11
        "2026-02-30,never,1\n";         // 13
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    ExpectEntries(*result, {{"20260105", "", "ok", -100}, {"20260106", "", "quoted over lines", 200}});
    ExpectProblems(*result, {{3, "the row has 2 fields, the header 3"},
                             {4, "the amount is empty"},
                             {5, "\"ten\" is not a number"},
                             {6, "the row has 4 fields, the header 3"},
                             {7, "1000000 is beyond 999,999.99"},
                             {8, "1979-12-31 is outside the years 1980 to 2079"},
                             {10, "\"Total\" is not a date"},
                             {13, "\"2026-02-30\" is not a date"}});
}

TEST(CsvReader, UnknownColumnsSayWhatWasFoundAndWhatIsNeeded) {
    // The header decides before any row is read. The message repeats the names it found and says
    // which ones would do, so a user can correct the file.
    auto result = ReadText("When,What,How much\n2026-01-01,x,1\n");
    EXPECT_EQ(result->status, BankReadColumnsUnknown);
    EXPECT_NE(std::strstr(result->message, "\"When\", \"What\", \"How much\""), nullptr) << result->message;
    EXPECT_NE(std::strstr(result->message, "a date (Date, Posting Date or Transaction Date)"), nullptr);
    EXPECT_NE(std::strstr(result->message, "Debit and Credit"), nullptr);
    EXPECT_EQ(result->entries.Size(), 0u);
}

TEST(BankFile, FormatsAreToldByTheirContent) {
    struct Case {
        std::string text;
        BankFormat format;
    } cases[] = {
        {"OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>", BankFormatOfx},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?><OFX></OFX>", BankFormatOfx},
        {"  \n<OFX>\n", BankFormatOfx},
        {"!Type:Bank\nD1/1/26\n", BankFormatQif},
        {"!Account\nNA\n^\n", BankFormatQif},
        {"!option:autoswitch\n", BankFormatQif},
        {"Date;Amount\n", BankFormatCsv},
        {"Date\tAmount\n", BankFormatCsv},
        {"just some words\n", BankFormatAuto},
        {"", BankFormatAuto},
        {"\x89PNG\r\n\x1A\n", BankFormatAuto},
    };
    for (const Case& c : cases) {
        // Sniffing gets raw bytes and a length, and BankFormatAuto is its answer for "none
        // recognized". A byte order mark, leading blanks or lower case must not hide a format, and
        // one line with a delimiter is enough for CSV. Plain words, an empty text and binary data
        // stay unrecognized.
        EXPECT_EQ(SniffBankFormat(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size()), c.format)
            << c.text;
    }
    auto unknown = ReadText("just some words\n");
    EXPECT_EQ(unknown->status, BankReadUnknownFormat);
    // A format the caller names is read as that format.
    BankReadOptions qif;
    // This text has no !Type line. Naming the format skips the recognition, and the record is read
    // all the same.
    qif.format = BankFormatQif;
    auto forced = ReadText("D01/02/2026\nT-1\n^\n", qif);
    ASSERT_EQ(forced->status, BankReadOk);
    EXPECT_EQ(forced->entries.Size(), 1u);
}

TEST(BankFile, TheEntryLimitStopsWithAWordAndTheFileLimitRefuses) {
    std::string text = "!Type:Bank\n";
    for (std::size_t i = 0; i < kIncomingEntryLimit + 5; ++i) text += "D01/02/2026\nT-1\n^\n";
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk);
    // Five records too many do not make the read fail. The entries up to the limit are kept, and
    // one problem stands for all the rest instead of five.
    EXPECT_EQ(result->entries.Size(), kIncomingEntryLimit);
    ASSERT_EQ(result->unreadable.Size(), 1u);
    EXPECT_NE(std::strstr(result->unreadable[0].reason, "more than 100000 entries"), nullptr);
    EXPECT_EQ(result->unreadable[0].line, 2u + 3u * kIncomingEntryLimit);

    std::string faults = "Date,Description,Amount\n";
    for (std::size_t i = 0; i < kUnreadableListLimit + 10; ++i) faults += "x,y,z\n";
    auto many = ReadText(faults);
    EXPECT_EQ(many->unreadable.Size(), kUnreadableListLimit);
    // The list stops growing at its limit while the counter goes on, so a caller can still tell
    // how many rows were bad.
    EXPECT_EQ(many->unreadableCount, kUnreadableListLimit + 10);

    std::unique_ptr<BankReadResult> large(new BankReadResult);
    unsigned char byte = 0;
    // Only one byte exists behind the pointer, while the size claims more than the limit. The
    // refusal must come from the size alone, before the data is looked at, or the read would run
    // past `byte`.
    EXPECT_FALSE(ReadBankFile(&byte, kBankFileSizeLimit + 1, {}, *large));
    EXPECT_EQ(large->status, BankReadTooLarge);
}

}  // namespace
