// A private drive C in a scratch folder, with the page folders, no faults pending and the
// virtual clock.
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

class ScratchDrive : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kq-pages-XXXXXX";
        root = ::mkdtemp(pattern);
        std::filesystem::create_directories(root / "C" / "kq_daten" / "kq_seite");
        std::filesystem::create_directories(root / "C" / "kq_daten" / "kq_text");
        platform::drives::setMap({{'C', (root / "C").string()}});
        platform::faults::reset();
        platform::clock::useVirtual();
    }
    void TearDown() override {
        platform::faults::reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string hostBytes(const std::string& relative) {
        std::ifstream in(root / "C" / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void putHost(const std::string& relative, const std::string& bytes) {
        std::ofstream(root / "C" / relative, std::ios::binary) << bytes;
    }

    std::filesystem::path root;
};
