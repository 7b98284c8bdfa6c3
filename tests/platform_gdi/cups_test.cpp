// The system-printer driver against a real CUPS daemon of the test's own: pages and printouts of
// several sheets arrive in the queue as the program drew them, and the spooler's refusals (a
// stopped queue, one that rejects jobs, a queue that does not exist) reach the print job's
// message. Skipped, with the reason, where no CUPS daemon can run.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/framework/dialog_base.h"
#include "platform/printers.h"
#include "print/print_document.h"
#include "print/print_strings.h"
#include "print/printer_device.h"
#include "private_cups.h"
#include "scripted_user.h"
#include "win/windows.h"

namespace {

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// One line of text on each sheet: "Blatt <n> Börse München".
class SheetsPrintout : public PrintDocument {
public:
    SheetsPrintout(const char* title, int sheets) : PrintDocument(title), sheets(sheets) {}
    void printPage(HDC hdc, int16_t page, SIZE, RECT, int) override {
        printed = page;
        SetMapMode(hdc, MM_LOMETRIC);
        std::string line = "Blatt " + std::to_string(page) + " B\xF6rse M\xFCnchen";
        TextOut(hdc, 200, -200, line.c_str(), int(line.size()));
        Rectangle(hdc, 150, -150, 1800, -300);
    }
    bool hasNextPage() override { return printed < sheets; }
    int sheets;
    int printed = 0;
};

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cups.failure().empty()) GTEST_SKIP() << "no private CUPS daemon here: " << cups.failure();
        platform::registerPrinterDrivers();
        programInstance = 1;
        registerPrintStrings(programInstance);
    }
    void TearDown() override { device.clearDevice(); }

    // Prints through the program's print job on the device and returns the message boxes shown.
    // A refused job is expected to show exactly one message, which the user acknowledges.
    std::vector<std::string> print(const char* queue, int sheets, bool* result, bool refused = false) {
        device.setDevice(queue, "CUPS", "LPT1:");
        SheetsPrintout printout("KQ-Test", sheets);
        platform::testing::ScriptedUser user;
        if (refused) user.answer(IDOK);
        bool ok = user.run([&] { return device.print(&printout); });
        if (result) *result = ok;
        std::vector<std::string> texts;
        for (const auto& box : user.messageBoxes()) texts.push_back(box.caption + "|" + box.text);
        return texts;
    }

    PrivateCups cups;
    PrinterDevice device;
};

TEST_F(CupsPrinting, APageAndAPrintoutOfThreeSheetsArriveAsDrawn) {
    bool ok = false;
    EXPECT_TRUE(print("Standard", 1, &ok).empty());
    EXPECT_TRUE(ok);
    auto first = cups.waitForJob(1);
    ASSERT_FALSE(first.empty()) << "the default queue received no job";
    EXPECT_NE(run("pdfinfo '" + first.string() + "'").find("Pages:           1\n"), std::string::npos);
    EXPECT_NE(run("pdftotext '" + first.string() + "' -").find("Blatt 1 B\xC3\xB6rse M\xC3\xBCnchen"),
              std::string::npos);

    EXPECT_TRUE(print("kqtest", 3, &ok).empty());
    EXPECT_TRUE(ok);
    auto second = cups.waitForJob(2);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(run("pdfinfo '" + second.string() + "'").find("Pages:           3\n"), std::string::npos);
    for (int sheet = 1; sheet <= 3; ++sheet) {
        std::string text = run("pdftotext -f " + std::to_string(sheet) + " -l " + std::to_string(sheet) + " '" +
                               second.string() + "' -");
        EXPECT_NE(text.find("Blatt " + std::to_string(sheet) + " B"), std::string::npos) << sheet << ": " << text;
    }
}

TEST_F(CupsPrinting, TheSpoolersRefusalsReachThePrintJobsMessage) {
    const std::string aborted = "Fehler Druck |'KQ-Test' Druck abgebrochen.";
    struct Case {
        const char* what;
        const char* before;  // CUPS tool run before printing
        const char* queue;
    };
    for (const Case& c :
         {Case{"queue stopped", "cupsdisable kqtest", "kqtest"},
          Case{"queue rejecting jobs", "cupsreject kqtest", "kqtest"}, Case{"queue missing", "true", "Verschwunden"}}) {
        ASSERT_TRUE(cups.tool("cupsenable kqtest") && cups.tool("cupsaccept kqtest"));
        ASSERT_TRUE(cups.tool(c.before)) << c.what;
        bool ok = true;
        EXPECT_EQ(print(c.queue, 2, &ok, true), std::vector<std::string>{aborted}) << c.what;
        EXPECT_FALSE(ok) << c.what;
    }
}

}  // namespace
