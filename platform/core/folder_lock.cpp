/*
 * Locks a folder through a descriptor kept open in fd; take fails only when flock finds another
 * holder, so true can also mean no lock.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include "platform/drives.h"

namespace platform {

bool FolderLock::take(const std::string& dosFolder) {
    // Our own earlier descriptor on the same folder would make flock refuse.
    release();
    const std::string host = drives::hostPath(dosFolder);
    if (host.empty()) return true;
    const int folder = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return true;
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(folder);
        return !elsewhere;
    }
    fd = folder;
    return true;
}

void FolderLock::release() {
    if (fd < 0) return;
    ::close(fd);  // drops the lock
    fd = -1;
}

}  // namespace platform
