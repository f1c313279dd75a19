// OFX and QFX as banks write them: each dialect, each fault, several statements.
#include "exchange_test_support.h"

namespace {

std::string SgmlHeader(const char* charset, const char* encoding = "USASCII") {
    return std::string("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:") + encoding +
           "\nCHARSET:" + charset + "\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n";
}

// A bank statement's frame around transactions, SGML style (leaves without end tags).
std::string SgmlStatement(const std::string& transactions, const char* account = "1234", const char* extra = "") {
    return std::string("<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n<STATUS>\n<CODE>0\n<SEVERITY>INFO\n</STATUS>\n"
                       "<DTSERVER>20260120\n<LANGUAGE>ENG\n</SONRS>\n</SIGNONMSGSRSV1>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n"
                       "<TRNUID>1\n<STMTRS>\n<CURDEF>USD\n<BANKACCTFROM>\n<BANKID>0001\n<ACCTID>") +
           account + "\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n<DTSTART>20260101\n<DTEND>20260120\n" +
           transactions + "</BANKTRANLIST>\n" + extra + "</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
}

// One transaction takes six lines, plus those in `more`, which must bring their own line ends. An
// empty `amount` still writes the <TRNAMT> tag, so the element is present without a value; a
// transaction lacking the element has to be written out by hand.
std::string Trn(const char* type, const char* date, const char* amount, const char* id, const char* more = "") {
    return std::string("<STMTTRN>\n<TRNTYPE>") + type + "\n<DTPOSTED>" + date + "\n<TRNAMT>" + amount + "\n<FITID>" +
           id + "\n" + more + "</STMTTRN>\n";
}

TEST(OfxReader, SgmlVersionOneWithItsHeaderBlock) {
    // CRLF line ends, leaves without end tags, comments, an entity, Windows-1252 bytes.
    const std::string text = Crlf(SgmlHeader("1252") + SgmlStatement(
        Trn("DEBIT", "20260105", "-45.10", "A1", "<NAME>Caf\xE9 Central  <!-- a comment -->\n<MEMO>Lunch\n") +
        Trn("CHECK", "20260106120000", "-120.00", "A2", "<CHECKNUM>1001\n<NAME>Rent &amp; more\n") +
        Trn("CREDIT", "20260107120000.000[-5:EST]", "2,000.00", "A3", "<NAME>Salary\n<MEMO>Salary January\n")));
    // The three transactions cover how a description is put together: name and memo are joined
    // with " - ", but "Salary" with the memo "Salary January" gives just the memo, since it
    // already starts with the name. The comment inside the first name leaves no trace, and the
    // spaces before it go too. The time and the zone after a date's first eight digits do not
    // change the day.
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    EXPECT_EQ(result->format, BankFormatOfx);
    ExpectEntries(*result, {{"20260105", "", "Caf\xE9 Central - Lunch", -4510, "A1"},
                            {"20260106", "1001", "Rent & more", -12000, "A2"},
                            {"20260107", "", "Salary January", 200000, "A3"}});
    ExpectProblems(*result, {});
    // Header and frame take 34 lines. A CRLF pair must count as one line end, or this number would
    // come out higher.
    EXPECT_EQ(result->entries[0].line, 35u);   // the line of its <STMTTRN>
    ASSERT_EQ(result->statementCount, 1u);
    EXPECT_STREQ(result->statements[0].accountId, "1234");
    EXPECT_FALSE(result->hasOpeningBalance);
}

TEST(OfxReader, XmlVersionTwoInUtf8) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n"
        "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD</CURDEF>"
        "<BANKACCTFROM><BANKID>1</BANKID><ACCTID>77</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n"
        "<BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20260201</DTPOSTED><TRNAMT>-3.50</TRNAMT>"
        "<FITID>X1</FITID><NAME>Caf\xC3\xA9 \xE2\x82\xAC \xE2\x86\x92 \xF0\x9F\x98\x80</NAME><MEMO></MEMO></STMTTRN>\n"
        "<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20260202</DTPOSTED><TRNAMT>10</TRNAMT><FITID>X2</FITID>"
        "<PAYEE><NAME>From &lt;payee&gt;</NAME><ADDR1>Main St</ADDR1></PAYEE></STMTTRN></BANKTRANLIST>\n"
        "<LEDGERBAL><BALAMT>100.00</BALAMT><DTASOF>20260202</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS>"
        "</BANKMSGSRSV1></OFX>\n";
    // The second transaction has its NAME inside PAYEE, and it must serve as the description just
    // like a NAME directly under STMTTRN. The empty MEMO of the first must not add a dangling " -
    // ".
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    // The euro sign is 1252's 0x80; the arrow and the emoji are not in 1252.
    ExpectEntries(*result, {{"20260201", "", "Caf\xE9 \x80 ? ?", -350, "X1"}, {"20260202", "", "From <payee>", 1000, "X2"}});
    // Counted by character, not by byte: the arrow takes three bytes and the emoji four, yet each
    // becomes one question mark.
    EXPECT_EQ(result->replacedCharacters, 2u);
    // The ledger balance is after both: 100.00 - (-3.50 + 10.00).
    EXPECT_TRUE(result->hasOpeningBalance);
    EXPECT_EQ(result->openingBalanceCents, 9350);
}

