#pragma once
#include <cstddef>

// Where finished output goes: exactly size bytes, or false. The tool writes to a file or
// to standard output; the tests collect the text in memory.
using OutputWriter = bool (*)(void* context, const char* data, std::size_t size);

// Text gathered in a fixed buffer and handed to its writer in large pieces, so that the
// register of a long account goes out in a few writes. The first failed write is kept and
// every later one skipped; Finish says whether everything arrived.
class OutputSink {
public:
    OutputSink(OutputWriter writer, void* context) : writer_(writer), context_(context) {}
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    void Append(const char* data, std::size_t size);
    void Append(const char* text);
    void AppendChar(char c);
    // The same character count times.
    void AppendRepeated(char c, std::size_t count);
    // printf-style; a piece longer than the buffer fails the output rather than be cut.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands over what is gathered; true when every byte so far has been written.
    bool Finish();
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    void Flush();

    OutputWriter writer_;
    void* context_;
    std::size_t used_ = 0;
    bool failed_ = false;
    char buffer_[kBufferSize];
};
