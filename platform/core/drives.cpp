// The drive map and DOS path resolution onto host directories.
//
// Lookup is case-insensitive per component, because the old programs spell the same file in
// lower case in one place and capitals in another. A new file or directory is created with its
// name exactly as the program typed it. Paths are walked from the drive's root one directory
// descriptor at a time, never letting the kernel follow a link: the platform follows links
// itself and only within the drive, so nothing outside it is reached, not even by a link
// swapped in while the program works.
#include "platform/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "internal.h"
#include "platform/config.h"

namespace platform::core {

namespace {

// The index is the drive number, 0 for A to 25 for Z. An empty root means the letter is not
// mapped; an empty cwd means the drive's root directory.
struct DriveState {
    bool loaded = false;
    std::string roots[26];
    std::vector<std::string> cwd[26];
    int current = 2;
};

// Hands out the state without loading it. setMap and reload fill it through here, so they do not
// first trigger the load that state() makes.
DriveState& rawState() {
    static DriveState s;
    return s;
}

// An absolute path with links resolved, or empty on failure. Roots are stored in this form because
// within() and locate() compare paths as text.
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return {};
    return buffer;
}

// Replaces the whole map: letters not named end up unmapped, and current directories go back to
// the root.
void applyMap(DriveState& s, const std::map<char, std::string>& map) {
    for (auto& r : s.roots) r.clear();
    for (auto& c : s.cwd) c.clear();
    for (const auto& [letter, dir] : map) {
        char l = upperAscii(letter);
        if (l < 'A' || l > 'Z' || dir.empty()) continue;
        std::string real = realPath(dir);
        if (real.empty()) {
            std::fprintf(stderr, "kq: Laufwerk %c: Verzeichnis %s fehlt\n", l, dir.c_str());
            continue;
        }
        s.roots[l - 'A'] = real;
    }
    // -1 stands for "not chosen yet" and keeps the loop going. C is preferred, then the lowest
    // mapped letter: with A and D mapped the result is 0. With no drive at all it stays 2, and
    // parsePath refuses paths there because the root is empty.
    s.current = -1;
    if (!s.roots[2].empty()) s.current = 2;
    else
        for (int i = 0; i < 26 && s.current < 0; ++i)
            if (!s.roots[i].empty()) s.current = i;
    if (s.current < 0) s.current = 2;
    // Set even when no letter could be mapped, or the next state() would replace a map given by
    // setMap with the configured one.
    s.loaded = true;
}

// Later sources override earlier ones: the data directory for C, the install set for A, the
// "drives" settings, then KQ_DRIVES.
std::map<char, std::string> configuredMap() {
    std::map<char, std::string> map;
    std::string c = dataDirectory() + "/C";
    std::error_code ec;
    // A failure is not raised here; applyMap then cannot resolve the directory, reports it and
    // leaves C unmapped.
    std::filesystem::create_directories(c, ec);
    map['C'] = c;
    std::string set = configValue("install", "set");
    if (!set.empty()) map['A'] = set;
    for (char l = 'A'; l <= 'Z'; ++l) {
        // The "\x01" tells a letter without a setting from one set to an empty value, which must
        // reach the map to override an earlier source.
        std::string v = configValue("drives", std::string(1, l), "\x01");
        if (v != "\x01") map[l] = v;  // an empty value unmaps the letter
    }
    if (const char* env = std::getenv("KQ_DRIVES")) {
        // "D=/srv/d;E=" maps D and unmaps E. Items whose second character is not "=" are skipped.
        std::string_view list(env);
        while (!list.empty()) {
            size_t semi = list.find(';');
            std::string_view item = list.substr(0, semi);
            list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
            if (item.size() >= 2 && item[1] == '=') map[upperAscii(item[0])] = std::string(item.substr(2));
        }
    }
    return map;
}

DriveState& state() {
    DriveState& s = rawState();
    if (!s.loaded) applyMap(s, configuredMap());
    return s;
}

// The character after the root must be a slash, otherwise "/data/C2" would count as inside
// "/data/C". The root "/" needs its own case, as it already ends in the slash.
bool within(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

constexpr size_t maxPathLength = 79;
constexpr std::string_view forbidden = "\"+,/:;<=>[\\]| ";

}  // namespace

// Out of range and unmapped give the same empty string, so an empty result is the test for "no
// such drive" throughout.
std::string driveRoot(int drive) {
    if (drive < 0 || drive >= 26) return {};
    return state().roots[drive];
}

int currentDrive() { return state().current; }

// No value means that the drive has no fixed limit. Otherwise the sizes of the files now on it are
// subtracted: a limit of 1000 with files of 300 and 250 bytes leaves 450. Each call walks the
// whole tree.
std::optional<unsigned long long> fixedFreeBytes(int drive) {
    std::string root = driveRoot(drive);
    auto fixed = platform::drives::fixedFreeSpace().find(char('A' + drive));
    if (root.empty() || fixed == platform::drives::fixedFreeSpace().end()) return std::nullopt;
    unsigned long long taken = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) taken += it->file_size(error);
    // Compared before subtracting, since the unsigned difference would wrap to a huge number on an
    // overfull drive.
    return taken >= fixed->second ? 0 : fixed->second - taken;
}

