#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "exchange/bank_file.h"
#include "ledger/transaction_record.h"

// The two dialogs of importing a bank file: the choice of one account of a file that
// holds several (dialog 13), and the preview of what the file brings (dialog 12).

// Dialog 12's parameter: what the preview shows. Texts are Windows-1252 unless said.
struct ImportPreview {
    const char* accountName = "";                  // the open account's name
    const TransactionRecord* newEntries = nullptr; // the records to be added, in register order
    std::size_t newCount = 0;
    std::size_t matchedCount = 0;                  // entries of the file the register holds already
    const UnreadableItem* unreadable = nullptr;    // what could not be read, reasons in UTF-8
    std::size_t unreadableListed = 0;
    std::uint64_t unreadableCount = 0;             // also those beyond the list
    bool dateOrderAssumed = false;                 // the dates were read in the Date Format's order
};

// Dialog 12; parameter: an ImportPreview*. The counts in the program's words, the new
// entries as the register shows them (date in the format in use, number, description,
// payment and deposit with their commas), and the lines not read with their reasons.
// OK (Enter) ends with 1, Cancel (Escape) with 2.
INT_PTR CALLBACK ImportPreviewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog 13's parameter: the statements of the file and, on OK, the one chosen.
struct ImportAccountChoice {
    const BankStatement* statements = nullptr;
    std::size_t count = 0;
    int chosen = 0;   // from 0
};

// Dialog 13; parameter: an ImportAccountChoice*. Lists the account ids as the file gives
// them, the first one selected. OK or a double click ends with 1, Cancel with 2.
INT_PTR CALLBACK ImportAccountProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The preview's texts; the counts of one take the singular.
void NewEntriesText(std::size_t count, const char* accountName, char* out, std::size_t size);
void MatchedEntriesText(std::size_t count, char* out, std::size_t size);
void UnreadableLinesText(std::uint64_t count, char* out, std::size_t size);
// The note on dates that could be read either way, for the date format in use.
void DateOrderNoteText(char* out, std::size_t size);

// The control ids of the two dialogs.
constexpr int kImportSummaryId = 2500;     // "N new transactions will be added to ..."
constexpr int kImportMatchedId = 2501;     // "M transactions are already in the register ..."
constexpr int kImportUnreadableId = 2502;  // "K lines could not be read."
constexpr int kImportDateNoteId = 2503;    // the dates' order, when the file could not tell it
constexpr int kImportEntriesId = 2130;     // the list of new entries
constexpr int kImportReasonsId = 2131;     // the lines not read, with their reasons
