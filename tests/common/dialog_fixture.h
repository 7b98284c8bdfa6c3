// Drives A, C and D in a private scratch folder (C current), the templates of these dialogs,
// and nothing left of the windows, faults and help calls of an earlier test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedUser;

class DialogTest : public kqtest::ScratchFolderTest {
protected:
    DialogTest() : ScratchFolderTest("kq-dialogs") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        for (const char* folder : {"config", "data"}) fs::create_directories(root / folder);
        useSettingsFolders();
        mapDrives("ACD");
        platform::faults::reset();
        platform::clock::useVirtual();
        platform::clearRecordedWinHelpCalls();
        programInstance = 1;
    }
    void TearDown() override {
        platform::resetWindows();
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }
};
