// Drive C in a private scratch folder per test, with the quote database directories.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/drives.h"
#include "platform/faults.h"

class ScratchDrive : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/kq-quotes-XXXXXX";
        root = ::mkdtemp(templ);
        std::filesystem::create_directories(root / "kq_daten" / "muenchen" / "protokol");
        std::filesystem::create_directories(root / "kq_daten" / "depot");
        platform::drives::setMap({{'C', root.string()}});
        platform::faults::reset();
    }
    void TearDown() override {
        platform::faults::reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The bytes of a file on drive C, by its path below the root ("kq_daten/bp_daten.qxs").
    std::string bytes(const std::string& relative) {
        std::ifstream in(root / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void put(const std::string& relative, const std::string& content) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << content;
    }
    long long length(const std::string& relative) {
        std::error_code ec;
        auto n = std::filesystem::file_size(root / relative, ec);
        return ec ? -1 : (long long)n;
    }
    bool exists(const std::string& relative) { return std::filesystem::exists(root / relative); }

    std::filesystem::path root;
};

// Little-endian helpers for hand-made file images.
inline void le16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void le32(std::string& s, long v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void field(std::string& s, const char* text, size_t width) {
    std::string t(text);
    t.resize(width, '\0');
    s += t;
}
