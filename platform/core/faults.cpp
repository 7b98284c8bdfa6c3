// Injected failures of file operations, for tests of every failure message of the system.
#include <unistd.h>

#include <mutex>

#include "internal.h"

namespace platform::core {

namespace {

struct Fault {
    faults::Operation operation;
    std::string directory;  // canonical directory part, "" for any path
    std::string pattern;    // last component, may hold wildcards
    int remaining;
};

std::vector<Fault>& table() {
    static std::vector<Fault> t;
    return t;
}

void split(const std::string& canonicalPath, std::string& directory, std::string& name) {
    size_t cut = canonicalPath.rfind('\\');
    directory = canonicalPath.substr(0, cut);
    name = cut == std::string::npos ? std::string() : canonicalPath.substr(cut + 1);
}

long long steps = 0;
long long crashStep = -1;

// One fault used up when one matches; no step of the file layer.
bool matchFault(faults::Operation operation, const std::string& canonicalPath) {
    auto& t = table();
    if (t.empty()) return false;  // the usual case, asked at every read and write
    std::string directory, name;
    split(canonicalPath, directory, name);
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it->operation != operation) continue;
        if (!it->directory.empty()) {
            if (directory != it->directory) continue;
            if (it->pattern.empty() ? !name.empty() : !(name == it->pattern || wildcardMatch(it->pattern, name)))
                continue;
        }
        if (--it->remaining <= 0) t.erase(it);
        return true;
    }
    return false;
}

}  // namespace

bool takeFault(faults::Operation operation, const std::string& canonicalPath) {
    if (steps++ == crashStep) ::_exit(faults::crashStatus);
    return matchFault(operation, canonicalPath);
}

}  // namespace platform::core

namespace platform::faults {

void failNext(Operation operation, const std::string& dosPath, int count) {
    if (count <= 0) return;
    core::Fault f{operation, {}, {}, count};
    if (!dosPath.empty()) {
        std::string text;
        if (auto p = core::parsePath(dosPath, true)) text = core::canonicalText(*p);
        else text = core::upperAscii(dosPath);  // never matches a real path; still counted as pending
        core::split(text, f.directory, f.pattern);
        f.pattern = core::upperAscii(f.pattern);
    }
    core::table().push_back(f);
}

bool takeNext(Operation operation) { return core::matchFault(operation, ""); }

void reset() {
    core::table().clear();
    core::crashStep = -1;
}

void crashAt(int step) { core::crashStep = step < 0 ? -1 : core::steps + step; }

long long stepsTaken() { return core::steps; }

int pending() {
    int n = 0;
    for (const auto& f : core::table()) n += f.remaining;
    return n;
}

}  // namespace platform::faults
