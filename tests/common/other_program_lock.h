// A lock on a folder of the drive as another program takes it: through an open of its own,
// which the program's own locks (dos::lockdir, shared within one program) do not share.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/drives.h"

namespace kqtest {

class OtherProgramLock {
public:
    explicit OtherProgramLock(const char* dosFolder) {
        const std::string host = platform::drives::hostPath(dosFolder);
        descriptor = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) release();
    }
    ~OtherProgramLock() { release(); }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    // Whether the other program got the lock (false while this program holds it).
    bool held() const { return descriptor >= 0; }

    void release() {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = -1;
    }

private:
    int descriptor = -1;
};

}  // namespace kqtest
