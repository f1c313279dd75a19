#include "register/register_layout.h"

const ChildPlace kCellPlaces[kColumnCount] = {
    {3, 27, 22, 22, ES_CENTER | ES_UPPERCASE},  // reconciled mark
    {24, 27, 67, 22, 0},                        // date
    {90, 27, 39, 22, ES_RIGHT},                 // check number
    {128, 27, 385, 22, 0},                      // description
    {512, 27, 81, 22, ES_RIGHT},                // payment
    {592, 27, 81, 22, ES_RIGHT},                // deposit
    {672, 27, 91, 22, ES_RIGHT},                // running balance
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