int highestDrive() {
    DriveState& s = state();
    for (int i = 25; i >= 0; --i)
        if (!s.roots[i].empty()) return i;
    return -1;
}

bool setCurrentDrive(int drive) {
    if (driveRoot(drive).empty()) return false;
    state().current = drive;
    return true;
}

// The drive must be 0 to 25; parsePath asks only after driveRoot has accepted it. The reference
// shows later changes of the directory too.
const std::vector<std::string>& currentDirectory(int drive) { return state().cwd[drive]; }

void setCurrentDirectory(int drive, std::vector<std::string> parts) { state().cwd[drive] = std::move(parts); }

// Judged by the owner's write bit, not by whether this process may write. A file that cannot be
// examined counts as not read-only.
bool readOnly(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// Accepts 8.3 names. "A.B.C" fails because its extension would be "B.C"; "NAME." passes with an
// empty extension, and parsePath removes the dot.
bool validName(std::string_view name, bool wild) {
    if (name.empty()) return false;
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (ext.find('.') != std::string_view::npos) return false;
    // Unsigned, so that ANSI letters from 0x80 up are not taken for negative values and refused as
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        if (c == '.') continue;
        if (forbidden.find(char(c)) != std::string_view::npos) return false;
        if ((c == '*' || c == '?') && !wild) return false;
    }
    return true;
}

