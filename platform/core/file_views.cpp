// Views of files mapped into memory, for the unbuffered byte streams that read a file at many
// places (the data file reader): a read from a view is a copy, where a read through the system
// costs about 0.6 µs of the kernel's time each, most of the time of a read of 1,000 bytes.
//
// A view shows the file as it is, also what another stream writes into it in place. Only a
// file made shorter under its view is a hazard: touching a page beyond the new end raises
// SIGBUS. A copy from a view therefore runs under a guard that turns that signal into a failed
// copy; the stream then reads the same bytes through the system, which meets the new end as
// any read would. Any other SIGBUS goes on to the handler that was there before, or ends the
// program as it would have.
#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

#include "internal.h"
#include "platform/file_views.h"

namespace platform::core {

namespace {

std::atomic<long long> bytesFromViews{0};

// Where a copy from a view on this thread goes on when its source has gone; set before every
// copy, so the handler never finds the thread's variable still to be made.
thread_local sigjmp_buf* guardedCopy = nullptr;

struct sigaction previous {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (guardedCopy) siglongjmp(*guardedCopy, 1);
    if (previous.sa_flags & SA_SIGINFO) return previous.sa_sigaction(signal, info, context);
    const bool sent = info->si_code <= 0;  // by kill or raise, not by a fault
    if (previous.sa_handler == SIG_IGN && sent) return;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) return previous.sa_handler(signal);
    // The default, also for a fault that was ignored (the system never lets one pass): the
    // fault happens again when its instruction runs again, a sent signal is sent again.
    std::signal(signal, SIG_DFL);
    if (sent) ::raise(signal);
}

void guardCopies() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not blocked while it is handled: the jump out of the handler leaves the mask as it was.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previous);
    });
}

}  // namespace

FileView mapFileView(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return {};
    void* bytes = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (bytes == MAP_FAILED) return {};
    guardCopies();
    return {static_cast<const char*>(bytes), size_t(st.st_size)};
}

void unmapFileView(FileView& view) {
    if (view.bytes) ::munmap(const_cast<char*>(view.bytes), view.size);
    view = {};
}

bool copyFromView(const FileView& view, size_t offset, char* out, size_t count) {
    if (!view.bytes || offset > view.size || count > view.size - offset) return false;
    sigjmp_buf here;
    if (sigsetjmp(here, 0) != 0) {
        guardedCopy = nullptr;
        return false;
    }
    guardedCopy = &here;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(out, view.bytes + offset, count);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guardedCopy = nullptr;
    bytesFromViews += (long long)count;
    return true;
}

}  // namespace platform::core

namespace platform::files {

long long bytesReadFromViews() { return platform::core::bytesFromViews.load(); }

}  // namespace platform::files
