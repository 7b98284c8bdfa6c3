// Unbuffered byte streams read at many places copy their reads from a view of the file mapped
// into memory. The kernel's count of bytes read (/proc/self/io) does not see those copies;
// this does.
#pragma once

namespace platform::files {

long long bytesReadFromViews();  // since the program started, of every stream

}  // namespace platform::files
