// Drive C in a private scratch folder per test, with the quote database directories.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"

class ScratchDrive : public kqtest::ScratchFolderTest {
protected:
    ScratchDrive() : ScratchFolderTest("kq-quotes") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        std::filesystem::create_directories(root / "kq_daten" / "muenchen" / "protokol");
        std::filesystem::create_directories(root / "kq_daten" / "depot");
        platform::drives::setMap({{'C', root.string()}});   // the folder itself is drive C
        platform::faults::reset();
    }
    void TearDown() override {
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }

    // The bytes of a file on drive C, by its path below the root ("kq_daten/bp_daten.qxs").
    std::string bytes(const std::string& relative) { return get(relative); }
    long long length(const std::string& relative) {
        std::error_code ec;
        auto n = std::filesystem::file_size(root / relative, ec);
        return ec ? -1 : (long long)n;
    }
    bool exists(const std::string& relative) { return there(relative); }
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
