// Profile files with Windows semantics. Private profiles are DOS files (Windows-1252 bytes,
// CRLF line ends) reached through the drive map; win.ini is the platform's own host file.
#include <cstring>
#include <filesystem>

#include "internal.h"
#include "platform/config.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace {

namespace core = platform::core;

std::optional<std::string> readDosFile(const char* path) {
    dos::FILE* f = dos::fopen(path, "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = dos::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    bool bad = dos::ferror(f);
    dos::fclose(f);
    if (bad) return std::nullopt;
    return bytes;
}

bool writeDosFile(const char* path, const std::string& bytes) {
    dos::FILE* f = dos::fopen(path, "wb");
    if (!f) return false;
    bool ok = bytes.empty() || dos::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
    ok = dos::fclose(f) == 0 && ok;
    return ok;
}

// win.ini is made with a working printer entry the first time anything asks for it.
std::string winIni() {
    std::string path = platform::winIniPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(platform::configDirectory(), ec);
        core::writeHostFile(path, platform::defaultWinIniText);
    }
    return path;
}

int copyOut(const std::string& text, LPSTR buffer, int size) {
    int n = std::min<int>(int(text.size()), size - 1);
    std::memcpy(buffer, text.data(), size_t(n));
    buffer[n] = '\0';
    return n;
}

// A list of names, each ended by a zero byte, the whole ended by one more.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    std::string all;
    for (const auto& n : names) {
        all += n;
        all += '\0';
    }
    if (size < 2) {
        if (size == 1) buffer[0] = '\0';
        return 0;
    }
    if (int(all.size()) + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        return int(all.size());
    }
    // Cut: fill the room and end with two zero bytes, as Windows answers with size - 2.
    std::memcpy(buffer, all.data(), size_t(size - 2));
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

int lookUp(const core::IniDocument& doc, LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    if (!section) return copyList(doc.sections(), buffer, size);
    if (!key) return copyList(doc.keys(section), buffer, size);
    auto value = doc.value(section, key);
    return copyOut(value ? *value : std::string(defaultText ? defaultText : ""), buffer, size);
}

BOOL change(core::IniDocument& doc, LPCSTR section, LPCSTR key, LPCSTR text) {
    if (!section) return FALSE;
    if (!key) doc.removeSection(section);
    else if (!text) doc.removeKey(section, key);
    else doc.set(section, key, text);
    return TRUE;
}

core::IniDocument parsed(const std::optional<std::string>& bytes) {
    core::IniDocument doc;
    if (bytes) doc.parse(*bytes);
    return doc;
}

UINT readNumber(const std::string& text, int defaultValue) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        if (value > 0xFFFFFF) value = 0xFFFFFF;
        digits = true;
    }
    if (!digits) return 0;
    return UINT(negative ? -value : value);
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size, LPCSTR file) {
    auto doc = parsed(file ? readDosFile(file) : std::nullopt);
    return lookUp(doc, section, key, defaultText, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    if (!section || !key) return UINT(defaultValue);
    auto doc = parsed(file ? readDosFile(file) : std::nullopt);
    auto value = doc.value(section, key);
    // A missing key and an empty value both give the default.
    if (!value || value->empty()) return UINT(defaultValue);
    return readNumber(*value, defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    if (!file) return FALSE;
    auto bytes = readDosFile(file);
    if (!bytes && !dos::access(file, 0)) return FALSE;  // there but unreadable: do not overwrite
    auto doc = parsed(bytes);
    if (!change(doc, section, key, text)) return FALSE;
    if (!bytes && (!key || !text)) return TRUE;  // nothing to delete in a missing file
    return writeDosFile(file, doc.serialise()) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size) {
    auto doc = parsed(core::readHostFile(winIni()));
    return lookUp(doc, section, key, defaultText, buffer, size);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text) {
    std::string path = winIni();
    auto doc = parsed(core::readHostFile(path));
    if (!change(doc, section, key, text)) return FALSE;
    return core::writeHostFile(path, doc.serialise()) ? TRUE : FALSE;
}
