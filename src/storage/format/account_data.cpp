#include "storage/format/account_data.h"

void ACCOUNTDATA::AccountName(char* out, size_t size) const {
    if (size == 0) return;
    size_t length = 0;
    while (length < kAccountNameSize && length + 1 < size && bytes[kAccountNameOffset + length] != 0) {
        out[length] = static_cast<char>(bytes[kAccountNameOffset + length]);
        ++length;
    }
    out[length] = '\0';
}
