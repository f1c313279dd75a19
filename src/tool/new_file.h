#pragma once
#include <cstddef>

// A new file written in one safe step: the bytes go into a temporary file in the same
// folder, which is flushed to the disk and then put in place only where no file is, so
// that an existing file is never replaced and no half-written file ever has the name.
// POSIX and Windows each have a file of their own.
enum NewFileResult : int { NewFileWritten = 0, NewFileExists, NewFileFailed };

NewFileResult WriteNewFile(const char* path, const unsigned char* bytes, std::size_t size, char* error,
                           std::size_t errorSize);

// Whether the path names anything: a file, a folder, a link.
bool PathExists(const char* path);
