// DOS file and directory services, drives, directory search and the BIOS equipment word.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "internal.h"
#include "platform/drives.h"
#include "win/dos.h"

namespace {

namespace core = platform::core;
using Op = platform::faults::Operation;

struct Resolved {
    core::DosPath dos;
    core::HostNode target;
    std::string canonical;
};

std::optional<Resolved> resolvePath(const char* path, bool followLast = true) {
    if (!path) return std::nullopt;
    auto dos = core::parsePath(path);
    if (!dos) return std::nullopt;
    auto target = core::locate(*dos, followLast);
    if (!target) return std::nullopt;
    std::string canonical = core::canonicalText(*dos);
    return Resolved{std::move(*dos), std::move(*target), std::move(canonical)};
}

// Renames without replacing: the check that the new name is free is part of the rename.
int renameNoReplace(const core::HostNode& from, const core::HostNode& to) {
    if (::renameat2(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link cannot replace either, then the old name goes.
    if (::linkat(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str(), 0) != 0) return -1;
    return ::unlinkat(from.parent.get(), from.name.c_str(), 0) == 0 ? 0 : -1;
}

}  // namespace

namespace dos {

// unlink and rename act on a link itself, never on what it points to.
int unlink(const char* path) {
    auto r = resolvePath(path, false);
    if (!r || !r->target.exists || r->target.isDirectory) return -1;
    if (core::takeFault(Op::unlink, r->canonical)) return -1;
    // A read-only file cannot be deleted, as on DOS.
    if (!r->target.isLink && core::readOnlyMode(r->target.mode)) return -1;
    return ::unlinkat(r->target.parent.get(), r->target.name.c_str(), 0) == 0 ? 0 : -1;
}

int rename(const char* from, const char* to) {
    auto a = resolvePath(from, false);
    auto b = resolvePath(to, false);
    if (!a || !b || !a->target.exists || b->target.exists) return -1;
    if (a->dos.drive != b->dos.drive || a->dos.parts.empty() || b->dos.parts.empty()) return -1;
    if (core::takeFault(Op::rename, a->canonical) || core::takeFault(Op::rename, b->canonical)) return -1;
    return renameNoReplace(a->target, b->target);
}

int commitdir(const char* path) {
    auto r = resolvePath(path);
    if (!r || r->dos.parts.empty()) return -1;
    if (core::takeFault(Op::commit, r->canonical.substr(0, r->canonical.rfind('\\')))) return -1;
    // The folder the walk opened, whatever has been renamed into its name since.
    return ::fsync(r->target.parent.get()) == 0 ? 0 : -1;
}

int mkdir(const char* path) {
    auto r = resolvePath(path);
    if (!r || r->target.exists || r->dos.parts.empty()) return -1;
    if (core::takeFault(Op::mkdir, r->canonical)) return -1;
    return ::mkdirat(r->target.parent.get(), r->target.name.c_str(), 0777) == 0 ? 0 : -1;
}

int rmdir(const char* path) {
    auto r = resolvePath(path, false);
    if (!r || !r->target.exists || !r->target.isDirectory || r->dos.parts.empty()) return -1;
    // The current directory of a drive cannot be removed.
    const auto& cwd = core::currentDirectory(r->dos.drive);
    if (cwd.size() >= r->dos.parts.size() &&
        std::equal(r->dos.parts.begin(), r->dos.parts.end(), cwd.begin(),
                   [](const std::string& x, const std::string& y) { return core::equalNoCase(x, y); }))
        return -1;
    return ::unlinkat(r->target.parent.get(), r->target.name.c_str(), AT_REMOVEDIR) == 0 ? 0 : -1;
}

int chdir(const char* path) {
    auto r = resolvePath(path);
    if (!r || !r->target.exists || !r->target.isDirectory) return -1;
    // The current directory fits 64 bytes without the drive, as DOS keeps it.
    if (r->canonical.size() - 3 > 63) return -1;
    if (core::takeFault(Op::chdir, r->canonical)) return -1;
    core::setCurrentDirectory(r->dos.drive, r->dos.parts);
    return 0;
}

int access(const char* path, int mode) {
    auto r = resolvePath(path);
    if (!r || !r->target.exists) return -1;
    if ((mode & 2) && (core::readOnlyMode(r->target.mode) ||
                       ::faccessat(r->target.parent.get(), r->target.name.c_str(), W_OK, 0) != 0))
        return -1;
    return 0;
}

char* getcwd(char* buffer, int size) {
    core::DosPath p;
    p.drive = core::currentDrive();
    p.parts = core::currentDirectory(p.drive);
    std::string text = core::canonicalText(p);
    if (!buffer) {
        size = std::max<int>(size, int(text.size()) + 1);
        buffer = static_cast<char*>(std::malloc(size_t(size)));
        if (!buffer) return nullptr;
    }
    if (size <= 0 || text.size() + 1 > size_t(size)) return nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

int getcurdir(int drive, char* directory) {
    int d = drive == 0 ? core::currentDrive() : drive - 1;
    if (!directory || core::driveRoot(d).empty()) return -1;
    core::DosPath p;
    p.drive = d;
    p.parts = core::currentDirectory(d);
    std::string text = core::canonicalText(p).substr(3);
    std::memcpy(directory, text.c_str(), text.size() + 1);
    return 0;
}

int getdisk() { return core::currentDrive(); }

int setdisk(int drive) {
    core::setCurrentDrive(drive);
    // DOS counts the drive letters up to LASTDRIVE, which is E unless a later letter is in use.
    return std::max(5, core::highestDrive() + 1);
}

void getdfree(unsigned char drive, dfree* table) {
    if (!table) return;
    int d = drive == 0 ? core::currentDrive() : drive - 1;
    std::string root = core::driveRoot(d);
    if (auto free = core::fixedFreeBytes(d)) {
        // Byte-sized sectors, one per cluster: any figure a test names, to the byte.
        unsigned total = platform::drives::fixedFreeSpace()[char('A' + d)];
        *table = dfree{unsigned(*free), total, 1, 1};
        return;
    }
    struct statvfs st {};
    if (root.empty() || ::statvfs(root.c_str(), &st) != 0) {
        *table = dfree{0, 0, 0, 0xFFFF};
        return;
    }
    constexpr unsigned bytesPerSector = 512, sectorsPerCluster = 8;
    constexpr unsigned long long clusterBytes = bytesPerSector * sectorsPerCluster;
    // A drive reports at most 2 GB, so clusters * sectors * bytes fits a signed 32-bit long,
    // the arithmetic the old programs do with these figures.
    constexpr unsigned long long maxClusters = 0x7FFFFFFFull / clusterBytes;
    unsigned long long avail = (unsigned long long)st.f_bavail * st.f_frsize / clusterBytes;
    unsigned long long total = (unsigned long long)st.f_blocks * st.f_frsize / clusterBytes;
    table->df_avail = unsigned(std::min(avail, maxClusters));
    table->df_total = unsigned(std::min(total, maxClusters));
    table->df_bsec = bytesPerSector;
    table->df_sclus = sectorsPerCluster;
}

// ---- directory search ---------------------------------------------------------------------

namespace {

struct Found {
    std::string name;  // capitals, 8.3
    char attrib;
    unsigned short time, date;
    long size;
};

struct Search {
    std::vector<Found> found;
    size_t next = 0;
};

// Searches in progress by id; a search is dropped when it has given its last name. Programs
// that stop early leave theirs behind, so only the newest few are kept.
std::map<uint32_t, Search>& searches() {
    static std::map<uint32_t, Search> s;
    return s;
}
uint32_t nextSearchId = 1;
constexpr size_t maxSearches = 64;

void stamp(std::time_t when, unsigned short& time, unsigned short& date) {
    std::tm t{};
    localtime_r(&when, &t);
    int year = std::clamp(t.tm_year + 1900, 1980, 2107);
    date = (unsigned short)(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    time = (unsigned short)((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

bool deliver(ffblk* block) {
    uint32_t id;
    std::memcpy(&id, block->ff_reserved, sizeof id);
    auto& all = searches();
    auto it = all.find(id);
    if (it == all.end()) return false;
    if (it->second.next >= it->second.found.size()) {
        all.erase(it);
        return false;
    }
    const Found& f = it->second.found[it->second.next++];
    block->ff_attrib = f.attrib;
    block->ff_ftime = f.time;
    block->ff_fdate = f.date;
    block->ff_fsize = f.size;
    std::memset(block->ff_name, 0, sizeof block->ff_name);
    std::memcpy(block->ff_name, f.name.c_str(), std::min(f.name.size(), sizeof block->ff_name - 1));
    if (it->second.next >= it->second.found.size()) all.erase(it);
    return true;
}

}  // namespace

int findfirst(const char* pattern, ffblk* block, int attributes) {
    if (!pattern || !block) return -1;
    auto dos = core::parsePath(pattern, true);
    if (!dos || dos->parts.empty()) return -1;
    std::string mask = dos->parts.back();
    dos->parts.pop_back();
    // A pattern "." or ".." names only that entry of the folder before it, which the path's
    // own resolution has already taken away ("\FILE\." is not FILE).
    const std::string_view text(pattern);
    const size_t cut = text.find_last_of("\\/:");
    const std::string_view last = text.substr(cut == std::string_view::npos ? 0 : cut + 1);
    if (last == "." || last == "..") {
        const std::string folder(text.substr(0, cut == std::string_view::npos ? 0 : cut + 1));
        dos = core::parsePath(folder.empty() || folder.back() == ':' ? folder + "." : folder);
        if (!dos) return -1;
        mask = std::string(last);
    }
    auto dir = core::locate(*dos);
    if (!dir || !dir->exists || !dir->isDirectory) return -1;
    core::HostFd listed = core::openDirectory(*dir);
    if (!listed) return -1;

    Search search;
    bool wantDirs = attributes & FA_DIREC;
    bool allNames = core::fcbForm(mask).substr(0, 8) == "????????";
    if (wantDirs && !dos->parts.empty()) {
        // Every directory but the root holds "." and ".." first.
        struct stat st {};
        ::fstat(listed.get(), &st);
        for (const char* dots : {".", ".."}) {
            if (!allNames && mask != dots) continue;
            Found f{dots, char(FA_DIREC), 0, 0, 0};
            stamp(st.st_mtime, f.time, f.date);
            search.found.push_back(f);
        }
    }
    std::vector<Found> names;
    std::set<std::string> seen;
    for (const core::HostEntry& e : core::listDirectory(listed.get())) {
        if (e.ansiName.empty() || !core::validName(e.ansiName)) continue;
        if (e.ansiName.back() == '.') continue;
        if (!core::wildcardMatch(mask, e.ansiName)) continue;
        struct stat st {};
        if (::fstatat(listed.get(), e.hostName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            // A link shows as what it points to, and not at all when that is outside the drive.
            core::DosPath entry = *dos;
            entry.parts.push_back(e.ansiName);
            auto node = core::locate(entry);
            if (!node || !node->exists || ::fstatat(node->parent.get(), node->name.c_str(), &st, 0) != 0) continue;
        }
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir && !wantDirs) continue;
        std::string upper = core::upperAscii(e.ansiName);
        if (!seen.insert(upper).second) continue;
        char attrib = isDir ? char(FA_DIREC) : char(FA_ARCH);
        if (!isDir && !(st.st_mode & S_IWUSR)) attrib |= FA_RDONLY;
        Found f{upper, attrib, 0, 0, isDir ? 0L : long(st.st_size)};
        stamp(st.st_mtime, f.time, f.date);
        names.push_back(f);
    }
    std::sort(names.begin(), names.end(), [](const Found& x, const Found& y) { return x.name < y.name; });
    search.found.insert(search.found.end(), names.begin(), names.end());
    if (search.found.empty()) return -1;

    auto& all = searches();
    while (all.size() >= maxSearches) all.erase(all.begin());
    uint32_t id = nextSearchId++;
    if (nextSearchId == 0) nextSearchId = 1;
    all[id] = std::move(search);
    std::memset(block->ff_reserved, 0, sizeof block->ff_reserved);
    std::memcpy(block->ff_reserved, &id, sizeof id);
    return deliver(block) ? 0 : -1;
}

int findnext(ffblk* block) {
    if (!block) return -1;
    return deliver(block) ? 0 : -1;
}

int biosequip() {
    // With B mapped there are two diskette drives, even when A is not, so B gets tried.
    int floppies = !core::driveRoot(1).empty() ? 2 : !core::driveRoot(0).empty() ? 1 : 0;
    if (floppies == 0) return 0;
    return 0x01 | ((floppies - 1) << 6);
}

}  // namespace dos

namespace dos {

namespace {

// The directories this program holds locked: host path -> descriptor and how often it was
// taken, so that a step that locks inside an operation holding the lock goes on.
struct HeldLock {
    int descriptor;
    int count;
};
std::map<std::string, HeldLock> heldLocks;

}  // namespace

int lockdir(const char* path) {
    const std::string host = platform::drives::hostPath(path);
    if (host.empty()) return -1;
    if (auto held = heldLocks.find(host); held != heldLocks.end()) {
        ++held->second.count;
        return held->second.descriptor;
    }
    const int folder = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) {
        heldLocks[host] = {folder, 1};
        return folder;
    }
    const bool busy = errno == EWOULDBLOCK;
    ::close(folder);
    return busy ? lockBusy : -1;
}

void unlockdir(int handle) {
    if (handle < 0) return;
    for (auto held = heldLocks.begin(); held != heldLocks.end(); ++held) {
        if (held->second.descriptor != handle) continue;
        if (--held->second.count > 0) return;
        heldLocks.erase(held);
        break;
    }
    ::close(handle);  // drops the lock
}

}  // namespace dos
