#include "scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/drives.h"

namespace fs = std::filesystem;

namespace kqtest {

namespace {

// Folders of tests still running. A test whose program ends at once (a death test's child
// ending through exit) never reaches TearDown; its folder goes when the process ends.
std::vector<fs::path>& openFolders() {
    static std::vector<fs::path> folders;
    return folders;
}

void removeOpenFolders() {
    std::error_code ec;
    for (const fs::path& folder : openFolders()) fs::remove_all(folder, ec);
}

void keepUntilExit(const fs::path& folder) {
    // The list is made before the exit handler is registered, so it outlives the handler's run.
    std::vector<fs::path>& folders = openFolders();
    static const bool registered = std::atexit(removeOpenFolders) == 0;
    (void)registered;
    folders.push_back(folder);
}

void forget(const fs::path& folder) { std::erase(openFolders(), folder); }

}  // namespace

void ScratchFolderTest::SetUp() {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Thrown, not asserted: the fixture built on this must not go on without its folder.
    if (!::mkdtemp(name.data())) throw std::runtime_error("no scratch folder " + pattern);
    root = name.data();
    keepUntilExit(root);
}

void ScratchFolderTest::TearDown() {
    if (root.empty()) return;
    std::error_code ec;
    fs::remove_all(root, ec);
    forget(root);
}

void ScratchFolderTest::mapDrives(std::string_view letters) {
    std::map<char, std::string> drives;
    for (char letter : letters) {
        const fs::path folder = root / std::string(1, letter);
        fs::create_directories(folder);
        drives[letter] = folder.string();
    }
    platform::drives::setMap(drives);
}

void ScratchFolderTest::useSettingsFolders() {
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
}

void ScratchFolderTest::put(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << bytes;
}

std::string ScratchFolderTest::get(const fs::path& relative) {
    std::ifstream in(root / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchFolderTest::there(const fs::path& relative) { return fs::exists(root / relative); }

}  // namespace kqtest
