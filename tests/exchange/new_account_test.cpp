// New accounts made of a bank file's entries, read back through the program's own reading.
#include "exchange_test_support.h"

#include <cstdlib>

#include "exchange/new_account.h"
#include "exchange/record_rules.h"
#include "ledger/balances.h"
#include "account_memory.h"
#include "storage/format/account_file.h"

namespace {

struct Made {
    ACCOUNTDATA header;
    TransactionList list;
    NewAccountSummary summary;
    bool built = false;
    char error[256] = {};
};

std::unique_ptr<Made> Make(const std::string& text, const char* name = "Household") {
    auto read = ReadText(text);
    EXPECT_EQ(read->status, BankReadOk) << read->message;
    std::unique_ptr<Made> made(new Made);
    made->built = BuildNewAccount(*read, name, made->header, made->list, made->summary, made->error, sizeof made->error);
    return made;
}

struct Row {
    char mark;
    const char* date;
    const char* number;
    const char* description;
    double payment;
    double deposit;
};

// The account as its file holds it: every byte through the program's reading, and
// every record keeping the rules the program's own records keep.
void ExpectAccount(const Made& made, const char* statementDate, double statementBalance, const std::vector<Row>& rows) {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(AccountFileBytes(made.header, made.list, bytes, size));
    EXPECT_EQ(size, 128u * (rows.size() + 1));
    ACCOUNTDATA header;
    TransactionList list;
    EXPECT_EQ(ReadAccountMemory(bytes, size, header, list), AccountRead);
    std::free(bytes);
    EXPECT_EQ(FindHeaderFaults(header), HeaderFaultNone);
    char text[90];
    header.StatementDate(text, sizeof text);
    EXPECT_STREQ(text, statementDate);
    EXPECT_EQ(header.StatementBalance(), statementBalance);
    std::size_t i = 0;
    for (const TransactionNode* node = list.head; node; node = node->next, ++i) {
        ASSERT_LT(i, rows.size());
        const TransactionRecord& r = *node->record;
        const Row& want = rows[i];
        EXPECT_EQ(FindRecordFaults(r), FaultNone) << "entry " << i;
        EXPECT_EQ(r.Mark(), want.mark) << "entry " << i;
        r.GetDateText(text, sizeof text);
        EXPECT_STREQ(text, want.date) << "entry " << i;
        r.GetNumberText(text, sizeof text);
        EXPECT_STREQ(text, want.number) << "entry " << i;
        r.GetDescription(text, sizeof text);
        EXPECT_STREQ(text, want.description) << "entry " << i;
        EXPECT_EQ(r.Payment(), want.payment) << "entry " << i;
        EXPECT_EQ(r.Deposit(), want.deposit) << "entry " << i;
    }
    EXPECT_EQ(i, rows.size());
}

TEST(NewAccount, EntriesInRegisterOrderAfterTheOpeningBalanceOfTheFile) {
    // Three entries on one day, the two numbered ones the wrong way round; a running
    // balance that starts at 100.00.
    auto made = Make("Date,Check,Description,Amount,Balance\n"
                     "2026-01-05,102,Second check,-10.00,90.00\n"
                     "2026-01-05,,Between,2.50,92.50\n"
                     "2026-01-05,101,First check,-10.00,82.50\n"
                     "2026-01-07,,Late,-5.00,577.50\n"
                     "2026-01-06,,Salary,500.00,582.50\n");
    ASSERT_TRUE(made->built) << made->error;
    EXPECT_TRUE(made->summary.openingFromFile);
    EXPECT_EQ(made->summary.openingCents, 10000);
    ExpectAccount(*made, "20260104", 100.0,
                  {{'R', "20260104", "", "OPENING BALANCE", 0.0, 100.0},
                   {0, "20260105", "101", "First check", 10.0, 0.0},
                   {0, "20260105", "", "Between", 0.0, 2.5},
                   {0, "20260105", "102", "Second check", 10.0, 0.0},
                   {0, "20260106", "", "Salary", 0.0, 500.0},
                   {0, "20260107", "", "Late", 5.0, 0.0}});
    EXPECT_EQ(made->summary.entries, 5u);
}

TEST(NewAccount, OpeningBalances) {
    // None in the file: 0.00 on the day before the first entry.
    auto none = Make("!Type:Bank\nD01/10/2026\nT-1\nPA\n^\nD01/09/2026\nT2\nPB\n^\n");
    ASSERT_TRUE(none->built) << none->error;
    EXPECT_FALSE(none->summary.openingFromFile);
    ExpectAccount(*none, "20260108", 0.0,
                  {{'R', "20260108", "", "OPENING BALANCE", 0, 0}, {0, "20260109", "", "B", 0, 2}, {0, "20260110", "", "A", 1, 0}});
    // QIF's own opening balance, on its own date.
    auto qif = Make("!Type:Bank\nD01/01/2026\nT-250.75\nPOpening Balance\nL[Checking]\n^\nD01/09/2026\nT2\nPB\nCX\n^\n");
    ASSERT_TRUE(qif->built) << qif->error;
    ExpectAccount(*qif, "20260101", -250.75,
                  {{'R', "20260101", "", "OPENING BALANCE", 250.75, 0}, {'R', "20260109", "", "B", 0, 2}});
    // The program's own export holds its opening entry as an entry: it stays the opening one.
    auto own = Make("Date,Number,Description,Payment,Deposit,Amount,Cleared,Balance\r\n"
                    "2004-01-01,,OPENING BALANCE,,1234.56,1234.56,R,1234.56\r\n"
                    "2004-01-05,101,Food,45.10,,-45.10,,1189.46\r\n");
    ASSERT_TRUE(own->built) << own->error;
    ExpectAccount(*own, "20040101", 1234.56,
                  {{'R', "20040101", "", "OPENING BALANCE", 0, 1234.56}, {0, "20040105", "101", "Food", 45.10, 0}});
    // The first day the register holds has no day before it.
    auto earliest = Make("!Type:Bank\nD01/01/1980\nT-1\n^\n");
    ASSERT_TRUE(earliest->built) << earliest->error;
    EXPECT_STREQ(earliest->summary.openingDate, "19800101");
    EXPECT_EQ(earliest->header.StatementDayOfYear(), 1);
}

TEST(NewAccount, WhatCannotBecomeAnAccount) {
    auto empty = Make("Date,Description,Amount\n");
    EXPECT_FALSE(empty->built);
    EXPECT_NE(std::strstr(empty->error, "no entry"), nullptr);
    // A ledger balance beyond what a new account takes (999,999.99).
    auto large = Make("<OFX><STMTRS><BANKACCTFROM><ACCTID>1</ACCTID></BANKACCTFROM><STMTTRN><TRNTYPE>DEBIT</TRNTYPE>"
                      "<DTPOSTED>20260105</DTPOSTED><TRNAMT>-1</TRNAMT></STMTTRN><LEDGERBAL><BALAMT>5000000.00</BALAMT>"
                      "</LEDGERBAL></STMTRS></OFX>");
    EXPECT_FALSE(large->built);
    EXPECT_NE(std::strstr(large->error, "opening balance 5000001.00 is beyond"), nullptr) << large->error;
    // The name is cut to the header's 88 characters.
    const std::string name(120, 'n');
    auto named = Make("!Type:Bank\nD01/01/2026\nT-1\n^\n", name.c_str());
    ASSERT_TRUE(named->built);
    char text[128];
    named->header.AccountName(text, sizeof text);
    EXPECT_EQ(std::strlen(text), 88u);
}

}  // namespace
