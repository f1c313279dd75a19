/*
 * Turns bank file text written in a test into a BankReadResult and compares it with short tables
 * of expected values. A test passes its text, through Crlf where it wants CR LF line ends, to
 * ReadText, then hands the result to ExpectEntries or ExpectProblems. Both assert the size before
 * they index, and a failed assert leaves only the helper: the calling test goes on.
 */
#pragma once
// Bank files for the readers' tests, written out in the tests, and what the readers made of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exchange/bank_file.h"

// An entry as a test expects it: cents signed (deposit positive).
struct ExpectedEntry {
    const char* date;
    const char* number;
    const char* description;   // Windows-1252
    std::int64_t cents;
    const char* sourceId = "";
    bool cleared = false;
};

struct ExpectedProblem {
    std::uint32_t line;
    const char* reasonPart;
};

inline std::unique_ptr<BankReadResult> ReadText(const std::string& text, BankReadOptions options = {}) {
    std::unique_ptr<BankReadResult> result(new BankReadResult);
    ReadBankFile(reinterpret_cast<const unsigned char*>(text.data()), text.size(), options, *result);
    return result;
}

// Puts a CR before each LF and does not look for one already there, so pass text with bare LF
// ends: "a\r\n" would become "a\r\r\n".
inline std::string Crlf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

inline void ExpectEntries(const BankReadResult& result, const std::vector<ExpectedEntry>& expected) {
    ASSERT_EQ(result.entries.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const IncomingEntry& got = result.entries[i];
        const ExpectedEntry& want = expected[i];
        EXPECT_STREQ(got.date, want.date) << "entry " << i;
        EXPECT_STREQ(got.number, want.number) << "entry " << i;
        EXPECT_STREQ(got.description, want.description) << "entry " << i;
        EXPECT_EQ(got.depositCents - got.paymentCents, want.cents) << "entry " << i;
        // The difference alone is not enough: a deposit of 500 and a payment of 150 would also
        // give 350.
        EXPECT_TRUE(got.depositCents == 0 || got.paymentCents == 0) << "entry " << i;
        EXPECT_STREQ(got.sourceId, want.sourceId) << "entry " << i;
        EXPECT_EQ(got.cleared, want.cleared) << "entry " << i;
    }
}

inline void ExpectProblems(const BankReadResult& result, const std::vector<ExpectedProblem>& expected) {
    ASSERT_EQ(result.unreadable.Size(), expected.size());
    EXPECT_EQ(result.unreadableCount, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.unreadable[i].line, expected[i].line) << result.unreadable[i].reason;
        // The reason only has to contain the expected part, so its other wording may change.
        EXPECT_NE(std::strstr(result.unreadable[i].reason, expected[i].reasonPart), nullptr)
            << "got: " << result.unreadable[i].reason << "\nwanted: " << expected[i].reasonPart;
    }
}
