// The diagnostic log's one switch, fixed when the program is built (BRASSLEAF_LOGGING).
#include "common/log.h"

bool loggingEnabled = BRASSLEAF_LOGGING_ON;
