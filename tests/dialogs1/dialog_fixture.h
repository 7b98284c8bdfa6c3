// Drives A, C and D in a private scratch folder (C current), the templates of these dialogs,
// and nothing left of the windows, faults and help calls of an earlier test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "scripted_user.h"
#include "user_control.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedUser;

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/kq-dialogs1-XXXXXX";
        root = ::mkdtemp(templ);
        for (const char* drive : {"A", "C", "D", "config", "data"}) fs::create_directories(root / drive);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        platform::drives::setMap({{'A', (root / "A").string()}, {'C', (root / "C").string()}, {'D', (root / "D").string()}});
        platform::faults::reset();
        platform::clock::useVirtual();
        platform::clearRecordedWinHelpCalls();
        programInstance = 1;
    }
    void TearDown() override {
        platform::resetWindows();
        platform::faults::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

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

// Texts and captions of the message boxes the user saw, in order.
inline std::vector<std::string> boxTexts(const ScriptedUser& user) {
    std::vector<std::string> texts;
    for (const auto& box : user.messageBoxes()) texts.push_back(box.text + " | " + box.caption);
    return texts;
}
