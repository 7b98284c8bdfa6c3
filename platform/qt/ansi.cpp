/*
 * Maps one byte to one UTF-16 unit and back through the cp1252 table, so lengths match in both
 * directions; units without a byte become '?' in toAnsiChar.
 */
#include "ansi.h"

#include "platform/cp1252.h"

namespace platform::qt {

QString fromAnsi(std::string_view bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    for (unsigned char b : bytes) out.append(QChar(platform::cp1252::toUnicode(b)));
    return out;
}

char toAnsiChar(QChar c) { return platform::cp1252::fromUnicode(c.unicode()).value_or('?'); }

std::string toAnsi(const QString& text) {
    std::string out;
    out.reserve(text.size());
    for (QChar c : text) out.push_back(toAnsiChar(c));
    return out;
}

}  // namespace platform::qt
