/*
 * Gives the harnesses one temporary folder per process, with a mapped drive C and a canary file
 * next to it. The host file helpers reach it through driveFolder and scratchFolder, so whichever
 * runs first creates the folder, maps the drive, switches to the virtual clock and resets the
 * faults. Code that needs that setup but calls no helper has to call scratchFolder itself
 * beforehand.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"

namespace fs = std::filesystem;

namespace kqfuzz {

namespace {

constexpr std::string_view canaryText = "Kanarienvogel";

// Runs as an exit handler, so errors go into ec instead of being thrown.
void removeScratch() {
    std::error_code ec;
    fs::remove_all(scratchFolder(), ec);
}

std::string makeScratch() {
    std::string pattern = (fs::temp_directory_path() / "kq-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so from here on pattern is the real folder
    // name.
    if (!::mkdtemp(pattern.data())) {
        std::perror("kq-fuzz: mkdtemp");
        std::abort();
    }
    fs::create_directories(fs::path(pattern) / "C");
    fs::create_directories(fs::path(pattern) / "outside");
    std::ofstream(fs::path(pattern) / "outside/canary.txt", std::ios::binary) << canaryText;
    platform::drives::setMap({{'C', pattern + "/C"}});
    platform::clock::useVirtual();
    platform::faults::reset();
    return pattern;
}

}  // namespace

[[noreturn]] void propertyFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "kq-fuzz: property does not hold: %s (%s:%d)\n", condition, file, line);
    // abort skips exit handlers, so the scratch folder stays on disk after a failed property.
    std::abort();
}

const std::string& scratchFolder() {
    // Never destroyed, so that the exit handler that removes the folder still has its name.
    static const std::string* folder = [] {
        auto* f = new std::string(makeScratch());
        std::atexit(removeScratch);
        return f;
    }();
    return *folder;
}

std::string driveFolder() { return scratchFolder() + "/C"; }

void putHostFile(const std::string& relative, std::string_view bytes) {
    fs::path path = fs::path(driveFolder()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string hostFileBytes(const std::string& relative) {
    std::ifstream in(fs::path(driveFolder()) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hostFileExists(const std::string& relative) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as existing.
    return fs::exists(fs::symlink_status(fs::path(driveFolder()) / relative, ec));
}

void makeHostFolder(const std::string& relative) { fs::create_directories(fs::path(driveFolder()) / relative); }

void removeDriveContents() {
    std::error_code ec;
    // Only the entries go; the folder itself stays because drive C is mapped to it.
    for (const auto& entry : fs::directory_iterator(driveFolder(), ec)) fs::remove_all(entry.path(), ec);
}

bool canaryIntact() {
    fs::path outside = fs::path(scratchFolder()) / "outside";
    std::error_code ec;
    int entries = 0;
    for (auto it = fs::directory_iterator(outside, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        ++entries;
    std::ifstream in(outside / "canary.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    int besideDrive = 0;
    for (auto it = fs::directory_iterator(scratchFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        ++besideDrive;
    // The two entries are C and outside, so a harness that keeps its own files directly in the
    // scratch folder gets false here.
    return entries == 1 && s.str() == canaryText && besideDrive == 2;
}

}  // namespace kqfuzz
