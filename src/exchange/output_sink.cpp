/*
 * Collects output in buffer_ and passes it to writer_ when the next piece lacks room. Flush sets
 * used_ to 0 even after a failure, so later calls still find room and need no check of their own.
 * Waiting bytes go out only when Flush runs, so a caller has to end with Finish.
 */
#include "exchange/output_sink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void OutputSink::Flush() {
    if (used_ > 0 && !failed_ && !writer_(context_, buffer_, used_)) failed_ = true;
    used_ = 0;
}

void OutputSink::Append(const char* data, std::size_t size) {
    if (size > kBufferSize - used_) Flush();
    if (size > kBufferSize) {
        // The flush above has already sent the earlier bytes, so the order is kept.
        if (!failed_ && !writer_(context_, data, size)) failed_ = true;
        return;
    }
    std::memcpy(buffer_ + used_, data, size);
    used_ += size;
}

void OutputSink::Append(const char* text) { Append(text, std::strlen(text)); }

void OutputSink::AppendChar(char c) {
    if (used_ == kBufferSize) Flush();
    buffer_[used_++] = c;
}

void OutputSink::AppendRepeated(char c, std::size_t count) {
    while (count > 0) {
        if (used_ == kBufferSize) Flush();
        const std::size_t room = kBufferSize - used_;
        const std::size_t piece = count < room ? count : room;
        std::memset(buffer_ + used_, c, piece);
        used_ += piece;
        count -= piece;
    }
}

void OutputSink::Printf(const char* format, ...) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::size_t room = kBufferSize - used_;
        va_list arguments;
        va_start(arguments, format);
        const int written = vsnprintf(buffer_ + used_, room, format, arguments);
        va_end(arguments);
        if (written < 0) break;
        // The terminating zero needs a byte too: with 10 bytes of room, 9 characters fit and 10 do
        // not.
        if (static_cast<std::size_t>(written) < room) {
            used_ += static_cast<std::size_t>(written);
            return;
        }
        Flush();
    }
    failed_ = true;
}

bool OutputSink::Finish() {
    Flush();
    return !failed_;
}
