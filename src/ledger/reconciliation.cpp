/*
 * Compares a statement balance with the register's reconciled total and words the result.
 * BuildReconciliationText takes its rounded difference from ReconciliationDifference, so message
 * and outcome code rest on the same figure.
 */
#include "ledger/reconciliation.h"

#include <cstdio>
#include <cstdlib>

#include "ledger/amounts.h"

double StatementBalanceFromText(const char* text) { return AmountFromText(text); }

double ReconciliationDifference(double statementBalance, double openingBalance) {
    // Decided in whole cents: under half a cent is balanced, and what is shown is the
    // rounded difference, so "$  -0.00." cannot appear.
    return SnapToZero(RoundToCents(statementBalance - openingBalance));
}

int BuildReconciliationText(double statementBalance, double openingBalance, char* out, std::size_t size) {
    const double difference = ReconciliationDifference(statementBalance, openingBalance);
    // An exact test is enough after the rounding: 100.004 against 100.00 already gives 0.
    if (difference == 0.0) {
        snprintf(out, size, "%s", "Your account balanced.");
        return AccountBalanced;
    }
    // Tested before formatting, because number holds only kBalanceTextSize characters.
    if (IsBeyondBalanceLimit(difference)) {
        snprintf(out, size, "%s", "Your account did not balance. The difference is too large to display correctly.");
        return DifferenceTooLarge;
    }
    char number[kBalanceTextSize];
    // A statement of 1500.25 against 265.69 gives "1234.56" here and "1,234.56" after grouping.
    snprintf(number, sizeof number, "%1.2f", difference);
    GroupThousands(number, sizeof number);
    snprintf(out, size, "Your account did not balance.\nThe difference is $  %s.", number);
    return AccountNotBalanced;
}
