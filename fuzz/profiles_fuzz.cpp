// Private profile files on any bytes, and one key written into them. The input is the file,
// then (each after a zero byte) the section, key and value to write.
//
// Properties: reading never runs past the buffer; a written key reads back as written; every
// other key of the file keeps its value; the listing of sections and keys stays terminated.
#include <algorithm>
#include <map>
#include <vector>

#include "fuzz_support.h"
#include "win/kernel.h"

namespace {

using namespace kqfuzz;

constexpr const char* path = "\\kq_syst\\kq_card.ini";

std::vector<std::string> list(const char* section) {
    std::vector<char> buffer(1 << 16, '\x7F');
    int n = GetPrivateProfileString(section, nullptr, "", buffer.data(), int(buffer.size()), path);
    KQ_FUZZ_CHECK(n >= 0 && size_t(n) < buffer.size());
    std::vector<std::string> names;
    for (size_t at = 0; at < size_t(n) && buffer[at];) {
        names.emplace_back(buffer.data() + at);
        at += names.back().size() + 1;
    }
    return names;
}

std::string value(const std::string& section, const std::string& key) {
    std::vector<char> buffer(1 << 16);
    int n = GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", buffer.data(), int(buffer.size()), path);
    KQ_FUZZ_CHECK(n >= 0 && size_t(n) < buffer.size() && buffer[size_t(n)] == '\0');
    return std::string(buffer.data(), size_t(n));
}

std::string folded(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

using Contents = std::map<std::pair<std::string, std::string>, std::string>;

Contents contents() {
    Contents all;
    for (const std::string& section : list(nullptr))
        for (const std::string& key : list(section.c_str()))
            all.emplace(std::pair(folded(section), folded(key)), value(section, key));
    return all;
}

// A name or value that a profile line can hold unchanged.
bool storable(const std::string& text, bool name) {
    if (name && text.empty()) return false;
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t'))
        return false;
    for (char c : text)
        if (c == '\0' || c == '\r' || c == '\n' || c == '\x1A' ||
            (name && (c == '=' || c == '[' || c == ']' || c == ';')))
            return false;
    return true;
}

std::vector<std::string> split(std::string_view bytes) {
    std::vector<std::string> parts;
    for (int i = 0; i < 3; ++i) {
        size_t zero = bytes.find('\0');
        parts.emplace_back(bytes.substr(0, zero));
        bytes = zero == std::string_view::npos ? std::string_view() : bytes.substr(zero + 1);
    }
    parts.emplace_back(bytes);
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = split(bytesOf(data, size));
    removeDriveContents();
    putHostFile("kq_syst/kq_card.ini", parts[0]);
    Contents before = contents();
    std::string section = parts[1], key = parts[2], text = parts[3];
    if (!storable(section, true) || !storable(key, true) || !storable(text, false)) return 0;
    KQ_FUZZ_CHECK(WritePrivateProfileString(section.c_str(), key.c_str(), text.c_str(), path));
    KQ_FUZZ_CHECK(value(section, key) == text);
    Contents after = contents();
    before.erase({folded(section), folded(key)});
    after.erase({folded(section), folded(key)});
    KQ_FUZZ_CHECK(before == after);
    return 0;
}
