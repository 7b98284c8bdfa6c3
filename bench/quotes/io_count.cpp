#include "io_count.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/file_views.h"

namespace {

std::atomic<long long> syncCalls{0};

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The program's own fsync and fdatasync: counted, then the C library's.
extern "C" int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    ++syncCalls;
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    ++syncCalls;
    return real(fd);
}

namespace iocount {

Io now() {
    Io io;
    io.syncs = syncCalls.load();
    if (std::FILE* f = std::fopen("/proc/self/io", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f)) {
            long long value = 0;
            if (std::sscanf(line, "rchar: %lld", &value) == 1) io.read = value;
            else if (std::sscanf(line, "wchar: %lld", &value) == 1) io.written = value;
        }
        std::fclose(f);
    }
    // What the streams copied from views of their files, which no read(2) counts.
    io.read += platform::files::bytesReadFromViews();
    return io;
}

Io since(const Io& before) {
    Io io = now();
    io.read -= before.read;
    io.written -= before.written;
    io.syncs -= before.syncs;
    return io;
}

}  // namespace iocount
