#pragma once
#include <cstddef>

// Balancing the register against a bank statement: the statement's balance is compared
// with the total of the reconciled entries. Nothing in the register changes.

enum ReconcileOutcome : int {
    AccountBalanced = 0,      // the difference is 0 (within the zero band)
    DifferenceTooLarge = 1,   // the difference is beyond the balance limit
    AccountNotBalanced = 2,   // the difference is shown in the message
};

// The texts of the Balance command (information icon; the question with Yes and No).
inline constexpr const char kReconcileTitle[] = "Balance Brassleaf";
inline constexpr const char kReconcileQuestion[] =
    "Have you typed the letter \"R\" beside each transaction that is listed on your bank statement?";
inline constexpr const char kReconcileHelpHint[] = "Select HELP for details on balancing your checking account.";
// The statement-balance field starts with this text.
inline constexpr const char kStatementBalanceStart[] = "0.00";

// The statement balance from the dialog's cleaned text, in whole cents.
double StatementBalanceFromText(const char* text);

// statement - opening, rounded to whole cents (so also 0 inside the zero band). Positive
// when the statement shows more money than the reconciled entries add up to.
double ReconciliationDifference(double statementBalance, double openingBalance);

// Writes the outcome message ("Your account balanced.", the too-large text, or the
// difference "$  1,234.56.") and returns the ReconcileOutcome.
int BuildReconciliationText(double statementBalance, double openingBalance, char* out, std::size_t size);
