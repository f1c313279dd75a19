#pragma once
#include "storage/format/options_record.h"

// The options holder: the options record kept in memory while the program runs.
class OPTIONS_INIT {
public:
    OPTIONS_INIT() = default;
    ~OPTIONS_INIT();
    OPTIONS_INIT(const OPTIONS_INIT&) = delete;
    OPTIONS_INIT& operator=(const OPTIONS_INIT&) = delete;

    void LoadOptions(const char* path);
    void SaveOptions();
    // Size type of a size change (0 restored, 2 maximized) into the running show state.
    void SetShowState(int value);

    OptionsRecord options;  // all zero until LoadOptions
    char* path = nullptr;   // the holder's own 772-byte copy of the options path
};

extern OPTIONS_INIT optionsInit;
