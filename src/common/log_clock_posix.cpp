// The log's clock in the native build (tests, fuzzing, benchmarks): the monotonic clock,
// read as a signed 32-bit count of milliseconds like the Windows timer.
#include <ctime>

#include "common/log.h"

int TenthsSinceSystemStart() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<int>(static_cast<unsigned>(ms)) / 100;
}