TEST(OfxReader, QfxWithExtensionsAndLfLineEnds) {
    const std::string text = SgmlHeader("1252") +
        "<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n<STATUS>\n<CODE>0\n<SEVERITY>INFO\n</STATUS>\n<DTSERVER>20260301\n"
        "<LANGUAGE>ENG\n<INTU.BID>3000\n<INTU.USERID>someone\n</SONRS>\n</SIGNONMSGSRSV1>\n"
        "<CREDITCARDMSGSRSV1>\n<CCSTMTTRNRS>\n<TRNUID>0\n<CCSTMTRS>\n<CURDEF>USD\n<CCACCTFROM>\n<ACCTID>4000123\n"
        "</CCACCTFROM>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20260302\n<TRNAMT>-19.99\n"
        "<FITID>Q1\n<SIC>5812\n<BANK.EXT><FLAG>1</FLAG></BANK.EXT>\n<NAME>Diner\n</STMTTRN>\n</BANKTRANLIST>\n"
        "<LEDGERBAL>\n<BALAMT>-519.99\n<DTASOF>20260303\n</LEDGERBAL>\n</CCSTMTRS>\n</CCSTMTTRNRS>\n"
        "</CREDITCARDMSGSRSV1>\n</OFX>\n";
    // The private elements (INTU.BID, BANK.EXT with its nested FLAG) are passed over without a
    // problem, and the NAME that follows BANK.EXT is still found. BANK.EXT closes its child with
    // an end tag while the leaves around it have none, so both styles must work within one
    // transaction.
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    ExpectEntries(*result, {{"20260302", "", "Diner", -1999, "Q1"}});
    EXPECT_STREQ(result->statements[0].kind, "CREDITCARD");
    EXPECT_STREQ(result->statements[0].accountId, "4000123");
    // The ledger balance is the one after the listed entries, so they are taken off again: -519.99
    // - (-19.99) = -500.00.
    EXPECT_EQ(result->openingBalanceCents, -50000);
}

TEST(OfxReader, EveryUnreadableTransactionIsListedWithItsLine) {
    const std::string text = SgmlHeader("1252") + SgmlStatement(
        Trn("DEBIT", "20260105", "-1.00", "ok1") +                                      // line 35
        "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20260105\n<FITID>n1\n</STMTTRN>\n" +     // line 41: no amount
        Trn("DEBIT", "20260105", "", "e1") +                                            // line 46: empty
        Trn("DEBIT", "20260105", "12.3.4", "b1") +                                      // line 52
        Trn("DEBIT", "20260105", "-1000000.00", "l1") +                                 // line 58
        Trn("DEBIT", "19791231", "-1.00", "d1") +                                       // line 64
        Trn("DEBIT", "2026", "-1.00", "d2") +                                           // line 70
        "<STMTTRN>\n<TRNTYPE>DEBIT\n<TRNAMT>-1.00\n<FITID>d3\n</STMTTRN>\n" +           // line 76: no date
        Trn("DEBIT", "20260231", "-1.00", "d4") +                                       // line 81
        Trn("CREDIT", "20260106", "999999.99", "ok2"));                                 // line 87
    // A bad transaction does not fail the file: the status stays Ok, the good ones before and
    // after it are kept, and each bad one is reported at its own <STMTTRN> line. The two amounts
    // at the edge show the limit is inclusive: 999999.99 is read, 1000000.00 is not. With neither
    // NAME nor MEMO, the TRNTYPE becomes the description.
    auto result = ReadText(text);
    ASSERT_EQ(result->status, BankReadOk) << result->message;
    ExpectEntries(*result, {{"20260105", "", "DEBIT", -100, "ok1"}, {"20260106", "", "CREDIT", 99999999, "ok2"}});
    ExpectProblems(*result, {{41, "no amount (TRNAMT)"},
                             {46, "the amount (TRNAMT) is empty"},
                             {52, "\"12.3.4\" is not a number"},
                             {58, "-1000000.00 is beyond 999,999.99"},
                             {64, "19791231 is outside the years 1980 to 2079"},
                             {70, "\"2026\" is not a date"},
                             {76, "no date (DTPOSTED)"},
                             {81, "\"20260231\" is not a date"}});
}

