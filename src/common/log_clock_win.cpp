// The log's clock on Windows: the multimedia timer, milliseconds since the system started.
#include <windows.h>
#include <mmsystem.h>

#include "common/log.h"

int TenthsSinceSystemStart() { return static_cast<int>(timeGetTime()) / 100; }
