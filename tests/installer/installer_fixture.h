// Drives A (an installation set), C and D in a scratch folder, C current, the Program Manager
// stand-in writing into the scratch folder's XDG folders, and a scripted user.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "installer/installation.h"
#include "installer/installer.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "platform/progman.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedUser;

class InstallerTest : public kqtest::ScratchFolderTest {
protected:
    InstallerTest() : ScratchFolderTest("kq-installer") {}

    void SetUp() override {
        ScratchFolderTest::SetUp();
        useSettingsFolders();
        mapDrives("ACD");
        platform::faults::reset();
        platform::clock::useVirtual();
        progman = {(root / "data").string(), (root / "config").string(), (root / "bin/winhelp").string()};
    }
    void TearDown() override {
        platform::progman::stop();
        platform::resetWindows();
        platform::drives::fixedFreeSpace().clear();
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }

    // A small set on drive A: each file holds its own name (the "_" files uncompressed, which
    // the expansion passes through).
    void putSmallSet() {
        for (const CopyRow& row : copyTable) put(setFile(row), std::string("bytes of ") + row.source);
    }
    static std::string setFile(const CopyRow& row) {
        std::string tail = row.source + 1;  // after the ':'
        std::string path = "A";
        for (char c : tail) path += c == '\\' ? '/' : c;
        return path;
    }
    static std::string onD(const char* target) {
        std::string path = "D";
        for (const char* c = target; *c; ++c) path += *c == '\\' ? '/' : *c;
        return path;
    }

    // The length a file of the built set has once installed: the length an SZDD header states
    // for a compressed one, its own size otherwise.
    static long long expandedSize(const CopyRow& row) {
        const fs::path file = fs::path(KQ_INSTALL_SET) / setFile(row).substr(2);
        std::ifstream in(file, std::ios::binary);
        std::string header(14, '\0');
        in.read(header.data(), 14);
        if (header.compare(0, 4, "SZDD") != 0) return static_cast<long long>(fs::file_size(file));
        long long length = 0;
        for (int i = 13; i >= 10; --i) length = length * 256 + static_cast<unsigned char>(header[i]);
        return length;
    }

    void startProgramManager() { ASSERT_NE(platform::progman::start(progman), 0); }

    // Source `from`, target `to` through both dialogs; the planned answers follow.
    ScriptedUser& chooseDrives(ScriptedUser& user, int from, int to) {
        return user
            .then([&user, from] {
                user.click(5000 + from);
                user.click(IDOK);
            })
            .then([&user, to] {
                user.click(5000 + to);
                user.click(IDOK);
            });
    }

    int runInstallation(ScriptedUser& user) {
        return user.run([] { return runInstaller(1, 0, SW_SHOWNORMAL); });
    }

    std::string ini(const char* section, const char* key) {
        std::string text = get("D/kq_syst/kq_card.ini");
        std::string wanted = std::string(key) + "=";
        size_t inSection = text.find(std::string("[") + section + "]");
        if (inSection == std::string::npos) return "<no section>";
        size_t at = text.find("\n" + wanted, inSection);
        if (at == std::string::npos) return "<no key>";
        at += wanted.size() + 1;
        return text.substr(at, text.find('\r', at) - at);
    }

    platform::progman::Settings progman;
};

inline const char* finalMessage = "Installation\n von Kurslupe\n V1.2\nbeendet!\nViel Spaß!";