TEST(OfxReader, SeveralStatementsAreNamedByTheirAccountId) {
    const std::string first = SgmlStatement(Trn("DEBIT", "20260105", "-1.00", "a"), "111",
                                            "<LEDGERBAL>\n<BALAMT>10.00\n<DTASOF>20260110\n</LEDGERBAL>\n");
    // The second transaction has the date "bad", so statement 222 holds one readable entry and one
    // fault. That lets the checks below tell whether entries and faults stay with their own
    // statement.
    std::string second = SgmlStatement(Trn("DEBIT", "20260106", "-2.00", "b") + Trn("DEBIT", "bad", "-2.00", "c"),
                                       "222");
    // Both statements in one response, as banks send checking and savings together.
    const std::size_t cut = first.find("</STMTTRNRS>");
    // The 12 is the length of "</STMTTRNRS>", so the piece runs from the start tag through the end
    // tag. The 13 used on the next line also takes the line end after it, which places the second
    // STMTTRNRS directly behind the first, inside the same BANKMSGSRSV1.
    const std::string statementTwo = second.substr(second.find("<STMTTRNRS>"),
                                                   second.find("</STMTTRNRS>") + 12 - second.find("<STMTTRNRS>"));
    const std::string text = SgmlHeader("1252") + first.substr(0, cut + 13) + statementTwo + first.substr(cut + 13);
    auto several = ReadText(text);
    // With several statements and no account named, no entries are handed out, since mixing two
    // accounts would be wrong. The statement list is still filled, so a caller can offer the ids
    // and read again with one of them in `options.account`.
    EXPECT_EQ(several->status, BankReadSeveralAccounts);
    EXPECT_EQ(several->entries.Size(), 0u);
    ASSERT_EQ(several->statementCount, 2u);
    EXPECT_STREQ(several->statements[0].accountId, "111");
    EXPECT_STREQ(several->statements[1].accountId, "222");
    // The transaction with the unreadable date is not counted here, only the one that became an
    // entry.
    EXPECT_EQ(several->statements[1].entries, 1u);

    BankReadOptions options;
    options.account = "222";
    auto chosen = ReadText(text, options);
    ASSERT_EQ(chosen->status, BankReadOk) << chosen->message;
    ExpectEntries(*chosen, {{"20260106", "", "DEBIT", -200, "b"}});
    ASSERT_EQ(chosen->unreadable.Size(), 1u);
    // Statement 222 was built without a LEDGERBAL. The balance of 111 must not be lent to it.
    EXPECT_FALSE(chosen->hasOpeningBalance);
    options.account = "111";
    chosen = ReadText(text, options);
    ExpectEntries(*chosen, {{"20260105", "", "DEBIT", -100, "a"}});
    ExpectProblems(*chosen, {});   // the other statement's fault is not this one's
    // 10.00 after an entry of -1.00 means 11.00 before it.
    EXPECT_EQ(chosen->openingBalanceCents, 1100);
    options.account = "333";
    EXPECT_EQ(ReadText(text, options)->status, BankReadAccountNotFound);
}

