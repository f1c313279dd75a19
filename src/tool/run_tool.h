#pragma once
#include <cstdio>

// Exit statuses of the tool. check's own three come first (sound, findings, not an
// account file); list and export use 0, 2 and the last two the same way, and export
// gives 1 when an entry cannot be exported truthfully. import gives 1 when some of the
// bank file could not be read (the account is made of the rest) or the file cannot be
// taken as a whole (several accounts and none named, columns not told, no entries), 2
// for a file that is no bank file it reads, and 4 for a new account file that exists.
enum ToolStatus : int {
    ToolOk = 0,
    ToolFindings = 1,
    ToolNotAccountFile = 2,
    ToolFileError = 3,   // a missing or unreadable file, or an output that cannot be written
    ToolUsage = 4,       // an unknown command or option, a missing argument
};

// The whole tool: reads the arguments, does what they ask and returns the exit status.
// Reports go to out, messages to err, each one line that begins with "brassleaf-tool: ".
int RunTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
