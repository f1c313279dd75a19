/*
 * Reads and sets the date format directly in the shared dateConverter.
 */
#include "app/date_format.h"

#include "ledger/program_ledger.h"

int ProgramDateFormat() { return dateConverter.dateFormat; }
void SetProgramDateFormat(int format) { dateConverter.SetDateFormat(format); }
