// check: every rule a record or header can break, found in a file that breaks only it,
// and the verdicts 0, 1 and 2.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tool/account_input.h"
#include "tool/check_command.h"
#include "exchange/record_rules.h"
#include "tool_test_files.h"

namespace {

// The status starts at -1, which is none of the verdicts 0, 1 and 2, so a run that never got one
// cannot pass for a real result.
struct CheckRun {
    int status = -1;
    std::string report;
};

// Takes the bytes through a real file, the loader and CheckAccount, as one check of that file. The
// load result is handed on to CheckAccount, so bytes the loader refuses as an account file still
// give a report and a verdict. Just a file that cannot be read at all fails the test here.
CheckRun RunCheck(const std::string& name, const Bytes& bytes) {
    const std::string path = WriteTestFile(name, bytes);
    LoadedAccount account;
    char error[256];
    const int loaded = LoadAccountFile(path.c_str(), account, error, sizeof error);
    EXPECT_NE(loaded, AccountNotReadable) << error;
    CheckRun run;
    OutputSink sink(CollectText, &run.report);
    run.status = CheckAccount(path.c_str(), account, loaded, sink);
    // Finish comes after the last output and before the report is returned, so the tests look at
    // the text of a completed sink.
    EXPECT_TRUE(sink.Finish());
    return run;
}

// The damage cases rely on the second record: number 101, payment 45.10, no deposit, and 5 January
// 2004, which is stored as "20040105", year 2004 and day of year 5. The expected texts in
// kRecordCases quote these values, so a change here must be made there too.
std::vector<TransactionRecord> ThreeSoundRecords() {
    return {SoundRecord("01/01/04", "", "OPENING BALANCE", 0, 100, 'R'),
            SoundRecord("01/05/04", "101", "Grocer", 45.10, 0),
            SoundRecord("02/29/04", "", "Salary", 0, 2000)};
}

// One way to spoil a sound record. The damage is done to the stored fields after the record is
// built, so text, year, day and number can be made to disagree.
struct RecordCase {
    const char* name;
    std::function<void(TransactionRecord&)> damage;
    // The whole set of fault bits, compared for equality: a rule that fires in addition to the
    // expected one fails the case.
    std::uint32_t fault;
    const char* reported;   // a part of the report's line
};

// Writes the stored little-endian bytes directly, so a negative, infinite or NaN amount reaches
// the record unchanged. The reference to an array of 8 makes the compiler refuse a field of
// another size.
void SetDouble(unsigned char (&field)[8], double value) { WriteDoubleLE(field, value); }

// The date cases overwrite the 8 digits and leave the terminator, the year 2004 and the day 5
// alone. They expect FaultDateNotADay by itself, so a text that is no day must not also be
// reported as disagreeing with those fields. Two cases expect a pair of bits: a date without
// terminator is no valid day either, and "10123" without terminator no longer matches the number
// 101.
const RecordCase kRecordCases[] = {
    {"mark_A", [](TransactionRecord& r) { r.mark[0] = 'A'; }, FaultMark, "the mark is byte 0x41, not R or 0"},
    {"mark_lowercase_r", [](TransactionRecord& r) { r.mark[0] = 'r'; }, FaultMark, "the mark is byte 0x72, not R or 0"},
    {"mark_unterminated", [](TransactionRecord& r) { r.markEnd[0] = 'X'; }, FaultMarkUnterminated,
     "the mark text has no terminator"},
    {"date_unterminated", [](TransactionRecord& r) { r.dateText[8] = '1'; }, FaultDateUnterminated | FaultDateNotADay,
     "the date text has no terminator"},
    {"date_month_13", [](TransactionRecord& r) { std::memcpy(r.dateText, "20041301", 8); }, FaultDateNotADay,
     "the date text \"20041301\" is not a valid day"},
    {"date_feb_30", [](TransactionRecord& r) { std::memcpy(r.dateText, "20040230", 8); }, FaultDateNotADay,
     "the date text \"20040230\" is not a valid day"},
    {"date_feb_29_not_leap", [](TransactionRecord& r) { std::memcpy(r.dateText, "20030229", 8); },
     FaultDateNotADay, "the date text \"20030229\" is not a valid day"},
    {"date_year_before_1980", [](TransactionRecord& r) { std::memcpy(r.dateText, "19790105", 8); },
     FaultDateNotADay, "the date text \"19790105\" is not a valid day"},
    {"date_year_after_2079", [](TransactionRecord& r) { std::memcpy(r.dateText, "20800105", 8); },
     FaultDateNotADay, "the date text \"20800105\" is not a valid day"},
    {"date_short", [](TransactionRecord& r) { std::memcpy(r.dateText, "2004\0\0\0\0", 8); }, FaultDateNotADay,
     "the date text \"2004\" is not a valid day"},
    {"date_letters", [](TransactionRecord& r) { std::memcpy(r.dateText, "2004O105", 8); }, FaultDateNotADay,
     "the date text \"2004O105\" is not a valid day"},
    {"date_other_year", [](TransactionRecord& r) { WriteU16LE(r.year, 2005); },
     FaultDateFieldsDisagree, "the date text \"20040105\" does not match its year 2005 and day of year 5"},
    {"date_other_day", [](TransactionRecord& r) { WriteU16LE(r.dayOfYear, 6); },
     FaultDateFieldsDisagree, "the date text \"20040105\" does not match its year 2004 and day of year 6"},
    {"undated_with_a_year", [](TransactionRecord& r) { std::memset(r.dateText, 0, sizeof r.dateText); },
     FaultDateFieldsDisagree, "the date text \"\" does not match its year 2004 and day of year 5"},
    {"number_other_than_text", [](TransactionRecord& r) { WriteU16LE(r.number, 102); },
     FaultNumberMismatch, "the number 102 does not match its text \"101\""},
    {"number_unterminated", [](TransactionRecord& r) { std::memcpy(r.numberText, "10123", 5); },
     FaultNumberUnterminated | FaultNumberMismatch, "the number text has no terminator"},
    {"description_unterminated", [](TransactionRecord& r) { std::memset(r.description, 'x', sizeof r.description); },
     FaultDescriptionUnterminated, "the description has no terminator"},
    {"both_amounts", [](TransactionRecord& r) { SetDouble(r.deposit, 1.0); }, FaultBothAmounts,
     "both amounts are nonzero (payment 45.10, deposit 1.00)"},
    {"negative_payment", [](TransactionRecord& r) { SetDouble(r.payment, -45.10); }, FaultPaymentUnusable,
     "the payment is negative (-45.10)"},
    {"nan_payment", [](TransactionRecord& r) { SetDouble(r.payment, std::nan("")); }, FaultPaymentUnusable,
     "the payment is not a number"},
    {"infinite_deposit",
     [](TransactionRecord& r) {
         // The payment of 45.10 is cleared first. Otherwise the record would have two nonzero
         // amounts, which is the fault of the both_amounts case, and the expected mask names the
         // deposit alone.
         SetDouble(r.payment, 0);
         SetDouble(r.deposit, std::numeric_limits<double>::infinity());
     },
     FaultDepositUnusable, "the deposit is infinite"},
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class DamagedRecord : public testing::TestWithParam<RecordCase> {};

// The second of three records is damaged: only it is reported, at its position, and the
// verdict is 1.
TEST_P(DamagedRecord, IsFoundAloneAndReportedAtItsPosition) {
    const RecordCase& c = GetParam();
    std::vector<TransactionRecord> records = ThreeSoundRecords();
    // The record has to be sound before the damage, or a fault found afterwards could come from
    // the record itself.
    ASSERT_EQ(FindRecordFaults(records[1]), FaultNone);
    c.damage(records[1]);
    EXPECT_EQ(FindRecordFaults(records[1]), c.fault);
    const CheckRun run = RunCheck(std::string("damaged_") + c.name, AccountBytes(SoundHeader(), records));
    EXPECT_EQ(run.status, CheckFindings) << run.report;
    // Entries count from 1 and the byte is the offset in the file: the header takes 128 bytes and
    // a record 128, so entry 2 starts at 128 + 128 = 256.
    EXPECT_NE(run.report.find(std::string("entry 2 (byte 256): ") + c.reported), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("entry 1 "), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("entry 3 "), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("result: sound"), std::string::npos) << run.report;
}

// The case name becomes part of the test name and, in the test body, of the file name. It must
// therefore be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryRule, DamagedRecord, testing::ValuesIn(kRecordCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST(CheckVerdict, ASoundFileIsSoundWithItsSizeAndCount) {
    // Three records give 128 + 3 * 128 = 512 bytes with nothing left over.
    const CheckRun run = RunCheck("sound", AccountBytes(SoundHeader(), ThreeSoundRecords()));
    EXPECT_EQ(run.status, CheckSound) << run.report;
    EXPECT_NE(run.report.find("size: 512 bytes\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("records: 3\ntrailing bytes: 0\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("result: sound\n"), std::string::npos) << run.report;
}

// Entries the register keeps are sound too: undated empty ones, numbers that are not
// digits (their value is 0), a negative number text, amounts of 0 and the limits.
TEST(CheckVerdict, WhatTheRegisterWritesIsSound) {
    TransactionRecord empty;
    // An undated entry is sound when its year and day of year are zero as well. The case
    // undated_with_a_year clears just the text and is a fault.
    empty.Zero();
    // The first two dates sit at the ends of the accepted years 1980 to 2079: to be sound, 79 has
    // to be stored as 2079 and 80 as 1980.
    const std::vector<TransactionRecord> records = {
        SoundRecord("12/31/79", "ATM", "Cash", 20, 0), SoundRecord("01/01/80", "-5", "", 0, 0),
        SoundRecord("02/29/00", "9999", "Limit", 999999.99, 0, 'R'), empty};
    const CheckRun run = RunCheck("register_made", AccountBytes(SoundHeader(), records));
    EXPECT_EQ(run.status, CheckSound) << run.report;
}

TEST(CheckVerdict, TrailingBytesAreAFinding) {
    Bytes bytes = AccountBytes(SoundHeader(), ThreeSoundRecords());
    // Five bytes are less than a 128-byte record, so the count stays at 3 and the rest is reported
    // as trailing.
    bytes.insert(bytes.end(), 5, 0xAA);
    const CheckRun run = RunCheck("trailing", bytes);
    EXPECT_EQ(run.status, CheckFindings) << run.report;
    EXPECT_NE(run.report.find("records: 3\ntrailing bytes: 5\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("5 bytes after the last whole record"), std::string::npos) << run.report;
}

TEST(CheckVerdict, ABareHeaderHasNoRecordsAndIsSound) {
    const CheckRun run = RunCheck("bare_header", AccountBytes(SoundHeader(), {}));
    EXPECT_EQ(run.status, CheckSound) << run.report;
    EXPECT_NE(run.report.find("records: 0 (the program opens it with one empty entry)"), std::string::npos);
}

TEST(CheckVerdict, SeveralFaultsAreEachReported) {
    // The first and third records are damaged with a sound one between them, so the check has to
    // go on after its first finding. The third has no payment, so its negative deposit breaks one
    // rule, and the total is 2.
    std::vector<TransactionRecord> records = ThreeSoundRecords();
    records[0].mark[0] = 'X';
    WriteDoubleLE(records[2].deposit, -1.0);
    const CheckRun run = RunCheck("several", AccountBytes(SoundHeader(), records));
    EXPECT_EQ(run.status, CheckFindings);
    EXPECT_NE(run.report.find("entry 1 (byte 128): the mark"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("entry 3 (byte 384): the deposit is negative"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("result: 2 findings\n"), std::string::npos) << run.report;
}

// The reported text is the part that follows "type: not an account file " in the report.
struct NotAccountCase {
    const char* name;
    Bytes bytes;
    const char* reported;
};

TEST(CheckVerdict, WhatTheProgramRefusesToOpenIsNotAnAccountFile) {
    // Both copies keep their full length and sound records, so the refusal can come from nothing
    // but the first two bytes.
    Bytes otherType = AccountBytes(SoundHeader(), ThreeSoundRecords());
    otherType[1] = 1;
    Bytes notFe = otherType;
    notFe[0] = 0x4D;
    notFe[1] = 0x5A;
    // The 127 zero bytes have a wrong type as well as a short length. The expected text names the
    // length, so the size has to be judged before the type.
    const NotAccountCase cases[] = {
        {"empty", {}, "(the file is empty)"},
        {"one_byte", Bytes(1, 0xFE), "(1 bytes, shorter than the 128-byte header)"},
        {"damaged_127", Bytes(127, 0), "(127 bytes, shorter"},
        {"type_fe_01", otherType, "(it begins with bytes FE 01, not FE 00)"},
        {"type_mz", notFe, "(it begins with bytes 4D 5A, not FE 00)"},
    };
    for (const NotAccountCase& c : cases) {
        const CheckRun run = RunCheck(std::string("not_account_") + c.name, c.bytes);
        EXPECT_EQ(run.status, CheckNotAccountFile) << c.name;
        EXPECT_NE(run.report.find(std::string("type: not an account file ") + c.reported), std::string::npos)
            << c.name << "\n" << run.report;
    }
}

TEST(CheckHeader, EachHeaderFaultIsReported) {
    // The damage works on the header alone. The sound header's statement date is 1 January 2004,
    // so a day of year of 2 contradicts it, while "20041232" fails as a date by itself.
    struct HeaderCase {
        const char* name;
        std::function<void(ACCOUNTDATA&)> damage;
        const char* reported;
    } cases[] = {
        {"name", [](ACCOUNTDATA& h) { std::memset(h.bytes + ACCOUNTDATA::kAccountNameOffset, 'N', 89); },
         "header: the account name has no terminator"},
        {"date", [](ACCOUNTDATA& h) { h.SetStatementDate("20041232"); }, "header: the statement date is not a valid day"},
        {"date_fields", [](ACCOUNTDATA& h) { h.SetStatementDayOfYear(2); },
         "header: the statement date does not match its year and day of year"},
        {"balance", [](ACCOUNTDATA& h) { h.SetStatementBalance(std::nan("")); },
         "header: the statement balance is not a finite number"},
    };
    for (const HeaderCase& c : cases) {
        // A fresh header for each case keeps the damage of one out of the next, and the records
        // are sound, so the finding must come from the header.
        ACCOUNTDATA header = SoundHeader();
        c.damage(header);
        const CheckRun run = RunCheck(std::string("header_") + c.name, AccountBytes(header, ThreeSoundRecords()));
        EXPECT_EQ(run.status, CheckFindings) << c.name;
        EXPECT_NE(run.report.find(c.reported), std::string::npos) << c.name << "\n" << run.report;
    }
}

TEST(StoredDay, FollowsTheDateRulesOfTheRegister) {
    // The day of year counts from 1: 1 March 2003 is 31 + 28 + 1 = 60, and 29 February 2000 is 31
    // + 29 = 60, since 2000 is a leap year. For the refused texts the two zeros are fillers.
    struct DayCase {
        const char* text;
        bool valid;
        std::uint16_t year;
        std::uint16_t dayOfYear;
    } cases[] = {
        {"20041231", true, 2004, 366}, {"20030301", true, 2003, 60}, {"20000229", true, 2000, 60},
        {"19800101", true, 1980, 1},   {"20791231", true, 2079, 365}, {"20010229", false, 0, 0},
        {"20040431", false, 0, 0},     {"20040100", false, 0, 0},     {"20040001", false, 0, 0},
        {"19791231", false, 0, 0},     {"21000101", false, 0, 0},     {"2004-1-1", false, 0, 0},
    };
    for (const DayCase& c : cases) {
        // The ninth byte stays zero as the terminator. Exactly 8 characters are copied, so a text
        // in the table must not be shorter.
        char field[9] = {};
        std::memcpy(field, c.text, 8);
        std::uint16_t year = 0;
        std::uint16_t day = 0;
        EXPECT_EQ(IsStoredDay(field, year, day), c.valid) << c.text;
        // After a refusal the year and day are not looked at, so the test asks nothing of them.
        if (!c.valid) continue;
        EXPECT_EQ(year, c.year) << c.text;
        EXPECT_EQ(day, c.dayOfYear) << c.text;
    }
}

}  // namespace
