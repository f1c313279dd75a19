#pragma once
// The developers' trace: one time-stamped line per event, appended to "log.txt" in the
// working folder. Off unless the program was built with the log switched on.

// Defined once per program (src/app/log_switch.cpp for Brassleaf.exe); nothing changes it at run time.
extern bool loggingEnabled;

// Appends "tttt:\t" + the formatted message + a line end, where tttt is tenths of a
// second since the system started. A line that cannot be written is simply lost.
void LogMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The time prefix of a line for a given count of tenths ("%0.4i:\t"); exposed for tests.
void FormatLogPrefix(int tenths, char* out, unsigned size);

// Tenths of a second since the system started; one definition per platform
// (log_clock_win.cpp, log_clock_posix.cpp), so that the log itself stays portable.
int TenthsSinceSystemStart();
