/*
 * Builds the date error's text from dateConverter and shows it, or stays silent when DateErrorText
 * fails.
 */
#include "register/date_error.h"

#include "common/message_box.h"
#include "ledger/program_ledger.h"

void ShowDateError(HWND owner, int variant) {
    char text[160];
    if (!DateErrorText(dateConverter, variant, text, sizeof text)) return;
    ShowInfo(owner, text, kDateErrorTitle);
}
