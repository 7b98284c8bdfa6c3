// A lock that keeps two programs from writing into one folder at once: an advisory lock
// (flock) on the host folder itself, so no lock file is ever left behind, and the lock goes
// with the process however it ends. Every Kurslupe program that writes the day into a quote
// database folder takes it there first.
#pragma once

#include <string>

namespace platform {

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

    // Takes the lock on the folder of the DOS path `dosFolder` without waiting; false only
    // when another process holds it. A folder that cannot be opened has nothing to guard: true,
    // with nothing held.
    bool take(const std::string& dosFolder);
    void release();
    bool held() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace platform
