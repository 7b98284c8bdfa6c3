// Conversion between the program's Windows-1252 ("ANSI") bytes and Qt's Unicode strings.
// Every byte has a code point and back, so a text survives the round trip unchanged (the five
// bytes that Windows-1252 leaves undefined map to the C1 control characters of the same value).
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace platform::qt {

QString fromAnsi(std::string_view bytes);
inline QString fromAnsi(const char* bytes) { return bytes ? fromAnsi(std::string_view(bytes)) : QString(); }
std::string toAnsi(const QString& text);  // characters outside Windows-1252 become '?'
char toAnsiChar(QChar c);                 // '?' when it has no byte

}  // namespace platform::qt
