// Temporary folders go with the process that made them, however it ends short of SIGKILL,
// and a forked child never takes its parent's.
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs `body` in a child that reports the folder it made through a pipe; returns that path.
template <class Body>
fs::path folderOfChild(Body body) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const fs::path folder = kqtest::makeTempFolder("kq-temp-test");
        std::ofstream(folder / "datei.txt") << "x";
        const std::string text = folder.string() + "\n";
        if (::write(pipeEnds[1], text.data(), text.size()) != ssize_t(text.size())) std::_Exit(3);
        body();
        std::_Exit(0);
    }
    ::close(pipeEnds[1]);
    char buffer[600] = {};
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    std::string path(buffer, size_t(std::max<ssize_t>(n, 0)));
    if (!path.empty()) path.pop_back();
    return path;
}

TEST(TempFolder, GoesWithItsProgramHoweverItEnds) {
    struct Case {
        const char* how;
        void (*end)();
    } cases[] = {
        {"exit", [] { std::exit(1); }},
        {"abort", [] { std::abort(); }},
        // A crash by a signal the sanitizers leave alone: their own report of a SIGSEGV would
        // count as a finding of the sanitizer suite.
        {"SIGILL", [] { ::raise(SIGILL); }},
        {"SIGTERM", [] { ::raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const fs::path folder = folderOfChild(c.end);
        ASSERT_FALSE(folder.empty());
        EXPECT_FALSE(fs::exists(folder));
    }
}

TEST(TempFolder, AForkedChildLeavesItsParentsFolder) {
    const kqtest::TempFolder folder("kq-temp-test");
    for (void (*end)() : {+[] { std::exit(0); }, +[] { std::abort(); }}) {
        const pid_t child = ::fork();
        if (child == 0) end();
        ::waitpid(child, nullptr, 0);
        EXPECT_TRUE(fs::exists(folder.path()));
    }
}

TEST(TempFolder, IsRemovedAtTheEndOfItsScope) {
    fs::path path;
    {
        const kqtest::TempFolder folder("kq-temp-test");
        path = folder.path();
        std::ofstream(path / "datei.txt") << "x";
        ASSERT_TRUE(fs::exists(path / "datei.txt"));
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
