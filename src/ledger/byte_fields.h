#pragma once
// The fields of the program's files, as their bytes stand: texts in fields of fixed size,
// numbers little-endian at any offset. Every record and header of the account and options
// files reads and writes its fields through these, so that no reader runs past a field and
// no number is touched through a misaligned pointer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The length of a text that may fill its whole field: up to its first 0 byte, looking at
// no more than limit bytes.
inline std::size_t BoundedTextLength(const void* text, std::size_t limit) {
    const unsigned char* bytes = static_cast<const unsigned char*>(text);
    std::size_t length = 0;
    while (length < limit && bytes[length] != 0) ++length;
    return length;
}

// Copies the field's text (up to its first 0 byte or the end of the field, whichever
// comes first) into out, at most size - 1 characters, always terminated (when
// size > 0). Returns the length copied.
inline std::size_t ReadFieldText(const void* field, std::size_t fieldSize, char* out, std::size_t size) {
    if (size == 0) return 0;
    std::size_t length = BoundedTextLength(field, fieldSize);
    if (length > size - 1) length = size - 1;
    std::memcpy(out, field, length);
    out[length] = 0;
    return length;
}

// Writes text, cut to fieldSize - 1 characters, and its terminator; the bytes behind the
// terminator keep what a longer earlier text left there, as the files have always held them.
inline void WriteFieldText(void* field, std::size_t fieldSize, const char* text) {
    if (fieldSize == 0) return;
    const std::size_t length = BoundedTextLength(text, fieldSize - 1);
    std::memcpy(field, text, length);
    static_cast<unsigned char*>(field)[length] = 0;
}

inline std::uint16_t ReadU16LE(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

inline void WriteU16LE(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// Signed 32-bit, two's complement (the conversions are exact since C++20).
inline std::int32_t ReadI32LE(const unsigned char* at) {
    std::uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte) value |= static_cast<std::uint32_t>(at[byte]) << (8 * byte);
    return static_cast<std::int32_t>(value);
}

inline void WriteI32LE(unsigned char* at, std::int32_t value) {
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) at[byte] = static_cast<unsigned char>(bits >> (8 * byte));
}

// An 8-byte IEEE 754 double. On a little-endian host (every one this program runs on) the
// bytes are copied as they are, which compiles to a plain load or store.
inline double ReadDoubleLE(const unsigned char* at) {
    std::uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, at, sizeof bits);
    } else {
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | at[i];
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void WriteDoubleLE(unsigned char* at, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &bits, sizeof bits);
    } else {
        for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

static_assert(sizeof(double) == 8, "the files hold amounts as 8-byte IEEE 754 doubles");
