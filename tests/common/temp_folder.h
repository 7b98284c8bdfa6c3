// Folders of a test program below the temporary folder that go when the program ends, however
// it ends short of SIGKILL, so that no test leaves its files behind.
#pragma once

#include <filesystem>
#include <string>

namespace kqtest {

// A fresh folder <temp>/<prefix>-XXXXXX, removed when the process that made it ends: at exit,
// and at a fatal signal (an abort, a crash, a timeout's SIGTERM) unless a sanitizer handles it.
std::filesystem::path makeTempFolder(const std::string& prefix);
// Removes it now, with all it holds.
void removeTempFolder(const std::filesystem::path& folder);

// A scratch folder for the scope of a test or a program.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) : path_(makeTempFolder(prefix)) {}
    ~TempFolder() { removeTempFolder(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kqtest
