#pragma once
#include <cstddef>
#include <cstdint>

#include "ledger/transaction_list.h"
#include "storage/format/account_data.h"
#include "exchange/output_sink.h"

// Room for a money text "%.2f" of any amount an export writes (the largest usable
// doubles run to some 310 digits).
constexpr std::size_t kMoneyTextSize = 320;

// One entry as the exports write it: its texts as stored (ANSI) and its numbers as text
// with a point and two decimals.
struct ExportEntry {
    std::uint64_t index = 0;                       // position in the file, from 0
    const TransactionRecord* record = nullptr;
    bool dated = false;
    char date[9] = {};                             // "YYYYMMDD", or empty
    char number[5] = {};
    char description[90] = {};
    std::size_t descriptionLength = 0;
    bool cleared = false;                          // the R mark
    char payment[kMoneyTextSize] = {};             // empty when 0
    char deposit[kMoneyTextSize] = {};             // empty when 0
    char amount[kMoneyTextSize] = {};              // deposit - payment, signed
    double signedAmount = 0.0;                     // the same, rounded to cents
    char balance[kMoneyTextSize] = {};             // the running balance after it, every entry counted
};

void MakeExportEntry(const TransactionNode& node, std::uint64_t index, ExportEntry& entry);

// A value rounded to cents as "%.2f" (never "-0.00").
void ExportMoneyText(double value, char* out, std::size_t size);

// The first entry an export cannot write truthfully: a date or an amount that breaks the
// format's rules, or, when the format needs dates, no date at all. Writes the reason and
// returns false; true when every entry can go out.
bool CheckExportable(const TransactionList& list, bool needsDates, char* error, std::size_t errorSize);

// The three formats. The list's balances are those of the All view (RecalculateBalances
// has run). Each writes the whole export to out.
void WriteCsv(const ACCOUNTDATA& header, const TransactionList& list, OutputSink& out);
void WriteQif(const ACCOUNTDATA& header, const TransactionList& list, OutputSink& out);
// OFX 1.0.2 (SGML, Windows-1252) or 2.1.1 (XML, ASCII with character references).
// False when memory for the transaction ids cannot be had.
enum OfxForm : int { OfxSgml = 0, OfxXml = 1 };
bool WriteOfx(const ACCOUNTDATA& header, const TransactionList& list, double endingBalance, OfxForm form,
              OutputSink& out);
