// A private drive C in a scratch folder, with the page folders, no faults pending and the
// virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"

class ScratchDrive : public kqtest::ScratchFolderTest {
protected:
    ScratchDrive() : ScratchFolderTest("kq-pages") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        std::filesystem::create_directories(root / "C" / "kq_daten" / "kq_seite");
        std::filesystem::create_directories(root / "C" / "kq_daten" / "kq_text");
        mapDrives("C");
        platform::faults::reset();
        platform::clock::useVirtual();
    }
    void TearDown() override {
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }
    // Host files on drive C by their path below it; putHost makes no folders.
    std::string hostBytes(const std::string& relative) { return get(std::filesystem::path("C") / relative); }
    void putHost(const std::string& relative, const std::string& bytes) {
        std::ofstream(root / "C" / relative, std::ios::binary) << bytes;
    }
};
