// The page dialog on drive C in a scratch folder, the emulated card broadcasting the TTI
// pages of tests/data/page_dialog/tti on the virtual clock, the shared fonts and a printer
// of win.ini (the PDF driver unless a test names another).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "app/state/handover.h"
#include "card/card_config.h"
#include "cardemu/card_ports.h"
#include "cardemu/emulated_card.h"
#include "message_boxes.h"
#include "observed_page_dialog.h"
#include "pages/dialogs/page_dialog.h"
#include "pages/page_buffers.h"
#include "pages/page_file.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "platform/ports.h"
#include "platform/printers.h"
#include "platform/testdriver.h"
#include "print/fonts.h"
#include "print/print_strings.h"
#include "print/printer_device.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedUser;

// A script of the person's actions, one at a time, each either after the dialog has become
// idle again (the usual) or during an operation that drains the queue (a wait, a print).
class Script {
public:
    Script(ScriptedUser& user, ObservedPageDialog& dialog) : user(user), dialog(dialog) {}

    Script& then(std::function<void()> action) { return add(false, std::move(action)); }
    Script& during(std::function<void()> action) { return add(true, std::move(action)); }

    int run() {
        if (!actions.empty()) schedule();
        return user.run([&] { return runModal(0, &dialog); });
    }

private:
    struct Action {
        bool during;
        std::function<void()> act;
    };
    Script& add(bool during, std::function<void()> act) {
        actions.push_back({during, std::move(act)});
        return *this;
    }
    void schedule() {
        user.then([this] { step(); });
    }
    void step() {
        Action& a = actions[next];
        const bool busy = dialog.depth > 0;
        if (!a.during && busy) {
            schedule();  // the operation is still under way; the person waits
            return;
        }
        if (a.during && !busy) ADD_FAILURE() << "action " << next << " was meant to come while the dialog works";
        ++next;
        if (next < actions.size()) schedule();
        a.act();
    }

    ScriptedUser& user;
    ObservedPageDialog& dialog;
    std::vector<Action> actions;
    size_t next = 0;
};

class PageDialogTest : public kqtest::ScratchFolderTest {
protected:
    PageDialogTest() : ScratchFolderTest("kq-page-dialog") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        for (const char* folder : {"C/kq_daten/kq_seite", "C/kq_daten/kq_text", "config", "data", "druck"})
            fs::create_directories(root / folder);
        useSettingsFolders();
        mapDrives("C");
        platform::faults::reset();
        platform::clock::useVirtual();
        platform::clearRecordedWinHelpCalls();
        platform::testdriver::reset();
        platform::registerPrinterDrivers();
        programInstance = 1;
        registerPageDialogTemplate(programInstance);
        registerPrintStrings(programInstance);
        portBase = 0x300;
        waitCount = 0;
        selectedPageFile[0] = '\0';

        std::string error;
        auto source = cardemu::openTtiDirectory(std::string(PAGE_DIALOG_DATA) + "/tti", &error);
        ASSERT_TRUE(source) << error;
        card = std::make_shared<cardemu::EmulatedCard>(std::move(source), [] { return platform::clock::nowMicros(); });
        platform::ports::install(std::make_shared<cardemu::CardPorts>(card));
        usePrinter(printer.empty() ? "PDF-Drucker,PDF,PDF:" + (root / "druck").string() : printer);
    }
    void TearDown() override {
        delete printerDevice;
        printerDevice = nullptr;
        deleteFonts();
        platform::resetWindows();
        platform::ports::install(nullptr);
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }

    // The default printer of win.ini and the printer device made from it. The fonts come
    // from the PDF printer, as a printer that cannot be loaded has no context to make them.
    void usePrinter(const std::string& device) {
        fs::create_directories(fs::path(platform::winIniPath()).parent_path());
        auto winIni = [](const std::string& entry) {
            std::ofstream(platform::winIniPath(), std::ios::binary) << "[windows]\r\ndevice=" << entry << "\r\n";
        };
        ScriptedUser quiet;
        quiet.run([&] {
            winIni("PDF-Drucker,PDF,PDF:" + (root / "druck").string());
            createFonts();
            winIni(device);
            printerDevice = new PrinterDevice();
        });
    }

    // The win.ini printer of the test; the PDF driver writing into the scratch folder unless
    // a fixture names another.
    std::string printer;

    fs::path seite(const std::string& name) { return root / "C/kq_daten/kq_seite" / name; }
    fs::path text(const std::string& name) { return root / "C/kq_daten/kq_text" / name; }

    std::string bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A stored page whose rows say which page it is: "SEITE <name> ZEILE <row>".
    void storePage(const std::string& name) {
        std::vector<PageCell> cells(pageCellCount);
        for (int r = 0; r < pageRows; ++r) {
            char row[64];
            std::snprintf(row, sizeof row, "SEITE %s ZEILE %02d", name.c_str(), r);
            for (int c = 0; c < pageColumns && row[c]; ++c)
                cells[size_t(r * pageColumns + c)].character = uint8_t(row[c]);
        }
        PageFileHeader header{int16_t(std::stoi(name.substr(0, 3))), int16_t(std::stoi(name.substr(3))), 0, 0};
        ASSERT_TRUE(writePageFile(("\\kq_daten\\kq_seite\\" + name + ".pag").c_str(), header, cells.data()));
    }

    // The list line of a stored page file, by its name without extension.
    static int lineOf(const ScriptedUser& user, const std::string& name) {
        auto lines = user.lines(PageDialog::storedList);
        for (size_t i = 0; i < lines.size(); ++i)
            if (strncasecmp(lines[i].c_str(), name.c_str(), name.size()) == 0) return int(i);
        ADD_FAILURE() << "no stored page " << name;
        return 0;
    }

    std::shared_ptr<cardemu::EmulatedCard> card;
};

// The test printer driver as the default printer.
class TestDriverTest : public PageDialogTest {
protected:
    void SetUp() override {
        printer = "Testdrucker,TESTDRV,LPT1:";
        PageDialogTest::SetUp();
    }
};
