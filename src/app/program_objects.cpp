// The program-wide objects, defined here in the order in which they must be constructed
// (one translation unit constructs in definition order).
#include "app/app_state.h"
#include "app/date_errors.h"
#include "app/date_format.h"
#include "app/fonts.h"
#include "app/options.h"
#include "app/program_objects.h"
#include "ledger/balances.h"
#include "register/register_grid.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

OPTIONS_INIT optionsInit;
RegisterGrid registerGrid(kFirstCellId);
GridCommand gridCommand;
DataFile dataFile;
DateConverter dateConverter;
FontSet fontSet;
TransactionList transactionList;
ACCOUNTDATA accountData;
AppState appState;

int ProgramDateFormat() { return dateConverter.dateFormat; }
void SetProgramDateFormat(int format) { dateConverter.SetDateFormat(format); }

int RecalculateBalances() {
    BalanceTotals totals{};
    const int result = RecalculateBalances(transactionList, appState.viewMode, totals);
    appState.openingBalance = totals.openingBalance;
    appState.endingBalance = totals.endingBalance;
    appState.transactionCount = totals.transactionCount;
    return result;
}
