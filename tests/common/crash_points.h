// Crash tests: an operation cut off at one step of the file layer, in a child process that
// ends there as if it were killed, while the test process goes on to look at the files.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/drives.h"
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

// The bytes of the host file behind a DOS path, "" when it is missing: the tests' own reader,
// which repairs nothing.
inline std::string hostBytes(const std::string& dosPath) {
    std::ostringstream bytes;
    bytes << std::ifstream(platform::drives::hostPath(dosPath), std::ios::binary).rdbuf();
    return bytes.str();
}

// Files by their DOS paths with their bytes; "" stands for a missing file.
using FileImages = std::map<std::string, std::string>;

inline FileImages imagesOf(const std::vector<std::string>& dosPaths) {
    FileImages images;
    for (const std::string& path : dosPaths) images[path] = hostBytes(path);
    return images;
}

inline void putImages(const FileImages& images) {
    for (const auto& [path, bytes] : images) {
        const std::string host = platform::drives::hostPath(path);
        if (bytes.empty()) std::remove(host.c_str());
        else std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
    }
}

// One operation to cut off at every step in turn. Each round starts from `restore`, runs the
// operation in a child cut off at its step and names the state an independent reader finds
// (`stateAfterCrash`, "" for neither previous nor new, which fails the test).
//
// Losses often show only at the next ordinary action on what the crash left: with
// `nextOperation` the round then runs it in an ordinary child as the program would after
// starting again (another sale, a buy, a listing, ...), and `checkNothingLost` looks with the
// independent reader whether everything held before is still there (every record, position,
// quantity, price and date); false counts as "lost after the next operation" and fails.
//
// When `checkSecondRun` is given, the round (after a fresh cut at the same step, when it ran
// the next operation) runs the operation once more in an ordinary child, as the user would
// who repeats what was cut off, and has it look at the result.
struct CrashTest {
    std::string name;  // for the trace and the figures
    std::function<void()> restore;
    std::function<void()> operation;
    std::function<void()> prepare;  // in each child (and before the counting run), optional
    std::function<std::string()> stateAfterCrash;
    std::function<void()> checkSecondRun = {};    // optional
    std::function<void()> nextOperation = {};     // optional
    std::function<bool()> checkNothingLost = {};  // with nextOperation
};

constexpr const char* lostAfterNextOperation = "lost after the next operation";

// How often each state was found, with the number of steps under "steps" and the rounds that
// lost something at the next operation under lostAfterNextOperation.
inline std::map<std::string, int> cutOffAtEveryStep(const CrashTest& test) {
    test.restore();
    if (test.prepare) test.prepare();
    std::map<std::string, int> found;
    const int steps = stepsOf(test.operation);
    found["steps"] = steps;
    EXPECT_GT(steps, 1) << test.name;  // a delete: its unlink and the commit of its folder
    EXPECT_EQ(bool(test.nextOperation), bool(test.checkNothingLost)) << test.name;
    int lost = 0;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(test.name + ": crash at step " + std::to_string(step) + " of " + std::to_string(steps));
        auto cutOff = [&] {
            test.restore();
            EXPECT_EQ(runInChild(step, test.operation, test.prepare), platform::faults::crashStatus);
            return test.stateAfterCrash();
        };
        const std::string state = cutOff();
        ++found[state.empty() ? "neither" : state];
        EXPECT_FALSE(state.empty());
        if (test.nextOperation) {
            SCOPED_TRACE("after the next operation");
            EXPECT_EQ(runInChild(-1, test.nextOperation, test.prepare), 0);
            const bool nothingLost = test.checkNothingLost();
            EXPECT_TRUE(nothingLost);
            if (!nothingLost) ++lost;
        }
        if (test.checkSecondRun) {
            if (test.nextOperation) {
                EXPECT_EQ(cutOff(), state);
            }
            EXPECT_EQ(runInChild(-1, test.operation, test.prepare), 0);
            test.checkSecondRun();
        }
    }
    std::printf("crash test of %s: %d steps;", test.name.c_str(), steps);
    for (const auto& [state, count] : found)
        if (state != "steps") std::printf(" %s %d,", state.c_str(), count);
    if (test.nextOperation) {
        found[lostAfterNextOperation] = lost;
        std::printf(" %s %d,", lostAfterNextOperation, lost);
    }
    std::printf("\n");
    return found;
}

}  // namespace kqtest
