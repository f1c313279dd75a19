#include "app/log.h"

#include <cstdarg>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#else
#include <ctime>
#endif

namespace {

// Milliseconds since the system started, read as a signed 32-bit number, in tenths.
int TenthsSinceSystemStart() {
#ifdef _WIN32
    return static_cast<int>(timeGetTime()) / 100;
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<int>(static_cast<unsigned>(ms)) / 100;
#endif
}

}  // namespace

void FormatLogPrefix(int tenths, char* out, unsigned size) {
    // "%.4i" prints what "%0.4i" does (at least four digits, a minus sign kept) without
    // the compiler warning about a 0 flag next to a precision.
    snprintf(out, size, "%.4i:\t", tenths);
}

void LogMessage(const char* format, ...) {
    if (!loggingEnabled) return;
    char prefix[32];
    FormatLogPrefix(TenthsSinceSystemStart(), prefix, sizeof prefix);
    // Opened and closed for each line, so that every written line is complete on disk
    // even when the program ends abruptly afterwards.
    FILE* file = fopen("log.txt", "a+");
    if (!file) return;
    fputs(prefix, file);
    va_list args;
    va_start(args, format);
    vfprintf(file, format, args);
    va_end(args);
    fputc('\n', file);
    fclose(file);
}
