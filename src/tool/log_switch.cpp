// The tool never writes the developers' trace: the ledger's log lines stay off.
#include "common/log.h"

bool loggingEnabled = false;
