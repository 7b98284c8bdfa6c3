/*
 * Sorts a path into standard input, another live stream or neither, and opens it if needed.
 */
#include "live_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cardemu {

LiveInput openLiveInput(const std::string& path) {
    LiveInput input;
    if (path == "-") {
        input.fd = STDIN_FILENO;
        return input;
    }
    struct stat info {};
    // A failed stat also leaves fd at -1 without an error, so openT42File() goes on to
    // openT42Capture().
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return input;
    input.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    input.owned = input.fd >= 0;
    if (input.fd < 0) input.error = "cannot open " + path + ": " + std::strerror(errno);
    return input;
}

}  // namespace cardemu
