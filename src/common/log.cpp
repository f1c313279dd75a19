#include "common/log.h"

#include <cstdarg>
#include <cstdio>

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
