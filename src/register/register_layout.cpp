#include "register/register_layout.h"

#include "ledger/date_converter.h"
#include "ledger/transaction_record.h"

// The cells that are typed into scroll their text, so that each takes all its field holds
// and not just what its width shows ("12/31/2026" is wider than the Date cell).
const ChildPlace kCellPlaces[kColumnCount] = {
    {3, 27, 22, 22, ES_CENTER | ES_UPPERCASE},     // reconciled mark: one letter always fits
    {24, 27, 67, 22, ES_AUTOHSCROLL},              // date
    {90, 27, 39, 22, ES_RIGHT | ES_AUTOHSCROLL},   // check number
    {128, 27, 385, 22, ES_AUTOHSCROLL},            // description
    {512, 27, 81, 22, ES_RIGHT | ES_AUTOHSCROLL},  // payment
    {592, 27, 81, 22, ES_RIGHT | ES_AUTOHSCROLL},  // deposit
    {672, 27, 91, 22, ES_RIGHT},                   // running balance
};

// What each column's record field holds. An amount is a number, not a text field: the
// register accepts it with blanks, leading zeros and more decimals than two ("1 234",
// "000012.50", "12.345"), so no length short of what a commit reads bounds every amount
// it takes; the cell takes that much and the commit checks all of it.
const int kColumnCharLimits[kColumnCount] = {
    static_cast<int>(sizeof(TransactionRecord::mark)),
    static_cast<int>(kTypedDateSize) - 1,
    static_cast<int>(sizeof(TransactionRecord::numberText)) - 1,
    static_cast<int>(sizeof(TransactionRecord::description)) - 1,
    kCellTextLimit,
    kCellTextLimit,
    kCellTextLimit,
};
const ChildPlace kOpeningBalancePlace = {125, 507, 92, 20, ES_RIGHT};
const ChildPlace kEndingBalancePlace = {550, 507, 92, 20, ES_RIGHT};
const ChildPlace kScrollBarPlace = {764, 27, 23, 457, SBS_VERT};

ChildPlace PlaceOfChild(int cellIndex) {
    if (cellIndex == -1) return kScrollBarPlace;
    if (cellIndex == kOpeningBalanceCell) return kOpeningBalancePlace;
    if (cellIndex == kEndingBalanceCell) return kEndingBalancePlace;
    ChildPlace place = kCellPlaces[cellIndex % kColumnCount];
    place.y += kRowPitch * (cellIndex / kColumnCount);
    return place;
}

int CellCharLimit(int cellIndex) {
    if (cellIndex < 0 || cellIndex >= kGridCellCount) return kCellTextLimit;
    return kColumnCharLimits[cellIndex % kColumnCount];
}
