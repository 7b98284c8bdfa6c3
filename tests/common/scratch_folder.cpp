/*
 * Gives each test its own folder from SetUp to TearDown; the drive map, the XDG variables and the
 * file helpers all build on root, so they need SetUp first.
 */
#include "scratch_folder.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/drives.h"

namespace fs = std::filesystem;

namespace kqtest {

void ScratchFolderTest::SetUp() { root = makeTempFolder(prefix); }

void ScratchFolderTest::TearDown() {
    removeTempFolder(root);
    // removeTempFolder returns at once on an empty path, so a repeated TearDown removes nothing.
    root.clear();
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
    // The temporary stream closes with this statement, so the bytes can be read back on return;
    // earlier content is replaced.
    std::ofstream(root / relative, std::ios::binary) << bytes;
}

std::string ScratchFolderTest::get(const fs::path& relative) {
    std::ifstream in(root / relative, std::ios::binary);
    std::ostringstream s;
    // A missing file adds nothing here and comes back as "", like an empty one; there() tells them
    // apart.
    s << in.rdbuf();
    return s.str();
}

bool ScratchFolderTest::there(const fs::path& relative) { return fs::exists(root / relative); }

}  // namespace kqtest
