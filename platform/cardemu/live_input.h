// Where a source reads a live stream: "-" (standard input), or a path that is no regular file
// (a named pipe, a device).
#pragma once

#include <string>

namespace cardemu {

struct LiveInput {
    int fd = -1;         // -1: the path is a regular file (or cannot be looked at)
    bool owned = false;  // the source closes it (not standard input)
    std::string error;   // set when the live path cannot be opened
};

// Opens a live path for reading without ever waiting: without O_NONBLOCK a named pipe would
// hold the program until a writer opens it.
LiveInput openLiveInput(const std::string& path);

}  // namespace cardemu
