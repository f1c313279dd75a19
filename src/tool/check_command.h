#pragma once
#include "tool/account_input.h"
#include "exchange/output_sink.h"

// Exit statuses of check; the tool's other failures use the ones after them.
enum CheckStatus : int {
    CheckSound = 0,          // the file keeps every rule of the format
    CheckFindings = 1,       // the file opens, but something in it breaks a rule
    CheckNotAccountFile = 2, // the program would refuse to open it
};

// The report on a loaded account file (loadResult from LoadAccountFile, which was not
// AccountNotReadable): its type, size, record count and trailing bytes, then every
// header field and every record that breaks a rule, one line each, and the verdict.
// Returns a CheckStatus.
int CheckAccount(const char* path, const LoadedAccount& account, int loadResult, OutputSink& out);
