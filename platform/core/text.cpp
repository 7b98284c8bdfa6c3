// Windows-1252 <-> UTF-8 for host file names, and the ASCII case rules of DOS names.
#include <cstdint>

#include "internal.h"
#include "platform/cp1252.h"

namespace platform::cp1252 {
namespace {

// Code points of 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t highTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Bytes outside 0x80..0x9F are their own code point, so only that range goes through the table:
// 0x80 gives 0x20AC, 0xE4 stays 0xE4.
char16_t toUnicode(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? highTable[byte - 0x80] : char16_t(byte); }

// Inverse of toUnicode by linear search. A C1 value is found only where the table keeps it as
// itself: 0x81 gives byte 0x81, but 0x80 gives nullopt, since that slot holds 0x20AC.
std::optional<char> fromUnicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (int i = 0; i < 32; ++i)
        if (highTable[i] == cp) return char(0x80 + i);
    return std::nullopt;
}

}  // namespace platform::cp1252

namespace platform::core {

namespace {

// Writes at most three bytes, enough for the char16_t values toUnicode returns. 0x20AC becomes E2
// 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and pass
    // the ASCII test below.
    for (unsigned char c : ansi) {
        if (c < 0x80) out += char(c);
        else appendUtf8(out, platform::cp1252::toUnicode(c));
    }
    return out;
}

// All or nothing: one bad sequence or unmappable character discards the whole result. Empty input
// gives an empty string, not nullopt.
std::optional<std::string> utf8ToAnsi(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = utf8[i];
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else return std::nullopt;
        // Must come before the loop, which reads up to utf8[i + len - 1].
        if (i + len > utf8.size()) return std::nullopt;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = utf8[i + k];
            if ((d & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Only the shortest form is UTF-8: "\xC0\xAE" is no dot, and such a name no DOS name.
        constexpr uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by sequence length; C0 AE decodes to 0x2E with len 2, below 0x80, and is
        // refused.
        if (cp < shortest[len]) return std::nullopt;
        // Surrogates and values above 0x10FFFF need no test of their own, as the code page has no
        // byte for them.
        auto a = platform::cp1252::fromUnicode(cp);
        if (!a) return std::nullopt;
        out += *a;
        i += len;
    }
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // Also keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

}  // namespace platform::core

namespace platform::cp1252 {

std::string toUtf8(std::string_view text) { return platform::core::ansiToUtf8(text); }

std::optional<std::string> fromUtf8(std::string_view utf8) { return platform::core::utf8ToAnsi(utf8); }

}  // namespace platform::cp1252
