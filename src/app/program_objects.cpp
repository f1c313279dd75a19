// The program-wide objects, defined here in the order in which they must be constructed
// (one translation unit constructs in definition order).
#include "app/app_state.h"
#include "app/date_errors.h"
#include "app/date_format.h"
#include "app/fonts.h"
#include "app/options.h"
#include "register/register_grid.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"

OPTIONS_INIT optionsInit;
RegisterGrid registerGrid(kFirstCellId);
GridCommand gridCommand;
DataFile dataFile;
DateConverter dateConverter;
FontSet fontSet;
ACCOUNTDATA accountData;
AppState appState;

namespace {
int dateFormat = 0;
}

int ProgramDateFormat() { return dateFormat; }
void SetProgramDateFormat(int format) { dateFormat = (format >= 0 && format <= 3) ? format : 0; }
