// Shared pieces of the platform core: DOS path parsing and host resolution, text conversion,
// the profile (ini) document and the fault check. Not part of any public interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/faults.h"
#include "text/text.h"
#include "win/types.h"

namespace platform::core {

// ---- memory -------------------------------------------------------------------------------
// GetFreeSpace: the memory this process can still use (the host's available memory within the
// process's address-space limit), at most 10 MB less one byte: the status line's field shows
// "%2.6f MByte" in 95 pixels, which holds one digit before the point and not two.
constexpr unsigned long long largestFreeSpace = 10ull * 1024 * 1024 - 1;
DWORD freeSpaceForProgram();

// ---- text -------------------------------------------------------------------------------
std::string ansiToUtf8(std::string_view ansi);
std::optional<std::string> utf8ToAnsi(std::string_view utf8);  // nullopt when not representable
using ::upperAscii;                                            // text/text.h
bool equalNoCase(std::string_view a, std::string_view b);

// ---- DOS names and paths ------------------------------------------------------------------
// A valid 8.3 component (no wildcards unless `wild`), "." and ".." excluded.
bool validName(std::string_view name, bool wild = false);

// FCB-style DOS wildcard match of a file name against a pattern ("*.*", "A?C.TXT", "*.").
bool wildcardMatch(std::string_view pattern, std::string_view name);
std::string fcbForm(std::string_view nameOrPattern);  // 11 characters, "*" expanded to "?"

struct DosPath {
    int drive = 0;                   // 0 = A
    std::vector<std::string> parts;  // components as typed, "." and ".." already applied
};

// Parses a DOS path against the current drive and directory. Fails on an empty path, an
// embedded NUL, an unmapped drive or a component that is not a valid 8.3 name. With
// `wildLast` the last component may hold "*" and "?".
std::optional<DosPath> parsePath(std::string_view path, bool wildLast = false);

std::string canonicalText(const DosPath& path);  // "C:\KQ_DATEN\X.QXD"

// A descriptor that closes itself.
class HostFd {
public:
    HostFd() = default;
    explicit HostFd(int fd) : fd_(fd) {}
    HostFd(HostFd&& other) noexcept : fd_(other.release()) {}
    HostFd& operator=(HostFd&& other) noexcept;
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    ~HostFd();
    int get() const { return fd_; }
    int release();
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The entry a DOS path names: the directory holding it, opened component by component from
// the drive's root without following any link the kernel could be made to follow, and the
// entry's host name in it. Operations on the entry go through `parent` and `name`, so the
// check of the path and the use of the entry are one step.
struct HostNode {
    HostFd parent;
    std::string name;  // host name in `parent` (as found, or as it would be created); "." for the root
    std::string host;  // host path, for the platform's own use and messages
    bool exists = false;
    bool isDirectory = false;
    bool isLink = false;  // only when the last link was not followed
    unsigned mode = 0;    // st_mode of the entry when it exists
};

// Resolves every component case-insensitively on the host. All parent directories must exist;
// the last component may be missing (then `name` is the name as typed). Symbolic links are
// followed by the platform itself, one component at a time, and only as long as they stay
// within the drive; with `followLast` false a link as the last component is the entry itself.
// nullopt when the path leaves its drive's directory, a link dangles or a parent is missing.
std::optional<HostNode> locate(const DosPath& path, bool followLast = true);

// Host root of a drive (0 = A), "" when unmapped.
std::string driveRoot(int drive);
int currentDrive();

// The free bytes of a drive whose free space a test fixed: the fixed figure less what the
// files on the drive take; nullopt for a drive with the host's figures.
std::optional<unsigned long long> fixedFreeBytes(int drive);

// ---- host directory listing ---------------------------------------------------------------
struct HostEntry {
    std::string hostName;  // UTF-8 as on disk
    std::string ansiName;  // the same in Windows-1252
};
std::vector<HostEntry> listDirectory(const std::string& hostDirectory);
std::vector<HostEntry> listDirectory(int directoryFd);  // the descriptor stays open
HostFd openDirectory(const HostNode& node);             // the node's directory itself

// ---- file views ---------------------------------------------------------------------------
// A read-only view of a whole regular file (file_views.cpp); empty when it cannot be mapped.
struct FileView {
    const char* bytes = nullptr;
    size_t size = 0;
};
FileView mapFileView(int fd);
void unmapFileView(FileView& view);
// Copies `count` bytes at `offset` of the view; false when they lie beyond it or the file has
// become shorter under it since it was mapped.
bool copyFromView(const FileView& view, size_t offset, char* out, size_t count);

// ---- faults -----------------------------------------------------------------------------
// True (and one fault used up) when an injected fault matches this operation on this path.
bool takeFault(faults::Operation operation, const std::string& canonicalPath);

// ---- profile documents ------------------------------------------------------------------
// An ini file as lines of bytes; lookups are case-insensitive; writing keeps every other line.
class IniDocument {
public:
    void parse(std::string_view bytes);
    std::string serialise() const;  // CRLF line ends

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
        std::string name;   // section name or key, trimmed
        std::string value;  // entry value, trimmed
    };
    std::vector<Line> lines_;
    // index of the section header line, or -1
    int findSection(std::string_view section) const;
    int sectionEnd(int header) const;  // one past the section's last line
};

std::optional<std::string> readHostFile(const std::string& path);
bool writeHostFile(const std::string& path, const std::string& bytes);

}  // namespace platform::core

namespace platform::core {
// Current directory of a drive as components (no drive, no leading "\").
const std::vector<std::string>& currentDirectory(int drive);
void setCurrentDirectory(int drive, std::vector<std::string> parts);
bool setCurrentDrive(int drive);  // false when unmapped
int highestDrive();               // highest mapped drive number (0 = A), -1 when none

// The DOS read-only attribute of a host file: no write permission for its owner (by the
// mode bits, so that it holds for every user, root included).
bool readOnly(const std::string& hostPath);
inline bool readOnlyMode(unsigned mode) { return !(mode & 0200); }
}  // namespace platform::core
