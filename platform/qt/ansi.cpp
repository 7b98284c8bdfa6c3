#include "ansi.h"

namespace platform::qt {
namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString fromAnsi(std::string_view bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    for (unsigned char b : bytes) out.append(QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b)));
    return out;
}

char toAnsiChar(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    for (int i = 0; i < 32; ++i)
        if (high[i] == u) return char(0x80 + i);
    return '?';
}

std::string toAnsi(const QString& text) {
    std::string out;
    out.reserve(text.size());
    for (QChar c : text) out.push_back(toAnsiChar(c));
    return out;
}

}  // namespace platform::qt
