// Fonts, the printer device of win.ini, and the print job on the test driver.
#include <cstring>

#include "app/framework/dialog_base.h"
#include "app/framework/scan_peek.h"
#include "platform/faults.h"
#include "platform/libraries.h"
#include "platform/printers.h"
#include "platform/testdriver.h"
#include "print/fonts.h"
#include "print/print_document.h"
#include "print/print_strings.h"
#include "print/printer_device.h"
#include "shell_fixture.h"

using platform::testing::ScriptedUser;

namespace {

// Records each call of printPage; ends after `pages` pages.
class CountingPrintout : public PrintDocument {
public:
    // The parameters hide the members of the same name, hence this-> in the body. banding belongs
    // to the base class and so cannot stand in the initializer list.
    CountingPrintout(const char* title, int pages, bool banding) : PrintDocument(title), pages(pages) {
        this->banding = banding;
    }
    // The page number is stored for each call, so a page printed in bands appears several times.
    // In MM_LOMETRIC a unit is 0.1 mm and y grows upwards: the title stands 10 mm in and 10 mm
    // down.
    void printPage(HDC hdc, int16_t page, SIZE, RECT band, int flags) override {
        calls.push_back({page, flags});
        SetMapMode(hdc, MM_LOMETRIC);
        TextOut(hdc, 100, -100, title, static_cast<int>(std::strlen(title)));
    }
    // Goes by the last page number and not by the number of calls, which banding multiplies: after
    // four bands of page 1 of 2 it compares 1 < 2 and goes on. Before the first call it compares
    // 0.
    bool hasNextPage() override { return static_cast<int>(calls.empty() ? 0 : calls.back().first) < pages; }
    int pages;
    std::vector<std::pair<int, int>> calls;
};

// The program is not started here; each test writes its own win.ini first and then creates the
// fonts or the device that read it.
class PrinterTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        registerPrintStrings(programInstance);
        platform::testdriver::reset();
    }
    // printerDevice is a global owned by the tests. It is set to null after the delete so that the
    // next test's delete does not free it twice.
    void TearDown() override {
        delete printerDevice;
        printerDevice = nullptr;
        deleteFonts();
        ShellTest::TearDown();
    }
};

}  // namespace

TEST_F(PrinterTest, DeviceEntryWithoutPortGivesNoPrinterButFonts) {
    // A device entry has the form name,driver,port; here the port is left out.
    writeWinIni("[windows]\r\ndevice=Nadeldrucker,TESTDRV\r\n");
    ScriptedUser user;
    user.answer(IDOK);
    user.run([] { createFonts(); });
    EXPECT_EQ(boxTexts(user), std::vector<std::string>{"Kein Druckertreiber gefunden!"});
    EXPECT_EQ(user.messageBoxes()[0].flags, static_cast<UINT>(MB_ICONSTOP));
    // The missing printer must not cost any of the six fonts, those for printing included.
    for (HFONT font : {smallScreenFont, boldScreenFont, fixedScreenFont, printTextFont, printLargeFont, printTitleFont})
        EXPECT_NE(font, 0);
}

TEST_F(PrinterTest, WithoutTheFixedStockFontThePrinterFontsAreMissingAndThatIsTold) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    // Armed directly before createFonts, so that its request for the stock font is the one that
    // fails.
    platform::faults::failNext(platform::faults::Operation::stockObject);
    ScriptedUser user;
    user.answer(IDOK);
    user.run([] { createFonts(); });
    ASSERT_EQ(boxTexts(user), std::vector<std::string>{"Kein ANSI_FIXED_FONT gefunden!"});
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(printTextFont, HFONT(0));
    EXPECT_NE(smallScreenFont, HFONT(0));
    // Shows that the injected failure was really used up and the box did not come from something
    // else.
    EXPECT_EQ(platform::faults::pending(), 0);
}

TEST_F(PrinterTest, FontsHaveTheirSizesAndAllGoAtShutdown) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    // Only the difference counts, so GDI objects that exist already do not disturb the check: six
    // fonts are added and all six must go again.
    int before = platform::liveGdiObjects();
    ScriptedUser user;
    user.run([] { createFonts(); });
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_EQ(platform::liveGdiObjects(), before + 6);

    LOGFONT font;
    GetObject(printLargeFont, sizeof font, &font);
    EXPECT_EQ(font.lfHeight, 80);
    EXPECT_EQ(font.lfWidth, 40);
    GetObject(boldScreenFont, sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "Helv");
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.lfWeight, 700);

    // TearDown calls deleteFonts a second time, so it has to bear being called with the fonts
    // already gone.
    deleteFonts();
    EXPECT_EQ(platform::liveGdiObjects(), before);
}

TEST_F(PrinterTest, UnknownDriverMakesTheDeviceUnusable) {
    // The blanks after the commas are deliberate input: the driver name checked below must come
    // out without them.
    writeWinIni("[windows]\r\ndevice=Irgendwas, GIBTSNICHT, LPT1:\r\n");
    printerDevice = new PrinterDevice();
    EXPECT_EQ(printerDevice->state, -1);
    EXPECT_STREQ(printerDevice->driver, "GIBTSNICHT");
    EXPECT_EQ(printerDevice->createPrinterDC(), 0);

    CountingPrintout statement("Druck Depot", 1, false);
    ScriptedUser user;
    user.answer(IDOK);
    // A device that could not be set up fails the job before any page, with one box that names the
    // document's title.
    EXPECT_FALSE(user.run([&] { return printerDevice->print(&statement) ? 1 : 0; }));
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "'Druck Depot' Druck abgebrochen.");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Fehler Druck ");
    EXPECT_TRUE(statement.calls.empty());
}

