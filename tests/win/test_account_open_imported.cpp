// An account made from a bank's download by the exchange layer (what brassleaf-tool
// import writes) opens in the program like one it made itself.
#include "account_life_fixture.h"

#include <cstdlib>

#include "exchange/bank_file.h"
#include "exchange/new_account.h"

using namespace account_test;

namespace {

// Feeds a small bank statement through the reader and the account builder, takes the resulting
// file image as bytes, and puts it in a data slot for the started program to open. The same bytes
// then serve as the reference for the list in memory and for the slot afterwards. The statement
// gives only a closing balance and lists its entries out of date order, so the opening balance and
// the row order checked below have to be worked out on the way.
const char kStatement[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:USASCII\r\nCHARSET:1252\r\n\r\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>000123456<ACCTTYPE>CHECKING"
    "</BANKACCTFROM><BANKTRANLIST>\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260115<TRNAMT>2500.00<FITID>3<NAME>PAYROLL</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260105<TRNAMT>-120.00<FITID>1<CHECKNUM>1001<NAME>Rent<MEMO>January rent"
    "</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260107<TRNAMT>-4.75<FITID>2<NAME>Caf\xE9 Central</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>3375.25<DTASOF>20260131</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

Bytes ImportedAccount() {
    BankReadResult read;
    // The length leaves out the literal's terminating zero, which is no part of the download.
    EXPECT_TRUE(ReadBankFile(reinterpret_cast<const unsigned char*>(kStatement), sizeof kStatement - 1, {}, read))
        << read.message;
    ACCOUNTDATA header;
    TransactionList list;
    NewAccountSummary summary;
    char error[256] = {};
    EXPECT_TRUE(BuildNewAccount(read, "Everyday", header, list, summary, error, sizeof error)) << error;
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    EXPECT_TRUE(AccountFileBytes(header, list, bytes, size));
    // Copied first because the buffer is released by hand with free; the caller gets an owned
    // copy.
    Bytes file(bytes, bytes + size);
    std::free(bytes);
    return file;
}

}  // namespace

TEST_F(AccountLifeTest, AnImportedAccountOpensWithItsEntriesAndBalances) {
    const Bytes file = ImportedAccount();
    // A 128-byte header, then four 128-byte records: the opening balance and the three entries.
    ASSERT_EQ(file.size(), 128u * 5);
    WriteSlot("CHECK1.BLF", file);
    // Queued before the start, since the program asks while it is starting.
    AnswerOpenAtStart();
    StartProgram();

    // Nothing but the start-up choice and the list: no message about the file.
    EXPECT_EQ(shown_, (Names{kStartupChoice, kOpenList}));
    EXPECT_EQ(appState.accountOpen, 1);
    EXPECT_NE(Title().find("Everyday"), std::string::npos) << Title();
    EXPECT_EQ(ListBytes(), RecordsOf(file));
    // The Current view: the reconciled opening balance is not shown, the entries are, in date order.
    EXPECT_EQ(appState.transactionCount, 3);
    // 3375.25 - (2500.00 - 120.00 - 4.75) = 1000.00; quarters are exact in a double, so plain
    // equality holds.
    EXPECT_EQ(appState.openingBalance, 1000.0);
    EXPECT_EQ(appState.endingBalance, 3375.25);
    // The balance runs from 1000.00: less 120.00 is 880.00, less 4.75 is 875.25, plus 2500.00 is
    // 3375.25. Negative amounts appear unsigned under payment.
    const struct {
        const char* date;
        const char* number;
        const char* description;
        const char* payment;
        const char* deposit;
        const char* balance;
    } rows[] = {
        {"01/05/26", "1001", "Rent - January rent", "120.00", "", "880.00"},
        {"01/07/26", "", "Caf\xE9 Central", "4.75", "", "875.25"},
        {"01/15/26", "", "PAYROLL", "", "2,500.00", "3,375.25"},
    };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(row, ColumnDate), rows[row].date) << row;
        EXPECT_EQ(Cell(row, ColumnNumber), rows[row].number) << row;
        EXPECT_EQ(Cell(row, ColumnDescription), rows[row].description) << row;
        EXPECT_EQ(Cell(row, ColumnPayment), rows[row].payment) << row;
        EXPECT_EQ(Cell(row, ColumnDeposit), rows[row].deposit) << row;
        EXPECT_EQ(Cell(row, ColumnBalance), rows[row].balance) << row;
    }
    EXPECT_EQ(ReadSlot("CHECK1.BLF"), file) << "opening writes nothing";
}
