// The fixtures of the dialog tests: drives in a private scratch folder, and nothing left of the
// windows, faults and help calls of an earlier test; DialogTest with drives A, C and D (C
// current) and the user's settings folders.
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

// A private scratch folder with the drives `letters` (the first current) for one dialog test,
// and nothing left of the windows, faults and help calls of an earlier test.
class DialogFolderTest : public kqtest::ScratchFolderTest {
protected:
    DialogFolderTest(std::string prefix, std::string letters)
        : ScratchFolderTest(std::move(prefix)), letters(std::move(letters)) {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        mapDrives(letters);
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

private:
    std::string letters;
};

class DialogTest : public DialogFolderTest {
protected:
    DialogTest() : DialogFolderTest("kq-dialogs", "ACD") {}
    void SetUp() override {
        DialogFolderTest::SetUp();
        for (const char* folder : {"config", "data"}) fs::create_directories(root / folder);
        useSettingsFolders();
    }
};
