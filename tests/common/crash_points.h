// Crash tests: an operation cut off at one step of the file layer, in a child process that
// ends there as if it were killed, while the test process goes on to look at the files.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/faults.h"

namespace kqtest {

// Exit status of a child that the program ended itself, through exit.
constexpr int programEnded = 87;

// The number of file-layer steps `operation` takes here.
inline int stepsOf(const std::function<void()>& operation) {
    const long long start = platform::faults::stepsTaken();
    operation();
    return int(platform::faults::stepsTaken() - start);
}

// Runs `operation` in a child process that ends at its `step`-th file-layer step (none with
// -1). Returns the child's exit status: platform::faults::crashStatus when it was cut off, 0
// when the operation ran to its end. `prepare` runs in the child before the counting starts.
inline int runInChild(int step, const std::function<void()>& operation, const std::function<void()>& prepare = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Exit handlers of the test process (its scratch folders) must not run in the child.
        std::atexit([] { ::_exit(programEnded); });
        if (prepare) prepare();
        platform::faults::crashAt(step);
        operation();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kqtest
