#include "exchange/ansi_text.h"

#include <cstdint>
#include <cstring>

#include "exchange/bank_reading.h"

namespace {

// The characters of the bytes 0x80 to 0x9F; 0xA0 to 0xFF are the same code points.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint16_t CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

// The UTF-8 bytes of a code point below 0x10000; returns their count.
std::size_t Encode(std::uint16_t code, char (&bytes)[3]) {
    if (code < 0x80) {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    bytes[0] = static_cast<char>(0xE0 | (code >> 12));
    bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

}  // namespace

std::size_t AnsiToUtf8(const char* text, std::size_t length, char* out, std::size_t size) {
    if (size == 0) return 0;
    std::size_t used = 0;
    std::size_t i = 0;
    // Plain ASCII, most of every text, is the same in UTF-8.
    for (; i < length && i + 1 < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c >= 0x80) break;
        out[used++] = text[i];
    }
    for (; i < length && text[i] != 0; ++i) {
        char bytes[3];
        const std::size_t count = Encode(CodePoint(static_cast<unsigned char>(text[i])), bytes);
        if (used + count >= size) break;
        for (std::size_t b = 0; b < count; ++b) out[used++] = bytes[b];
    }
    out[used] = 0;
    return used;
}

bool CodePointToAnsi(std::uint32_t code, unsigned char& byte) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<unsigned char>(code);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i) {
        // The undefined bytes stand for their own C1 control only in this table's
        // conversion to UTF-8; a C1 control from a file is no character of the account.
        if (kHighControls[i] == code && code >= 0x100) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::size_t Utf8ToAnsi(const char* utf8, char* out, std::size_t size, std::uint64_t& replaced) {
    if (size == 0) return 0;
    return DecodeText(utf8, std::strlen(utf8), EncodingUtf8, false, out, 0, size, replaced);
}
