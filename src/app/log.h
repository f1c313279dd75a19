#pragma once
// The developers' trace: one time-stamped line per event, appended to "log.txt" in the
// working folder. Off unless the program was built with the log switched on.

// Defined once per program (src/app/log_switch.cpp); no operation of the program changes it.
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
