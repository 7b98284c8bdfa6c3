/*
 * Turns values of the quote database into CSV field texts and writes them as records. The
 * formatters return bare text and know nothing of quoting; writeRecord alone adds quotes, so
 * callers pass their fields unquoted. Nothing is kept between calls, and write errors stay in the
 * stream for the caller to check.
 */
#include "csv.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"

namespace csv {

namespace {

bool needsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

std::string utf8(std::string_view cp1252) { return platform::cp1252::toUtf8(cp1252); }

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
    // The sign is printed apart from the digits, because -5 / 100 is 0 and would lose it: -5 gives
    // "-0.05".
    const long long magnitude = std::llabs((long long)price);
    char text[24];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", price < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

std::string amountText(double amount) {
    char text[40];
    // Amounts that round to zero become 0.0, so that -0.001 does not print as "-0.00".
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
