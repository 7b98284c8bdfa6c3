#include "csv.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"

namespace csv {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool needsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

std::string utf8(std::string_view cp1252) {
    std::string out;
    for (char c : cp1252) appendUtf8(out, platform::cp1252::toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmedField(const char* field, size_t size) {
    std::string text(field, strnlen(field, size));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string isoDate(PackedDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", dateYear(date), dateMonth(date), dateDay(date));
    return text;
}

std::string priceText(Price price) {
    if (price == 0) return "";
    const long long magnitude = std::llabs((long long)price);
    char text[24];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", price < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

std::string amountText(double amount) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", std::abs(amount) < 0.005 ? 0.0 : amount);
    return text;
}

void writeRecord(std::FILE* out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) std::fputc(',', out);
        first = false;
        if (!needsQuotes(field)) {
            std::fwrite(field.data(), 1, field.size(), out);
            continue;
        }
        std::fputc('"', out);
        for (char c : field) {
            if (c == '"') std::fputc('"', out);
            std::fputc(c, out);
        }
        std::fputc('"', out);
    }
    std::fputs("\r\n", out);
}

}  // namespace csv
