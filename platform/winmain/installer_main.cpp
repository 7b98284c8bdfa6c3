// The host entry of the installer: no card and no printer; Program Manager's stand-in answers
// its DDE conversation. Unless the settings name others, the installation set built beside the
// installer is drive A, and drive D, the target beside the user's own drive C, is the folder D
// in the user's data folder ($XDG_DATA_HOME/kurslupe/D).
#include <cstdlib>
#include <filesystem>

#include "host.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/progman.h"

int main(int argc, char** argv) {
    return platform::runWinMain(argc, argv, [] {
        if (platform::configValue("install", "set").empty()) {
            // Beside the installer in the build, in <prefix>/share/kurslupe/install once installed.
            std::error_code error;
            auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
            for (const auto& set : {folder / "diskette", folder.parent_path() / "share/kurslupe/install"}) {
                if (!std::filesystem::is_directory(set, error)) continue;
                setenv("KQ_INSTALL_SET", set.c_str(), 1);
                break;
            }
        }
        platform::drives::reloadWithDefault('D', platform::dataDirectory() + "/D");
        platform::progman::start();
    });
}
