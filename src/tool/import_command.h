#pragma once
#include <cstdio>

#include "tool/tool_args.h"

// brassleaf-tool import: reads a bank file (OFX, QFX, QIF, CSV) and makes a new account
// file of its entries, in the program's byte layout, never over an existing file. The
// report (what was added, what could not be read and why) goes to out, messages to err.
// Returns the exit status.
int RunImport(const ToolOptions& options, std::FILE* out, std::FILE* err);
