// The program's text rules, shared by every library including the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ASCII upper case: a to z become A to Z, every other byte (umlauts too) stays.
char upperAscii(char c);
std::string upperAscii(std::string_view text);

// The one text comparison of the program, for every sort and search of names, keys, file
// names and configuration texts: unsigned bytes, a to z counting as their capitals (umlauts
// are not folded); the first difference or the end of the first text decides.
// Negative, zero or positive like strcmp.
int nameOrder(const char* a, const char* b);

// The same over at most `length` characters (for fixed-width keys such as name + market code).
int nameOrderN(const char* a, const char* b, int length);

// Reads a number from text: leading blanks skipped, an optional sign, then the decimal digits
// up to the first other character. A text without digits reads as 0.
int32_t readNumber(const char* text);

// Reads a decimal number with a point: leading blanks skipped, an optional sign, the digits,
// then optionally a point and more digits; the first other character ends it ("1,5" reads as
// 1). A text without digits reads as 0.
double readDecimal(const char* text);

// Copies `from` into the buffer of `size` bytes, cut to `size - 1` characters and ended by a
// zero byte. Returns false when the text had to be cut.
bool copyText(char* to, size_t size, std::string_view from);

template <size_t N>
bool copyText(char (&to)[N], std::string_view from) {
    return copyText(to, N, from);
}
