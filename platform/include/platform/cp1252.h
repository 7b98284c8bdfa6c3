// The program's character set, Windows-1252, one byte per character. Every byte has a code
// point and back: the five bytes the code page leaves open keep their C1 control value, so a
// text survives any round trip unchanged. Used by the file layer (host names) and by the
// window manager (Qt's strings).
#pragma once

#include <optional>

namespace platform::cp1252 {

char16_t toUnicode(unsigned char byte);
std::optional<char> fromUnicode(char32_t codePoint);  // nullopt when the code page has no byte for it

}  // namespace platform::cp1252
