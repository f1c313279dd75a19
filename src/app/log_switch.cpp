// The diagnostic log's one switch, fixed when the program is built (BRASSLEAF_LOGGING).
#include "app/log.h"

bool loggingEnabled = BRASSLEAF_LOGGING_ON;
