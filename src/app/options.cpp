#include "app/options.h"

#include <cstdlib>
#include <cstdio>

#include "app/date_format.h"

OPTIONS_INIT::~OPTIONS_INIT() { free(path); }

void OPTIONS_INIT::LoadOptions(const char* optionsPath) {
    if (!path) path = static_cast<char*>(calloc(772, 1));
    if (path) snprintf(path, 772, "%s", optionsPath);
    // The options file itself is read and written by the file classes of the options
    // holder; until they read one, the program runs on the first-start values.
    options = DefaultOptions(0);
    SetProgramDateFormat(options.DateFormat);
}

void OPTIONS_INIT::SaveOptions() { options.DateFormat = ProgramDateFormat(); }

void OPTIONS_INIT::SetShowState(int value) {
    if (value == 2) options.CmdShow = 3;
    else if (value == 0) options.CmdShow = 1;
}
