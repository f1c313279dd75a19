#pragma once
#include <windows.h>

// Turns a dialog of the table into the standard in-memory dialog template (one
// DLGTEMPLATE and one DLGITEMTEMPLATE per control) that DialogBoxIndirectParamA runs.

// Size of the block a template is written into; the largest dialog needs under 800 bytes.
constexpr SIZE_T kTemplateBlockSize = 4096;

// Builds the template of a dialog, scaled to the system's dialog base units. Returns a
// block of fixed global memory (from the program's system calls) that the caller frees
// with GlobalFree, or null when the memory cannot be had or the dialog is not in the table.
HGLOBAL BuildDialogTemplate(int dialogNumber);

// The same with given base units: a table value h becomes h x 8 / baseX, v becomes
// v x 16 / baseY (remainders dropped). 8 by 16 leaves every value as it is.
HGLOBAL BuildDialogTemplate(int dialogNumber, int baseX, int baseY);
