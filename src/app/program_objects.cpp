// The program-wide objects, defined here in the order in which they must be constructed
// (one translation unit constructs in definition order).
#include "app/options.h"
#include "common/app_state.h"
#include "common/fonts.h"
#include "ledger/program_ledger.h"
#include "register/register_grid.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

OPTIONS_INIT optionsInit;
// The register is handed the list, state and date converter defined below; it only keeps
// their addresses until the program runs.
RegisterGrid registerGrid(kFirstCellId, transactionList, appState, dateConverter);
DataFile dataFile;
DateConverter dateConverter;
FontSet fontSet;
TransactionList transactionList;
ACCOUNTDATA accountData;
AppState appState;
