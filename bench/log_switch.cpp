// The benchmarks run with the diagnostic log off, as the program normally does.
#include "common/log.h"

bool loggingEnabled = false;