// The 11-character FCB form of a name or pattern: a "*" fills the rest of its field with "?".
std::string fcbForm(std::string_view s) {
    std::string out(11, ' ');
    size_t dot = s.find('.');
    std::string_view base = s.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    auto fill = [&](std::string_view part, size_t at, size_t width) {
        for (size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                for (size_t k = i; k < width; ++k) out[at + k] = '?';
                return;
            }
            out[at + i] = upperAscii(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
}

// A "?" also matches the padding blank, so "A?.TXT" finds "A.TXT". "*" alone leaves the extension
// blank and finds only names without one; "*.*" finds all.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::string p = fcbForm(pattern), n = fcbForm(name);
    for (size_t i = 0; i < 11; ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

// Works on the text alone, apart from the drive map and current directories: a result does not
// mean that the file exists. ".." is resolved here, so the parts handed to locate hold none.
std::optional<DosPath> parsePath(std::string_view path, bool wildLast) {
    // Host calls end a name at a NUL, so one inside the path would make them act on a shorter
    // name.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    DosPath out;
    out.drive = currentDrive();
    if (path.size() >= 2 && path[1] == ':') {
        char l = upperAscii(path[0]);
        if (l < 'A' || l > 'Z') return std::nullopt;
        out.drive = l - 'A';
        path.remove_prefix(2);
    }
    if (driveRoot(out.drive).empty()) return std::nullopt;
    // "C:\X" starts at the root, "C:X" in C's current directory, and "C:" alone is that directory.
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.remove_prefix(1);
    else out.parts = currentDirectory(out.drive);
    std::vector<std::string_view> pieces;
    while (!path.empty()) {
        size_t sep = path.find_first_of("\\/");
        pieces.push_back(path.substr(0, sep));
        path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        bool last = i + 1 == pieces.size();
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            // At the root ".." has no effect rather than failing.
            if (!out.parts.empty()) out.parts.pop_back();
            continue;
        }
        bool wild = wildLast && last;
        // "A.TXT." fails at first, as its extension "TXT." has four characters, but passes once
        // the dot is gone.
        if (!validName(piece, wild)) {
            // "NAME." is the name without extension.
            if (!wild && piece.size() > 1 && piece.back() == '.' && validName(piece.substr(0, piece.size() - 1)))
                piece.remove_suffix(1);
            else return std::nullopt;
        }
        if (!wild && piece.back() == '.') piece.remove_suffix(1);
        out.parts.emplace_back(piece);
    }
    // DOS paths have at most 79 characters ("C:\" included), so callers' 80-byte buffers hold them.
    size_t length = 3;
    // Each part is counted with a separator, one too many at the end: "C:\A\B.TXT" gives 3 + 2 + 6
    // = 11, less 1 is 10. The bare root stays at 3.
    for (const auto& part : out.parts) length += part.size() + 1;
    if (length - (out.parts.empty() ? 0 : 1) > maxPathLength) return std::nullopt;
    return out;
}

// Capitals make the text fit for comparison, as the injected faults need; the parts themselves
// keep the typed case for creating files.
std::string canonicalText(const DosPath& path) {
    std::string out;
    out += char('A' + path.drive);
    out += ":\\";
    for (size_t i = 0; i < path.parts.size(); ++i) {
        if (i) out += '\\';
        out += upperAscii(path.parts[i]);
    }
    return out;
}

HostFd& HostFd::operator=(HostFd&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // holding.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

HostFd::~HostFd() {
    if (fd_ >= 0) ::close(fd_);
}

int HostFd::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

namespace {

// Takes over the stream and closes it. A name without an ANSI spelling is listed with an empty
// ansiName, which findEntry passes over.
std::vector<HostEntry> listOpenDirectory(DIR* dir) {
    std::vector<HostEntry> out;
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        auto ansi = utf8ToAnsi(name);
        out.push_back({name, ansi.value_or(std::string())});
    }
    ::closedir(dir);
    return out;
}

HostFd openSubdirectory(int parent, const std::string& name) {
    return HostFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// One component still to walk: a DOS name (looked up case-insensitively) or a piece of a
// link's target (a host name, taken exactly).
struct Step {
    std::string text;
    bool fromLink = false;
};

// ".." is kept as a step because locate must resolve it against the directory it has really
// reached: "../x//./y" gives "..", "x", "y".
std::vector<Step> linkSteps(std::string_view target) {
    std::vector<Step> out;
    while (!target.empty()) {
        size_t slash = target.find('/');
        std::string_view piece = target.substr(0, slash);
        target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
        if (!piece.empty() && piece != ".") out.push_back({std::string(piece), true});
    }
    return out;
}

std::optional<std::string> readLink(int parent, const std::string& name) {
    char buffer[PATH_MAX];
    ssize_t n = ::readlinkat(parent, name.c_str(), buffer, sizeof buffer);
    // A completely filled buffer may hold a cut-off target and is refused. An empty one is refused
    // too, so locate can look at the first character.
    if (n <= 0 || size_t(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, size_t(n));
}

// The host name of a DOS component in a directory: the spellings the programs use (as typed,
// capitals, small letters) are tried directly; only a name in mixed case on the host needs
// the directory read.
std::optional<std::string> findEntry(int dir, const std::string& part) {
    std::string lowered = part;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // The typed spelling wins if the host holds several. Links are not followed here, so even a
    // dangling one is found and left for locate to judge.
    for (const std::string& spelling : {part, upperAscii(part), lowered}) {
        struct stat probe {};
        std::string hostName = ansiToUtf8(spelling);
        if (::fstatat(dir, hostName.c_str(), &probe, AT_SYMLINK_NOFOLLOW) == 0) return hostName;
    }
    for (HostEntry& e : listDirectory(dir))
        if (!e.ansiName.empty() && equalNoCase(e.ansiName, part)) return std::move(e.hostName);
    return std::nullopt;
}

constexpr int maxLinks = 40;  // as the kernel allows, so that a loop of links ends

}  // namespace

std::vector<HostEntry> listDirectory(const std::string& hostDirectory) {
    return listOpenDirectory(::opendir(hostDirectory.c_str()));
}

std::vector<HostEntry> listDirectory(int directoryFd) {
    // Opening "." anew gives the listing its own read position, and closing it leaves the caller's
    // descriptor open.
    int copy = ::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return {};
    DIR* dir = ::fdopendir(copy);
    if (!dir) ::close(copy);
    return listOpenDirectory(dir);
}

HostFd openDirectory(const HostNode& node) {
    if (!node.exists || !node.isDirectory) return HostFd();
    return openSubdirectory(node.parent.get(), node.name);
}

// Walks a queue of steps from the root. A link is replaced by the steps of its target; the walk
// ends at the last entry, at a missing last name, or on a directory. With followLast false a link
// in last place is itself the result.
std::optional<HostNode> locate(const DosPath& path, bool followLast) {
    const std::string root = driveRoot(path.drive);
    if (root.empty()) return std::nullopt;
    // Holds one entry more than names, so both must grow and shrink together.
    std::vector<HostFd> dirs;        // the root, then every directory walked into
    std::vector<std::string> names;  // host names of the directories below the root
    dirs.emplace_back(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirs.back()) return std::nullopt;
    auto hostOf = [&](const std::string& last) {
        std::string out = root == "/" ? "" : root;
        for (const auto& n : names) out += "/" + n;
        return last == "." ? (out.empty() ? "/" : out) : out + "/" + last;
    };
    auto here = [&](std::string name) {  // the node for an entry of the innermost directory
        HostNode node;
        // Built before the name is moved away. Moving out the innermost descriptor ends the walk,
        // so callers must return afterwards.
        node.host = hostOf(name);
        node.name = std::move(name);
        node.parent = std::move(dirs.back());
        return node;
    };

    std::deque<Step> pending;
    for (const auto& part : path.parts) pending.push_back({part});
    int links = 0;
    std::string finalName = ".";  // the entry the walk ends on; "." is the directory reached
    while (!pending.empty()) {
        Step step = std::move(pending.front());
        pending.pop_front();
        bool last = pending.empty();
        if (step.text == "..") {  // only a link's target holds ".."; above the root is outside
            if (dirs.size() == 1) return std::nullopt;
            dirs.pop_back();
            names.pop_back();
            finalName = ".";
            continue;
        }
        int dir = dirs.back().get();
        std::optional<std::string> name = step.fromLink ? std::optional(step.text) : findEntry(dir, step.text);
        struct stat st {};
        if (!name || ::fstatat(dir, name->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing last name is a file to create, unless a link named it (it would dangle).
            if (!last || step.fromLink) return std::nullopt;
            return here(ansiToUtf8(step.text));
        }
        if (S_ISLNK(st.st_mode) && (!last || followLast)) {
            auto target = readLink(dir, *name);
            // Counted over the whole walk, not per component.
            if (!target || ++links > maxLinks) return std::nullopt;
            std::string_view rest = *target;
            if (rest.front() == '/') {
                // Only the start of the target is compared here. With the root "/data/C",
                // "/data/C/../x" passes, and its ".." is then refused at the root.
                if (!within(std::string(rest), root)) return std::nullopt;
                rest.remove_prefix(root == "/" ? 0 : root.size());
                dirs.resize(1);
                names.clear();
            }
            auto steps = linkSteps(rest);
            // Put before what is left: with L linked to "X/Y", the path L\F continues as X, Y, F.
            pending.insert(pending.begin(), steps.begin(), steps.end());
            finalName = ".";
            continue;
        }
        if (!last) {
            if (!S_ISDIR(st.st_mode)) return std::nullopt;
            HostFd sub = openSubdirectory(dir, *name);
            if (!sub) return std::nullopt;
            dirs.push_back(std::move(sub));
            names.push_back(*name);
            continue;
        }
        finalName = *name;
        break;
    }
    if (finalName == ".") {
        // The walk ended on a directory itself: the root, or a link's target such as "..".
        struct stat st {};
        if (::fstat(dirs.back().get(), &st) != 0) return std::nullopt;
        HostNode node = here(".");
        node.exists = node.isDirectory = true;
        node.mode = st.st_mode;
        return node;
    }
    struct stat st {};
    if (::fstatat(dirs.back().get(), finalName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    HostNode node = here(finalName);
    node.exists = true;
    node.isDirectory = S_ISDIR(st.st_mode);
    node.isLink = S_ISLNK(st.st_mode);
    node.mode = st.st_mode;
    return node;
}

}  // namespace platform::core

namespace platform::drives {

void setMap(const std::map<char, std::string>& map) { core::applyMap(core::rawState(), map); }

void reload() { core::applyMap(core::rawState(), core::configuredMap()); }

// A letter set to an empty value counts as named, so the default does not bring back a drive that
// was unmapped on purpose. The letter must be a capital, like the map's keys. True means that the
// default was used.
bool reloadWithDefault(char letter, const std::string& folder) {
    std::map<char, std::string> map = core::configuredMap();
    const bool named = map.count(letter) != 0;
    if (!named) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        map[letter] = folder;
    }
    core::applyMap(core::rawState(), map);
    return !named;
}

std::map<char, std::string> map() {
    std::map<char, std::string> out;
    for (int i = 0; i < 26; ++i)
        if (std::string r = core::driveRoot(i); !r.empty()) out[char('A' + i)] = r;
    return out;
}

// Callers change the map through the reference. Keys are capital letters, as fixedFreeBytes looks
// them up.
std::map<char, unsigned>& fixedFreeSpace() {
    static std::map<char, unsigned> fixed;
    return fixed;
}

// If one drive's root lies inside another's, the lower letter wins.
bool startOnDriveOf(const std::string& hostFile) {
    std::string real = core::realPath(hostFile);
    if (real.empty()) return false;
    for (int drive = 0; drive < 26; ++drive) {
        std::string root = core::driveRoot(drive);
        if (!root.empty() && core::within(real, root)) return core::setCurrentDrive(drive);
    }
    return false;
}

// Also gives a path for a file still to be created, if its directory exists; empty when the path
// is invalid or leads outside the drive.
std::string hostPath(const std::string& dosPath) {
    auto p = core::parsePath(dosPath);
    if (!p) return {};
    auto t = core::locate(*p);
    return t ? t->host : std::string();
}

std::string canonical(const std::string& dosPath) {
    auto p = core::parsePath(dosPath);
    return p ? core::canonicalText(*p) : std::string();
}

}  // namespace platform::drives
