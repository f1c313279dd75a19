#pragma once
// File > Import Bank File...: a bank's download (OFX or QFX, QIF, CSV) brought into the
// open account. The file is chosen in the system's Open dialog, read by its content, its
// entries matched against the account's, and a preview shows what is new before anything
// is added. OK adds the new entries, unreconciled, each in its date place, and saves the
// account once; the register then shows the last entry added with the cursor on it.
// Cancel anywhere adds nothing and leaves the account file untouched.
void ImportBankFile();

// The messages of importing (title "Import"); the register's limit message, the save
// message and "Insufficient memory." are the program's own.
inline constexpr const char kImportTitle[] = "Import";
inline constexpr const char kNoAccountToImportText[] = "There is no open account to import into.";
inline constexpr const char kNothingNewText[] = "Every transaction in this file is already in the register.";
inline constexpr const char kNoTransactionsText[] = "This file holds no transactions.";
