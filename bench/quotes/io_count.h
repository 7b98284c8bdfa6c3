// What the whole benchmark program asks of the disk: the bytes its system calls read and wrote
// (the kernel's own count, /proc/self/io, with the platform's count of what its streams copied
// from views of their files) and its commits (fsync and fdatasync, counted by its
// own wrappers of both), to show what an operation reads for what it writes.
#pragma once

namespace iocount {

struct Io {
    long long read = 0;     // bytes read by read(2) and its kind or copied from a file's view
    long long written = 0;  // bytes written
    long long syncs = 0;    // fsync and fdatasync calls
};

Io now();                    // since the program started
Io since(const Io& before);  // now() less `before`

}  // namespace iocount
