#pragma once
// The date format in use (0 MM/DD/YY, 1 DD/MM/YY, 2 YY/MM/DD, 3 YY/DD/MM), held by the
// program's date converter.
int ProgramDateFormat();
void SetProgramDateFormat(int format);
