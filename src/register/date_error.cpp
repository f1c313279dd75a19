#include "register/date_error.h"

#include "common/message_box.h"

void ShowDateError(HWND owner, int variant) {
    char text[160];
    if (!DateErrorText(dateConverter, variant, text, sizeof text)) return;
    ShowInfo(owner, text, kDateErrorTitle);
}
