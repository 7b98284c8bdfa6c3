// Where the platform keeps its own files, and the generic settings accessor.
#include <cstdlib>

#include "internal.h"
#include "platform/config.h"

namespace platform {

namespace {

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

std::string xdg(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    // Only an absolute path counts; an unset, empty or relative value falls back to a folder under
    // the home directory.
    if (v && *v == '/') return v;
    return homeDirectory() + fallback;
}

std::string envName(const std::string& section, const std::string& key) {
    std::string name = "KQ_" + section + "_" + key;
    for (char& c : name) {
        c = core::upperAscii(c);
        // Section "A-B" with key "C 1" gives KQ_A_B_C_1. Names that differ only in such characters
        // share one variable.
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    }
    return name;
}

}  // namespace

std::string configDirectory() { return xdg("XDG_CONFIG_HOME", "/.config") + "/kurslupe"; }
std::string dataDirectory() { return xdg("XDG_DATA_HOME", "/.local/share") + "/kurslupe"; }
std::string configFilePath() { return configDirectory() + "/drives.ini"; }
std::string winIniPath() { return configDirectory() + "/win.ini"; }

std::string configValue(const std::string& section, const std::string& key, const std::string& defaultValue) {
    // The environment wins over the file, and a variable set to an empty text counts as a value.
    // The default serves only when the file cannot be read or lacks the key.
    if (const char* env = std::getenv(envName(section, key).c_str())) return env;
    auto bytes = core::readHostFile(configFilePath());
    if (!bytes) return defaultValue;
    core::IniDocument doc;
    doc.parse(*bytes);
    return doc.value(section, key).value_or(defaultValue);
}

}  // namespace platform