TEST(OfxReader, DialectsOfTextAndMarkup) {
    struct Case {
        const char* what;
        std::string text;
        const char* description;
        std::int64_t cents;
        const char* number;
    };
    // Only the first entry of each text is compared. In the case of the lost end tag, the second
    // <STMTTRN> has to close the first; otherwise "Second" and -8 could overwrite "First" and -7.
    // The six-digit check number moves in front of the name and leaves the number field empty, so
    // that no digits are lost.
    const Case cases[] = {
        {"CHARSET:ISO-8859-1", SgmlHeader("ISO-8859-1") + SgmlStatement(Trn("DEBIT", "20260105", "-1", "i",
                                                                            "<NAME>M\xFCller\n")),
         "M\xFCller", -100, ""},
        {"ENCODING:UTF-8", SgmlHeader("NONE", "UTF-8") + SgmlStatement(Trn("DEBIT", "20260105", "-1", "i",
                                                                           "<NAME>M\xC3\xBCller\n")),
         "M\xFCller", -100, ""},
        {"no header, UTF-8 by its bytes", SgmlStatement(Trn("DEBIT", "20260105", "-1", "i", "<NAME>\xC3\xA9t\xC3\xA9\n")),
         "\xE9t\xE9", -100, ""},
        {"a decimal comma", SgmlHeader("1252") + SgmlStatement(Trn("DEBIT", "20260105", "-12,50", "i")), "DEBIT",
         -1250, ""},
        {"a long check number stays in the description",
         SgmlHeader("1252") + SgmlStatement(Trn("CHECK", "20260105", "-5", "i", "<CHECKNUM>123456\n<NAME>Gas\n")),
         "123456 Gas", -500, ""},
        {"a lost end tag of a transaction",
         SgmlHeader("1252") + SgmlStatement("<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20260105\n<TRNAMT>-7\n<FITID>z\n"
                                            "<NAME>First\n" + Trn("DEBIT", "20260106", "-8", "y", "<NAME>Second\n")),
         "First", -700, ""},
        {"lower-case element names", "<ofx><stmtrs><bankacctfrom><acctid>1</acctid></bankacctfrom><stmttrn>"
                                     "<trntype>DEBIT</trntype><dtposted>20260105</dtposted><trnamt>-9.99</trnamt>"
                                     "<name>small</name></stmttrn></stmtrs></ofx>",
         "small", -999, ""},
    };
    for (const Case& c : cases) {
        auto result = ReadText(c.text);
        ASSERT_EQ(result->status, BankReadOk) << c.what << ": " << result->message;
        ASSERT_GE(result->entries.Size(), 1u) << c.what;
        EXPECT_STREQ(result->entries[0].description, c.description) << c.what;
        // An entry keeps its amount as a payment or a deposit; the difference restores the sign,
        // so "-12,50" is compared as -1250.
        EXPECT_EQ(result->entries[0].depositCents - result->entries[0].paymentCents, c.cents) << c.what;
        EXPECT_STREQ(result->entries[0].number, c.number) << c.what;
        // The message after << is evaluated only when the check fails, so `unreadable[0]` is not
        // touched while the count is 0.
        EXPECT_EQ(result->unreadableCount, 0u) << c.what << ": " << result->unreadable[0].reason;
    }
}

TEST(OfxReader, InvestmentStatementsAreNamedAsNotRead) {
    const std::string text = "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVACCTFROM><ACCTID>9</ACCTID>"
                             "</INVACCTFROM><INVTRANLIST><INVBANKTRAN><STMTTRN><TRNTYPE>CREDIT</TRNTYPE>"
                             "<DTPOSTED>20260101</DTPOSTED><TRNAMT>5</TRNAMT></STMTTRN></INVBANKTRAN></INVTRANLIST>"
                             "</INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>";
    auto result = ReadText(text);
    EXPECT_EQ(result->entries.Size(), 0u);
    ExpectProblems(*result, {{1, "investment statement (INVSTMTRS) is not read"}});
}

TEST(OfxReader, ATransactionOutsideAStatementIsNamedAsNotRead) {
    // The transaction has no STMTRS around it and so no account to belong to. It is reported at
    // its own line rather than dropped without a word.
    auto result = ReadText("<OFX>\n<BANKMSGSRSV1>\n<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20260101</DTPOSTED>"
                           "<TRNAMT>-5</TRNAMT></STMTTRN>\n</BANKMSGSRSV1></OFX>");
    EXPECT_EQ(result->entries.Size(), 0u);
    ExpectProblems(*result, {{3, "a transaction outside a bank or credit-card statement"}});
}

TEST(OfxReader, DeepNestingIsRefusedNotFollowed) {
    std::string text = "<OFX>";
    for (int i = 0; i < 200; ++i) text += "<A>";
    // Including OFX, 201 elements are opened and none is closed. Passing the limit gives a single
    // problem, not one for each further level, and the status stays Ok.
    auto result = ReadText(text);
    EXPECT_EQ(result->status, BankReadOk);
    ExpectProblems(*result, {{1, "nested more than 64 deep"}});
}

}  // namespace
