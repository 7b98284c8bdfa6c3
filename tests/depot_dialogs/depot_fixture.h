// Drive C in a private scratch folder with the depot folder, the portfolio templates, and
// nothing left of the windows, faults, help calls and hand-over values of an earlier test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/framework/dialog_base.h"
#include "app/state/config.h"
#include "app/state/handover.h"
#include "depot/dialogs/depot_dialogs.h"
#include "depot/trading.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedUser;

struct Depot {
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
};

class DepotDialogTest : public kqtest::ScratchFolderTest {
protected:
    DepotDialogTest() : ScratchFolderTest("kq-depot-dialogs") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        for (const char* folder : {"config", "data", "C/kq_daten/depot", "C/kq_daten/kq_text"})
            fs::create_directories(root / folder);
        useSettingsFolders();
        mapDrives("C");
        workDrive = 2;
        platform::faults::reset();
        platform::clock::useVirtual();
        platform::clearRecordedWinHelpCalls();
        programInstance = 1;
        registerDialogs(programInstance, depotDialogs());
        currentCosts = CostSettings{};
        currentDepotPath[0] = '\0';
        fileDialogMode = costDialogMode = depotOpenMode = 0;
    }
    void TearDown() override {
        platform::resetWindows();
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }

    // Host path of a depot folder file ("erstes.qxd").
    fs::path depotFile(const std::string& name) { return fs::path("C/kq_daten/depot") / name; }
    static void setPath(const char* path) { std::strcpy(currentDepotPath, path); }

    // A depot (made or replaced) with the given costs and positions "A", "B", ... of 10 pieces
    // at 100 DM.
    void makeDepot(const char* path, const CostSettings& costs, int positions) {
        DepotFileHeader h;
        std::vector<DepotPosition> list;
        for (int i = 0; i < positions; ++i) {
            DepotPosition p;
            std::snprintf(p.name, sizeof p.name, "WERT %03d", i + 1);
            std::strcpy(p.marketCode, "MNAM");
            p.securityNumber = int16_t(i + 1);
            p.quantity = 10;
            p.purchasePrice = 100;
            p.purchaseCosts = costs;
            p.purchaseSum = 1000;
            std::strcpy(p.purchaseDate, "02.01.1996");
            list.push_back(p);
        }
        ASSERT_TRUE(rewriteDepot(path, h, costs, list));
    }
};
