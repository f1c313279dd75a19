#pragma once
// Account files for the tool's tests, built byte by byte, and the tool's reports collected in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ledger/date_converter.h"
#include "ledger/transaction_record.h"
#include "storage/format/account_data.h"
#include "exchange/output_sink.h"

using Bytes = std::vector<unsigned char>;

// A sound record: dated with the date rules (typed MM/DD/YY), its number written from its text.
inline TransactionRecord SoundRecord(const char* typedDate, const char* number, const char* description,
                                     double payment, double deposit, char mark = 0) {
    TransactionRecord record;
    record.Zero();
    record.SetMark(mark);
    DateConverter converter;
    EXPECT_TRUE(converter.ParseDate(typedDate)) << typedDate;
    record.SetDate(converter.dateText, static_cast<std::uint16_t>(converter.year),
                   static_cast<std::uint16_t>(converter.dayOfYear));
    record.SetNumberText(number);
    record.SetDescription(description);
    record.SetPayment(payment);
    record.SetDeposit(deposit);
    return record;
}

inline ACCOUNTDATA SoundHeader(const char* name = "Household") {
    ACCOUNTDATA header;
    header.SetFileType();
    header.SetAccountName(name);
    header.SetStatementBalance(100.0);
    header.SetStatementDate("20040101");
    header.SetStatementYear(2004);
    header.SetStatementDayOfYear(1);
    return header;
}

inline Bytes AccountBytes(const ACCOUNTDATA& header, const std::vector<TransactionRecord>& records) {
    Bytes bytes(header.bytes, header.bytes + sizeof header.bytes);
    for (const TransactionRecord& record : records) bytes.insert(bytes.end(), record.Bytes(), record.Bytes() + 128);
    return bytes;
}

// Writes bytes to a file of the test's temporary folder and returns its path.
inline std::string WriteTestFile(const std::string& name, const Bytes& bytes) {
    const std::string path = testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (!file) return path;
    if (!bytes.empty()) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    std::fclose(file);
    return path;
}

inline bool CollectText(void* context, const char* data, std::size_t size) {
    static_cast<std::string*>(context)->append(data, size);
    return true;
}
