#pragma once
#include <cstddef>
#include <cstdint>

// Texts in account files are single-byte characters of the Windows ANSI code page
// (Windows-1252 on the systems the program is made for). Every export writes UTF-8.

// Room for the UTF-8 form of any text field of a record or header: at most 89 characters
// of three bytes each, and a 0 byte.
constexpr std::size_t kUtf8TextSize = 89 * 3 + 1;

// The UTF-8 form of the first length bytes of text (up to a 0 byte, if one comes first).
// The five bytes Windows-1252 leaves undefined become the control characters of the same
// value, as Windows converts them. Characters that would not fit out are left out
// whole; out is always terminated (when size > 0). Returns the bytes written.
std::size_t AnsiToUtf8(const char* text, std::size_t length, char* out, std::size_t size);

// The Windows-1252 byte of a Unicode code point, or false when 1252 has no such
// character (the five bytes it leaves undefined are none either).
bool CodePointToAnsi(std::uint32_t code, unsigned char& byte);

// The Windows-1252 form of a UTF-8 text (a name typed on a terminal): a character 1252
// cannot hold becomes '?', counted in replaced, control characters become blanks. out
// is always terminated (when size > 0). Returns the bytes written.
std::size_t Utf8ToAnsi(const char* utf8, char* out, std::size_t size, std::uint64_t& replaced);
