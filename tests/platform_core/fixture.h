// A private scratch folder per test: drive C (and D) in it, the settings folder in it, no
// faults pending, the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"

namespace fs = std::filesystem;

class ScratchDrives : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/kq-core-XXXXXX";
        root = ::mkdtemp(templ);
        fs::create_directories(root / "C");
        fs::create_directories(root / "D");
        fs::create_directories(root / "config");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::unsetenv("KQ_DRIVES");
        platform::drives::setMap({{'C', (root / "C").string()}, {'D', (root / "D").string()}});
        platform::faults::reset();
        platform::clock::useVirtual();
    }
    void TearDown() override {
        platform::faults::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Host file helpers, relative to the scratch folder.
    void put(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    std::string get(const fs::path& relative) {
        std::ifstream in(root / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool there(const fs::path& relative) { return fs::exists(root / relative); }

    fs::path root;
};