TEST_F(PrinterTest, DriverSettingsAreCopiedAtSetup) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    printerDevice = new PrinterDevice();
    EXPECT_EQ(printerDevice->state, 0);
    ASSERT_NE(printerDevice->devMode, nullptr);
    // A driver may append private data to the DEVMODE, so its size is a lower bound.
    EXPECT_GE(printerDevice->devModeSize, static_cast<int16_t>(sizeof(DEVMODE)));
    EXPECT_STREQ(printerDevice->port, "LPT1:");
    printerDevice->clearDevice();
    // Cleared is a state of its own, apart from 0 for ready and -1 for a driver that cannot be
    // used; the driver library must be released as well.
    EXPECT_EQ(printerDevice->state, -2);
    EXPECT_EQ(platform::loadedLibraryCount(), 0);
}

TEST_F(PrinterTest, PagesAndBandsOfAJob) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    struct Case {
        const char* name;
        int bands;
        bool bandInfo;
        int pages;
        size_t expectedCalls;
    };
    // The expected calls are pages times bands, with 0 bands counting as one call for the whole
    // page: 2 pages in 4 bands give 8.
    const Case cases[] = {
        {"one page, no banding", 0, false, 1, 1},
        {"three pages, no banding", 0, false, 3, 3},
        {"two pages in four bands", 4, false, 2, 8},
        {"two pages in three bands with BANDINFO", 3, true, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testdriver::Settings settings;
        settings.bandsPerPage = c.bands;
        settings.bandInfo = c.bandInfo;
        // The driver gets its settings before the device is created, and each case gets a new
        // device so that nothing carries over from the one before.
        platform::testdriver::reset(settings);
        delete printerDevice;
        printerDevice = new PrinterDevice();

        CountingPrintout printout("Probe", c.pages, true);
        ScriptedUser user;
        EXPECT_TRUE(user.run([&] { return printerDevice->print(&printout) ? 1 : 0; }));
        ASSERT_EQ(printout.calls.size(), c.expectedCalls);
        int perPage = static_cast<int>(c.expectedCalls) / c.pages;
        // With 8 calls for 2 pages perPage is 4: calls 0 to 3 must carry page 1 and calls 4 to 7
        // page 2.
        for (size_t i = 0; i < printout.calls.size(); ++i) EXPECT_EQ(printout.calls[i].first, 1 + int(i) / perPage);
        EXPECT_EQ(platform::testdriver::pageCount(), c.pages);
        auto escapes = platform::testdriver::escapes();
        ASSERT_FALSE(escapes.empty());
        EXPECT_EQ(escapes.back(), ENDDOC);
    }
}

TEST_F(PrinterTest, SpoolerErrorsStopTheJobAndAreReportedOnce) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    struct Case {
        int code;
        bool reported;
        size_t messages;
    };
    // An error the spooler has already reported to the user must not bring a second box; one it
    // has not reported must bring exactly one.
    for (Case c : {Case{SP_OUTOFDISK, false, 1}, Case{SP_ERROR, true, 0}}) {
        platform::testdriver::reset();
        // The second NEWFRAME fails, so two of the five pages are printed before the job stops.
        platform::testdriver::failEscape(NEWFRAME, c.code, 2, c.reported);
        delete printerDevice;
        printerDevice = new PrinterDevice();
        CountingPrintout printout("Seiten", 5, false);
        ScriptedUser user;
        for (size_t i = 0; i < c.messages; ++i) user.answer(IDOK);
        EXPECT_FALSE(user.run([&] { return printerDevice->print(&printout) ? 1 : 0; }));
        EXPECT_EQ(printout.calls.size(), 2u);
        EXPECT_EQ(user.messageBoxes().size(), c.messages);
        // After a failed page the job must not be ended as if it were complete.
        for (int escape : platform::testdriver::escapes()) EXPECT_NE(escape, ENDDOC);
    }
}

TEST_F(PrinterTest, AJobTheSpoolerRefusesAtItsEndIsAFailureWithItsMessage) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    platform::testdriver::reset();
    // Both pages go through and only the closing escape fails, so print() must take its result
    // from ENDDOC too.
    platform::testdriver::failEscape(ENDDOC, SP_OUTOFDISK);
    delete printerDevice;
    printerDevice = new PrinterDevice();
    CountingPrintout printout("Seiten", 2, false);
    ScriptedUser user;
    user.answer(IDOK);
    EXPECT_FALSE(user.run([&] { return printerDevice->print(&printout) ? 1 : 0; }));
    EXPECT_EQ(printout.calls.size(), 2u);
    EXPECT_EQ(boxTexts(user), std::vector<std::string>{"'Seiten' Druck abgebrochen."});
}

TEST_F(PrinterTest, QueueDrainDispatchesAndReportsTheUserAbortOfTheJob) {
    writeWinIni("[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n");
    printerDevice = new PrinterDevice();
    ScriptedUser user;
    user.run([] {
        // A null window posts to the thread's own queue, giving drainMessages something to remove;
        // PM_NOREMOVE below then only looks whether anything is left.
        PostMessage(0, WM_NULL, 0, 0);
        EXPECT_TRUE(drainMessages());
        MSG left;
        EXPECT_FALSE(PeekMessage(&left, 0, 0, 0, PM_NOREMOVE));
        printerDevice->userAbort = 1;
        // The queue is empty by now, so false comes from the abort flag alone. SCANPEEKMSG must
        // give the same answer, and clearing the flag must bring back true.
        EXPECT_FALSE(drainMessages());
        EXPECT_FALSE(SCANPEEKMSG(0, 0));
        printerDevice->userAbort = 0;
        EXPECT_TRUE(drainMessages());
        return 0;
    });
}
