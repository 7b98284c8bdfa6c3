// The platform's own settings: where its files live and the generic key accessor.
//
// Settings come from $XDG_CONFIG_HOME/kurslupe/drives.ini (sections [drives], [card], ...);
// an environment variable KQ_<SECTION>_<KEY> (in capitals) overrides a key of that file.
// These are host files outside the drive map, read anew on every call.
#pragma once

#include <string>

namespace platform {

// The value of `key` in `section`, or `defaultValue` when neither the environment nor the
// settings file has it. Sections and keys are case-insensitive.
std::string configValue(const std::string& section, const std::string& key, const std::string& defaultValue = "");

std::string configDirectory();  // $XDG_CONFIG_HOME/kurslupe (~/.config/kurslupe)
std::string dataDirectory();    // $XDG_DATA_HOME/kurslupe (~/.local/share/kurslupe)
std::string configFilePath();   // configDirectory() + "/drives.ini"
std::string winIniPath();       // configDirectory() + "/win.ini"

// What a new win.ini holds: the default printer is the built-in PDF driver.
inline constexpr const char* defaultWinIniText =
    "[windows]\r\n"
    "device=PDF-Drucker,PDF,PDF:\r\n";

}  // namespace platform
