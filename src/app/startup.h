#pragma once
#include <windows.h>

// The whole run of the program: start-up, the message loop, and the exit code.
int RunProgram(HINSTANCE instance, int showCommand);

// Start-up steps that the tests also run on their own.
bool BringRunningCopyToFront();  // true when another copy was found
void PreparePaths();             // folders, the account file paths and the options path
int RunMessageLoop(HACCEL accelerators);
// One message as the loop handles it: the accelerators first, then translation and dispatch.
void HandleProgramMessage(MSG& message, HACCEL accelerators);
