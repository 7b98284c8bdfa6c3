#include "temp_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace fs = std::filesystem;

// Present when a sanitizer runtime is linked in.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace kqtest {

namespace {

// The folders made and not yet removed, each with the process that made it, in fixed storage:
// the handler of a fatal signal reads them without allocating. A forked child (a crash test's,
// a death test's) shares the list and leaves its parent's folders alone.
struct Entry {
    pid_t owner = 0;
    char path[512] = {};
};
constexpr int mostFolders = 256;
Entry folders[mostFolders];
std::mutex foldersMutex;

constexpr int fatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP};

// Removes what this process made, with rm in a child: remove_all may allocate, which a
// handler of a crash must not.
void removeOwnFoldersNow() {
    const pid_t self = ::getpid();
    for (Entry& e : folders) {
        if (e.owner != self || !e.path[0]) continue;
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/rm", "rm", "-rf", "--", e.path, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0) ::waitpid(child, nullptr, 0);
        e.owner = 0;
    }
}

struct sigaction previous[NSIG];

// Removes the folders, then does what was there before: a sanitizer's report, or the default.
void onFatalSignal(int signal, siginfo_t* info, void* context) {
    removeOwnFoldersNow();
    const struct sigaction& before = previous[signal];
    if (before.sa_flags & SA_SIGINFO) return before.sa_sigaction(signal, info, context);
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) return before.sa_handler(signal);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

void atExit() {
    const pid_t self = ::getpid();
    std::error_code ec;
    for (Entry& e : folders)
        if (e.owner == self && e.path[0]) fs::remove_all(e.path, ec), e.owner = 0;
}

void installCleanUp() {
    static const bool installed = [] {
        std::atexit(atExit);
        // A sanitizer's report ends the program without exit handlers or a signal.
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(removeOwnFoldersNow);
        for (int signal : fatalSignals) {
            struct sigaction action {};
            action.sa_sigaction = onFatalSignal;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, &previous[signal]);
        }
        return true;
    }();
    (void)installed;
}

void keepUntilExit(const fs::path& folder) {
    installCleanUp();
    std::lock_guard lock(foldersMutex);
    for (Entry& e : folders)
        if (!e.path[0] || e.owner == 0) {
            std::snprintf(e.path, sizeof e.path, "%s", folder.c_str());
            e.owner = ::getpid();
            return;
        }
}

void forget(const fs::path& folder) {
    std::lock_guard lock(foldersMutex);
    for (Entry& e : folders)
        if (e.owner == ::getpid() && folder == e.path) e.owner = 0, e.path[0] = 0;
}

}  // namespace

fs::path makeTempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // Thrown, not asserted: a fixture built on this must not go on without its folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder " + pattern);
    keepUntilExit(pattern);
    return pattern;
}

void removeTempFolder(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
    forget(folder);
}

}  // namespace kqtest
