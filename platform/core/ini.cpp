// Profile documents: the line model behind GetPrivateProfileString and the settings file.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "internal.h"

namespace platform::core {

namespace {

// Holds an ini document as a list of lines, each with its text and, for headers and entries, the
// parsed name and value. Parsing fills the list, lookups read the parsed fields, edits change
// both, and serialising writes only the texts, so untouched lines such as comments keep their
// wording. A section has no object of its own: it runs from its header to the next header or the
// end of the list.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

void IniDocument::parse(std::string_view bytes) {
    lines_.clear();
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string_view raw = bytes.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
        // The text is kept without its line end, because serialise adds CRLF to each line and
        // would otherwise double the carriage return.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A Ctrl-Z left by an old editor ends the file.
        if (size_t z = raw.find('\x1A'); z != std::string_view::npos) {
            raw = raw.substr(0, z);
            pos = bytes.size();
            // A Ctrl-Z at the start of a line adds no empty line; text before it on the same line
            // is still parsed.
            if (raw.empty()) break;
        }
        Line line;
        line.text = std::string(raw);
        std::string t = trim(raw);
        if (!t.empty() && t[0] == '[') {
            // A "[" line without "]" stays an ordinary line, so the entries below it belong to the
            // section before.
            size_t close = t.find(']');
            if (close != std::string::npos) {
                line.kind = Line::section;
                // For "[ Main ]" close is 7, and the six characters after the bracket trim to
                // "Main".
                line.name = trim(std::string_view(t).substr(1, close - 1));
            }
        } else if (!t.empty() && t[0] != ';') {
            // Only the first "=" splits, so "Path = a=b" gives the name "Path" and the value
            // "a=b".
            size_t eq = t.find('=');
            if (eq != std::string::npos) {
                line.kind = Line::entry;
                line.name = trim(std::string_view(t).substr(0, eq));
                line.value = trim(std::string_view(t).substr(eq + 1));
                if (line.name.empty()) line.kind = Line::other;
            }
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniDocument::serialise() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

// Of several sections with the same name the first one counts, for lookups and for edits.
int IniDocument::findSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::section && equalNoCase(lines_[i].name, section)) return int(i);
    return -1;
}

// For the last section this is the size of the list, which is still a valid place to insert.
int IniDocument::sectionEnd(int header) const {
    size_t i = size_t(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::section) ++i;
    return int(i);
}

bool IniDocument::hasSection(std::string_view section) const { return findSection(section) >= 0; }

// A key with nothing after "=" yields an empty string, while a missing key or section yields
// nullopt. The first of duplicate keys wins.
std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    int h = findSection(section);
    if (h < 0) return std::nullopt;
    for (int i = h + 1, e = sectionEnd(h); i < e; ++i)
        if (lines_[i].kind == Line::entry && equalNoCase(lines_[i].name, key)) return lines_[i].value;
    return std::nullopt;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    int h = findSection(section);
    if (h < 0) return out;
    for (int i = h + 1, e = sectionEnd(h); i < e; ++i)
        if (lines_[i].kind == Line::entry) out.push_back(lines_[i].name);
    return out;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const Line& line : lines_)
        if (line.kind == Line::section) out.push_back(line.name);
    return out;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    int h = findSection(section);
    if (h < 0) {
        // A new section goes to the end, after one blank line as Windows leaves it.
        if (!lines_.empty() && !trim(lines_.back().text).empty()) lines_.push_back(Line{});
        Line header;
        header.kind = Line::section;
        header.name = std::string(section);
        header.text = "[" + header.name + "]";
        lines_.push_back(header);
        h = int(lines_.size()) - 1;
    }
    int e = sectionEnd(h);
    for (int i = h + 1; i < e; ++i) {
        Line& line = lines_[i];
        if (line.kind == Line::entry && equalNoCase(line.name, key)) {
            line.value = std::string(value);
            // The text must follow the value, since serialise writes nothing else. The key keeps
            // the spelling it has in the document, but spaces around "=" go.
            line.text = line.name + "=" + line.value;
            return;
        }
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    int at = e;
    while (at > h + 1 && trim(lines_[at - 1].text).empty()) --at;
    // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, the search goes
    // back from 3 to 2 and the new entry pushes the blank down. In an empty section it lands right
    // below the header.
    Line entry;
    entry.kind = Line::entry;
    entry.name = std::string(key);
    entry.value = std::string(value);
    entry.text = entry.name + "=" + entry.value;
    lines_.insert(lines_.begin() + at, entry);
}

void IniDocument::removeKey(std::string_view section, std::string_view key) {
    int h = findSection(section);
    if (h < 0) return;
    for (int i = h + 1, e = sectionEnd(h); i < e; ++i)
        if (lines_[i].kind == Line::entry && equalNoCase(lines_[i].name, key)) {
            lines_.erase(lines_.begin() + i);
            // Erasing shifts the later lines, so the loop's end no longer holds; a second entry
            // with the same key stays.
            return;
        }
}

void IniDocument::removeSection(std::string_view section) {
    int h = findSection(section);
    if (h < 0) return;
    // Takes the comments and blank lines up to the next header along with the section.
    lines_.erase(lines_.begin() + h, lines_.begin() + sectionEnd(h));
}

std::optional<std::string> readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeHostFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can fail too, so its result counts; it stands first so
    // that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace platform::core
