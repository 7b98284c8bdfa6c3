// Shared pieces of the platform core: DOS path parsing and host resolution, text conversion,
// the profile (ini) document and the fault check. Not part of any public interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/faults.h"

namespace platform::core {

// ---- text -------------------------------------------------------------------------------
std::string ansiToUtf8(std::string_view ansi);
std::optional<std::string> utf8ToAnsi(std::string_view utf8);   // nullopt when not representable
char upperAscii(char c);
std::string upperAscii(std::string_view s);
bool equalNoCase(std::string_view a, std::string_view b);

// ---- DOS names and paths ------------------------------------------------------------------
// A valid 8.3 component (no wildcards unless `wild`), "." and ".." excluded.
bool validName(std::string_view name, bool wild = false);

// FCB-style DOS wildcard match of a file name against a pattern ("*.*", "A?C.TXT", "*.").
bool wildcardMatch(std::string_view pattern, std::string_view name);
std::string fcbForm(std::string_view nameOrPattern);   // 11 characters, "*" expanded to "?"

struct DosPath {
    int drive = 0;                       // 0 = A
    std::vector<std::string> parts;      // components as typed, "." and ".." already applied
};

// Parses a DOS path against the current drive and directory. Fails on an empty path, an
// embedded NUL, an unmapped drive or a component that is not a valid 8.3 name. With
// `wildLast` the last component may hold "*" and "?".
std::optional<DosPath> parsePath(std::string_view path, bool wildLast = false);

std::string canonicalText(const DosPath& path);   // "C:\KQ_DATEN\X.QXD"

struct HostTarget {
    std::string host;       // host path of the file (as found, or as it would be created)
    bool exists = false;
    bool isDirectory = false;
};

// Resolves every component case-insensitively on the host. All parent directories must exist;
// the last component may be missing (then the host path carries the name as typed). nullopt
// when the path leaves its drive's directory (also through a symbolic link) or a parent is
// missing.
std::optional<HostTarget> resolve(const DosPath& path);

// Host root of a drive (0 = A), "" when unmapped.
std::string driveRoot(int drive);
int currentDrive();

// ---- host directory listing ---------------------------------------------------------------
struct HostEntry {
    std::string hostName;   // UTF-8 as on disk
    std::string ansiName;   // the same in Windows-1252
};
std::vector<HostEntry> listDirectory(const std::string& hostDirectory);

// ---- faults -----------------------------------------------------------------------------
// True (and one fault used up) when an injected fault matches this operation on this path.
bool takeFault(faults::Operation operation, const std::string& canonicalPath);

// ---- profile documents ------------------------------------------------------------------
// An ini file as lines of bytes; lookups are case-insensitive; writing keeps every other line.
class IniDocument {
public:
    void parse(std::string_view bytes);
    std::string serialise() const;   // CRLF line ends

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;
    bool hasSection(std::string_view section) const;

    void set(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

private:
    struct Line {
        std::string text;
        enum Kind { other, section, entry } kind = other;
        std::string name;    // section name or key, trimmed
        std::string value;   // entry value, trimmed
    };
    std::vector<Line> lines_;
    // index of the section header line, or -1
    int findSection(std::string_view section) const;
    int sectionEnd(int header) const;   // one past the section's last line
};

std::optional<std::string> readHostFile(const std::string& path);
bool writeHostFile(const std::string& path, const std::string& bytes);

}  // namespace platform::core

namespace platform::core {
// Current directory of a drive as components (no drive, no leading "\").
const std::vector<std::string>& currentDirectory(int drive);
void setCurrentDirectory(int drive, std::vector<std::string> parts);
bool setCurrentDrive(int drive);   // false when unmapped
int highestDrive();                // highest mapped drive number (0 = A), -1 when none

// The DOS read-only attribute of a host file: no write permission for its owner (by the
// mode bits, so that it holds for every user, root included).
bool readOnly(const std::string& hostPath);
}  // namespace platform::core
