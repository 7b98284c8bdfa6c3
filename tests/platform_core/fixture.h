// A private scratch folder per test: drive C (and D) in it, the settings folder in it, no
// faults pending, the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

class ScratchDrives : public kqtest::ScratchFolderTest {
protected:
    ScratchDrives() : ScratchFolderTest("kq-core") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        fs::create_directories(root / "config");
        useSettingsFolders();
        ::unsetenv("KQ_DRIVES");
        mapDrives("CD");
        platform::faults::reset();
        platform::clock::useVirtual();
    }
    void TearDown() override {
        platform::faults::reset();
        platform::drives::fixedFreeSpace().clear();
        ScratchFolderTest::TearDown();
    }
};
