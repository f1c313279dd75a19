#pragma once
#include <cstdio>

// Exit statuses of the tool. check's own three come first (sound, findings, not an
// account file); list and export use 0, 2 and the last two the same way, and export
// gives 1 when an entry cannot be exported truthfully.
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
