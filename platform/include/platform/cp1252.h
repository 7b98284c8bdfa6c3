// The program's character set, Windows-1252, one byte per character. Every byte has a code
// point and back: the five bytes the code page leaves open keep their C1 control value, so a
// text survives any round trip unchanged. Used by the file layer (host names) and by the
// window manager (Qt's strings).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::cp1252 {

char16_t toUnicode(unsigned char byte);
std::optional<char> fromUnicode(char32_t codePoint);  // nullopt when the code page has no byte for it

// Whole texts to and from UTF-8 (as the host's file names and today's tools write them);
// nullopt for UTF-8 that is not proper or holds a character the code page has not.
std::string toUtf8(std::string_view text);
std::optional<std::string> fromUtf8(std::string_view utf8);

}  // namespace platform::cp1252
