/*
 * Folds, compares, reads and copies text by fixed byte rules that do not depend on the locale.
 * Both comparisons see each byte through the same folding, so they agree on order. The number
 * readers report no error: they stop at the first character that does not fit.
 */
#include "text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Unsigned, because a signed char would put bytes above 127 before the letters.
unsigned char folded(char c) { return static_cast<unsigned char>(upperAscii(c)); }

}  // namespace

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = upperAscii(c);
    return upper;
}

int nameOrderN(const char* a, const char* b, int length) {
    for (int i = 0; i < length; ++i) {
        unsigned char ca = folded(a[i]);
        unsigned char cb = folded(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        // Equal and zero means both texts have ended, so neither is read past its end.
        if (ca == 0) return 0;
    }
    return 0;
}

int nameOrder(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = folded(*a);
        unsigned char cb = folded(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int32_t readNumber(const char* text) {
    while (*text == ' ') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Capped after each digit, value * 10 + 9 always fits in 64 bits. The lowest result is
        // therefore -INT32_MAX.
        if (value > INT32_MAX) value = INT32_MAX;  // saturate rather than wrap on absurd input
    }
    return static_cast<int32_t>(negative ? -value : value);
}

double readDecimal(const char* text) {
    while (*text == ' ') ++text;
    const char* start = text;
    if (*text == '-' || *text == '+') ++text;
    const char* digits = text;
    while (*text >= '0' && *text <= '9') ++text;
    if (*text == '.')
        for (++text; *text >= '0' && *text <= '9'; ++text) {
        }
    // Catches a lone sign or point; ".5" passes.
    if (text == digits || (text == digits + 1 && *digits == '.')) return 0;
    // from_chars rounds correctly and ignores the locale; it takes no plus sign.
    double value = 0;
    std::from_chars(*start == '+' ? start + 1 : start, text, value, std::chars_format::fixed);
    return value;
}

bool copyText(char* to, size_t size, std::string_view from) {
    if (size == 0) return from.empty();
    // Keeps one byte for the zero: size 5 takes four characters of "ABCDE" and returns false.
    const size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
    return n == from.size();
}
