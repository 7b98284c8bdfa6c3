// A private scratch folder for each test below /tmp, gone again after the test (also after a
// test that fails or crashes), with the drives mapped into it and host file helpers relative
// to it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "temp_folder.h"

namespace kqtest {

class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : prefix(std::move(prefix)) {}

    void SetUp() override;     // a fresh /tmp/<prefix>-XXXXXX as root
    void TearDown() override;  // removes root with all it holds

    // Every letter a drive in root/<letter> (created); no other drive stays mapped.
    void mapDrives(std::string_view letters);
    // The user's settings and data folders (XDG) in root/config and root/data.
    void useSettingsFolders();

    // Host files by their path below root.
    void put(const std::filesystem::path& relative, const std::string& bytes);
    std::string get(const std::filesystem::path& relative);
    bool there(const std::filesystem::path& relative);

    std::filesystem::path root;

private:
    std::string prefix;
};

}  // namespace kqtest
