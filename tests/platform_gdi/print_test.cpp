// The printer drivers: PDF output checked with poppler's tools, the test driver's bands, abort
// procedure and spooler failures, the device-mode entry points and unknown drivers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

#include "platform/printers.h"
#include "platform/testdriver.h"
#include "temp_folder.h"
#include "win/windows.h"

namespace fs = std::filesystem;
namespace td = platform::testdriver;

namespace {

// Sends documents through the PDF, system and test printer drivers and checks what comes out. PDF
// files are read back with command-line tools, while the test driver's pages and calls are read
// from the record it keeps. A job runs in a fixed order: create the context, STARTDOC, draw,
// NEWFRAME or NEXTBAND, then ENDDOC, and delete the context. The test driver's settings and record
// outlive a context, so they are reset between cases. The last tests call the drivers'
// ExtDeviceMode entry point, once with a real modal dialog.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // A command that cannot be started gives an empty string, the same as one that prints nothing.
    if (!pipe) return output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// For escapes without input; NEXTBAND and BANDINFO hand their result back through `output`.
int escape(HDC dc, int code, void* output = nullptr) { return Escape(dc, code, 0, nullptr, output); }

// The title's length is passed without the terminating zero.
int startDoc(HDC dc, const char* title) { return Escape(dc, STARTDOC, int(std::strlen(title)), title, nullptr); }

TEST(PdfDriver, WritesOnePdfPagePerSheetNamedAfterTheTitle) {
    const kqtest::TempFolder scratch("kq_gdi");
    const fs::path& folder = scratch.path();
    std::string port = "PDF:" + folder.string();
    HDC dc = CreateDC("PDF", "PDF-Drucker", port.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 200);  // A4 less 5 mm on each side
    // A4 is 297 mm high; 5 mm less at top and bottom leaves 287.
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 287);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING, 0);
    ASSERT_GT(startDoc(dc, "Druck Depot"), 0);
    HFONT font =
        CreateFont(50, 30, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, DRAFT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
    for (const char* line : {"Erste Seite B\xF6rse M\xFCnchen", "Zweite Seite"}) {
        // Mapping mode and font last for one sheet only: RestoreDC with -1 returns to this save.
        // That also takes the font out of the context, so it can be deleted at the end.
        SaveDC(dc);
        SetMapMode(dc, MM_LOMETRIC);
        SelectObject(dc, font);
        // In MM_LOMETRIC a unit is 0.1 mm and y grows upwards, so positions down the page are
        // negative. This frame starts 4 mm below the top and is 182 mm wide and 16 mm high.
        Rectangle(dc, 150, -40, 1970, -200);
        TextOut(dc, 180, -80, line, int(std::strlen(line)));
        RestoreDC(dc, -1);
        EXPECT_GT(escape(dc, NEWFRAME), 0);
    }
    EXPECT_GT(escape(dc, ENDDOC), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(font));

    std::string file = platform::lastPdfFile();
    ASSERT_EQ(fs::path(file).parent_path(), folder);
    std::string name = fs::path(file).filename().string();
    EXPECT_EQ(name.rfind("Druck_Depot_", 0), 0u) << name;
    // The time differs from run to run, so only the length is compared: 12 characters of title and
    // underscore, 15 of time stamp and 4 of extension make 31.
    EXPECT_EQ(name.size(), std::string("Druck_Depot_20261222-141500.pdf").size()) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no leftovers

    std::string info = run("pdfinfo '" + file + "'");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
    // Each page is extracted by itself, so text that landed on the wrong sheet is noticed.
    std::string first = run("pdftotext -f 1 -l 1 '" + file + "' -");
    std::string second = run("pdftotext -f 2 -l 2 '" + file + "' -");
    EXPECT_NE(first.find("Erste Seite B\xC3\xB6rse M\xC3\xBCnchen"), std::string::npos) << first;  // UTF-8 out
    EXPECT_EQ(first.find("Zweite"), std::string::npos);
    EXPECT_NE(second.find("Zweite Seite"), std::string::npos) << second;
}

TEST(PdfDriver, AbortedAndFailedDocumentsLeaveNoFile) {
    const kqtest::TempFolder scratch("kq_gdi");
    const fs::path& folder = scratch.path();
    std::string port = "PDF:" + folder.string();
    HDC dc = CreateDC("PDF.DRV", "PDF-Drucker", port.c_str(), nullptr);
    ASSERT_GT(startDoc(dc, "Abbruch"), 0);
    TextOut(dc, 10, 10, "x", 1);
    EXPECT_GT(escape(dc, ABORTDOC), 0);
    // The same context takes a new document after an abort.
    ASSERT_GT(startDoc(dc, "Offen gelassen"), 0);
    TextOut(dc, 10, 10, "x", 1);
    DeleteDC(dc);  // without ENDDOC
    EXPECT_TRUE(fs::is_empty(folder));

    // A folder that cannot be made fails the document at once.
    fs::path blocker = folder / "datei";
    // A plain file now stands where the output path needs a folder, so nothing can be created
    // below it.
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    std::fclose(f);
    std::string blocked = "PDF:" + (blocker / "unter").string();
    dc = CreateDC("PDF", "PDF-Drucker", blocked.c_str(), nullptr);
    EXPECT_LE(startDoc(dc, "Nichts"), 0);
    // The refused STARTDOC left no open document, so there is no page to finish.
    EXPECT_EQ(escape(dc, NEWFRAME), SP_ERROR);
    DeleteDC(dc);
}

TEST(SystemPrinterDriver, PrintsThroughQPrinterIntoTheFileOfAFilePort) {
    const kqtest::TempFolder scratch("kq_gdi");
    const fs::path& folder = scratch.path();
    // A FILE: port names the file itself, so the result is looked for under exactly this path and
    // not through lastPdfFile.
    std::string port = "FILE:" + (folder / "auftrag.pdf").string();
    HDC dc = CreateDC("CUPS", "Standard", port.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    ASSERT_GT(startDoc(dc, "KQ-Seiten"), 0);
    // Set once for both pages: the second TextOut relies on the same units after NEWFRAME.
    SetMapMode(dc, MM_LOMETRIC);
    TextOut(dc, 250, -100, "Seite 432", 9);
    EXPECT_GT(escape(dc, NEWFRAME), 0);
    TextOut(dc, 250, -100, "Seite 433", 9);
    EXPECT_GT(escape(dc, NEWFRAME), 0);
    EXPECT_GT(escape(dc, ENDDOC), 0);
    DeleteDC(dc);
    std::string file = (folder / "auftrag.pdf").string();
    EXPECT_NE(run("pdfinfo '" + file + "'").find("Pages:           2\n"), std::string::npos);
    EXPECT_NE(run("pdftotext -f 2 -l 2 '" + file + "' -").find("Seite 433"), std::string::npos);
}

TEST(PdfDriver, FileNamesKeepOnlySafeCharactersOfTheTitle) {
    const kqtest::TempFolder scratch("kq_gdi");
    const fs::path& folder = scratch.path();
    std::string port = "PDF:" + folder.string();
    // The 2 that ends each prefix is the first digit of the year, which shows that the time stamp
    // follows the title directly. Umlauts are spelled out, a run such as "/../" becomes one
    // underscore, and leading dots and slashes vanish. A title with nothing left becomes "Druck".
    struct Case {
        const char* title;
        const char* prefix;
    } cases[] = {
        {"KQ-Seiten", "KQ-Seiten_2"},
        {"B\xF6rse/../M\xFCnchen \xDF", "Boerse_Muenchen_ss_2"},
        {"../../etc/passwd", "etc_passwd_2"},
        {"", "Druck_2"},
        {"???", "Druck_2"},
    };
    for (const Case& c : cases) {
        HDC dc = CreateDC("PDF", "PDF-Drucker", port.c_str(), nullptr);
        ASSERT_GT(startDoc(dc, c.title), 0) << c.prefix;
        // ENDDOC without a NEWFRAME before it still has to leave a file.
        EXPECT_GT(escape(dc, ENDDOC), 0);
        DeleteDC(dc);
        fs::path file = platform::lastPdfFile();
        EXPECT_EQ(file.parent_path(), folder);
        EXPECT_EQ(file.filename().string().rfind(c.prefix, 0), 0u) << file;  // the time stamp follows
    }
}

TEST(PdfDriver, OutputFolderComesFromThePortThenWinIniThenTheDataDirectory) {
    const kqtest::TempFolder scratch("kq_gdi");
    const fs::path& home = scratch.path();
    // Copied into strings because setenv may invalidate what getenv returned. An unset variable is
    // kept as an empty string, which restore turns back into an unset one.
    std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Both directories move into the scratch folder before the profile is written and the output
    // folder is asked for.
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    // Neither the port nor the profile names a folder yet, so the data directory decides.
    EXPECT_EQ(platform::pdfOutputFolder("PDF:"), (home / "data" / "kurslupe" / "druck").string());
    WriteProfileString("PDF", "Ordner", "/srv/ausdrucke");
    EXPECT_EQ(platform::pdfOutputFolder("PDF:"), "/srv/ausdrucke");
    EXPECT_EQ(platform::pdfOutputFolder("PDF:/srv/druck"), "/srv/druck");
    // A port without the PDF: prefix names no folder, so the profile entry applies.
    EXPECT_EQ(platform::pdfOutputFolder("LPT1:"), "/srv/ausdrucke");
    auto restore = [](const char* name, const std::string& value) {
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str(), 1);
    };
    restore("XDG_CONFIG_HOME", oldConfig);
    restore("XDG_DATA_HOME", oldData);
}

// The count lasts for the whole process, not for one job: the first two calls answer true, the
// third and all later ones false. A second job using this procedure would be stopped at its first
// question.
BOOL countingAbortProc(HDC, int) {
    static int calls = 0;
    return ++calls < 3;  // the third question answers: stop
}

// Opening a context resets the driver with the given settings first, so each case reads only the
// record of its own job. Anything else that changes the driver's state, such as failEscape, has to
// come after open.
class TestDriver : public ::testing::Test {
protected:
    void SetUp() override { td::reset(); }
    HDC open(const td::Settings& settings) {
        td::reset(settings);
        HDC dc = CreateDC("TESTDRV", "Testdrucker", "LPT1:", nullptr);
        // ASSERT_NE would not compile here, since it returns without a value and this method
        // returns a context.
        EXPECT_NE(dc, 0);
        return dc;
    }
};

TEST_F(TestDriver, BandsCoverThePageAndAnEmptyBandEndsIt) {
    // The text band comes on top of the graphics bands: 3 bands with textFirst make 4.
    struct Case {
        int bands;
        bool textFirst;
        int expected;
    } cases[] = {{3, false, 3}, {3, true, 4}, {1, false, 1}};
    for (const Case& c : cases) {
        td::Settings settings;
        settings.bandsPerPage = c.bands;
        settings.textBandFirst = c.textFirst;
        HDC dc = open(settings);
        EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING, 0);
        int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
        ASSERT_GT(startDoc(dc, "Baender"), 0);
        RECT band{};
        int count = 0, covered = 0;
        // A failed escape or an empty rectangle ends the loop. The empty band also finishes the
        // page, so no NEWFRAME follows.
        while (escape(dc, NEXTBAND, &band) > 0 && band.right > band.left) {
            ++count;
            if (c.textFirst && count == 1) {
                // The text band spans the whole page. It is skipped before `covered` changes, so
                // the graphics bands after it still start at 0.
                EXPECT_EQ(band.bottom - band.top, height);
                continue;
            }
            // Each band begins where the one before it ended, with no gap and no overlap; the last
            // must reach the page height.
            EXPECT_EQ(band.top, covered);
            EXPECT_EQ(band.right - band.left, width);
            covered = band.bottom;
            // Drawing over the whole page lands in the band only.
            RECT all{0, 0, width, height};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(count % 2 ? BLACK_BRUSH : GRAY_BRUSH)));
        }
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(covered, height);
        EXPECT_GT(escape(dc, ENDDOC), 0);
        DeleteDC(dc);
        ASSERT_EQ(td::pageCount(), 1);
        // The topmost graphics band is number 1 and black, or number 2 and grey when a text band
        // came first.
        EXPECT_EQ(td::pagePixel(1, 0, 0), c.textFirst ? RGB(128, 128, 128) : RGB(0, 0, 0));
        // The text band is recorded too, but the empty one that ends the page is not.
        EXPECT_EQ(int(td::callsNamed("Band").size()), c.expected);
    }
}

TEST_F(TestDriver, BandInfoIsAnsweredOnlyWhenTheDriverSupportsIt) {
    for (bool supported : {false, true}) {
        td::Settings settings;
        settings.bandsPerPage = 2;
        settings.bandInfo = supported;
        settings.bandInfoGraphics = false;
        HDC dc = open(settings);
        // QUERYESCSUPPORT reads the number of the escape in question from its input as a 16-bit
        // value.
        short asked = BANDINFO;
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr) > 0, supported);
        startDoc(dc, "Info");
        RECT band{};
        escape(dc, NEXTBAND, &band);
        // Starts with the reverse of the expected answer, so a driver that left the structure
        // untouched would fail the checks below.
        BANDINFOSTRUCT info{TRUE, FALSE, {}};
        EXPECT_EQ(escape(dc, BANDINFO, &info) > 0, supported);
        if (supported) {
            EXPECT_FALSE(info.fGraphics);
            EXPECT_TRUE(info.fText);
        }
        DeleteDC(dc);
    }
}

TEST_F(TestDriver, SpoolerFailuresStopTheJobWithTheChosenCode) {
    // `escape` is the call made to fail and `answer` what the application sees. The bit
    // SP_NOTREPORTED is cleared when the user has already been told: -5 is 0xFFFB in 16 bits,
    // without 0x4000 it is 0xBFFB, which reads as -16389. In the same way -2 becomes -16386.
    struct Case {
        int escape;
        int code;
        bool reported;
        int answer;
    } cases[] = {
        {STARTDOC, SP_ERROR, false, -1},
        {NEWFRAME, SP_OUTOFDISK, false, -4},
        {NEWFRAME, SP_OUTOFMEMORY, true, int(int16_t(-5 & ~SP_NOTREPORTED))},
        {NEXTBAND, SP_USERABORT, false, -3},
        {ENDDOC, SP_APPABORT, true, int(int16_t(-2 & ~SP_NOTREPORTED))},
    };
    for (const Case& c : cases) {
        td::Settings settings;
        // Only the NEXTBAND case needs a banding driver; the others finish their page with
        // NEWFRAME.
        settings.bandsPerPage = c.escape == NEXTBAND ? 2 : 0;
        HDC dc = open(settings);
        // Set after open, whose reset comes first. The 1 picks the first call of that escape; the
        // job at the end of this test uses 2 to let one page through.
        td::failEscape(c.escape, c.code, 1, c.reported);
        int result = startDoc(dc, "Fehler");
        RECT band{};
        // Each step runs only if the one before succeeded, so `result` keeps the first failure.
        // When STARTDOC fails, neither of the next two steps is tried.
        if (result > 0) result = c.escape == NEXTBAND ? escape(dc, NEXTBAND, &band) : escape(dc, NEWFRAME);
        if (result > 0) result = escape(dc, ENDDOC);
        EXPECT_EQ(result, c.answer) << c.escape << " " << c.code;
        // A small negative code such as -1 has this bit set by itself, which marks it as not yet
        // reported.
        EXPECT_EQ((result & SP_NOTREPORTED) != 0, !c.reported);
        EXPECT_EQ(escape(dc, NEWFRAME), SP_ERROR);  // nothing goes on after a failure
        DeleteDC(dc);
        // The page goes even when only ENDDOC failed, after its NEWFRAME had succeeded.
        EXPECT_EQ(td::pageCount(), 0);
        EXPECT_TRUE(td::documents().empty());
    }
    // The second page's NEWFRAME, not the first.
    HDC dc = open(td::Settings{});
    td::failEscape(NEWFRAME, SP_OUTOFDISK, 2);
    startDoc(dc, "Zwei");
    EXPECT_GT(escape(dc, NEWFRAME), 0);
    EXPECT_EQ(escape(dc, NEWFRAME), SP_OUTOFDISK);
    DeleteDC(dc);
}

TEST_F(TestDriver, TheAbortProcedureIsAskedAtEveryPageAndBandAndCanStopTheJob) {
    HDC dc = open(td::Settings{});
    // The procedure travels in the input pointer of Escape, hence the cast, and is set before the
    // document starts.
    EXPECT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&countingAbortProc), nullptr), 0);
    startDoc(dc, "Abbruch");
    EXPECT_GT(escape(dc, NEWFRAME), 0);
    EXPECT_GT(escape(dc, NEWFRAME), 0);
    EXPECT_EQ(escape(dc, NEWFRAME), SP_APPABORT);
    DeleteDC(dc);
    // The two pages already accepted are discarded with the aborted job.
    EXPECT_EQ(td::pageCount(), 0);
    auto asked = td::callsNamed("AbortProc");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].result, 0);
    // The refused NEWFRAME is recorded as well, and the driver adds no ENDDOC of its own.
    EXPECT_EQ(td::escapes(), (std::vector<int>{SETABORTPROC, STARTDOC, NEWFRAME, NEWFRAME, NEWFRAME}));
}

TEST_F(TestDriver, RecordsDrawingCallsInLogicalUnitsWithTheirPage) {
    HDC dc = open(td::Settings{});
    startDoc(dc, "Protokoll");
    SetMapMode(dc, MM_LOMETRIC);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    TextOut(dc, 1650, -100, "Blatt  1 von  2", 15);
    escape(dc, NEWFRAME);
    MoveTo(dc, 150, -140);
    LineTo(dc, 1970, -140);
    escape(dc, NEWFRAME);
    escape(dc, ENDDOC);
    DeleteDC(dc);
    auto texts = td::callsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Blatt  1 von  2");
    // Position and alignment are kept as the caller gave them, in tenths of a millimetre, not
    // converted to pixels.
    EXPECT_EQ(texts[0].args, (std::vector<int>{1650, -100, int(TA_RIGHT | TA_BOTTOM)}));
    EXPECT_EQ(texts[0].page, 1);
    auto lines = td::callsNamed("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    // A recorded line holds four numbers: the start that MoveTo set, then the end.
    EXPECT_EQ(lines[0].args, (std::vector<int>{150, -140, 1970, -140}));
    EXPECT_EQ(lines[0].page, 2);
    EXPECT_EQ(td::documents(), (std::vector<std::string>{"Protokoll"}));
    EXPECT_EQ(td::pageCount(), 2);
    // The line is on the second page, 14 mm below the top at 150 dots per inch.
    int y = int(14.0 / 25.4 * 150 + 0.5);
    EXPECT_EQ(td::pagePixel(2, 200, y), RGB(0, 0, 0));
    EXPECT_EQ(td::pagePixel(1, 200, y), RGB(255, 255, 255));
}

TEST(PrinterDrivers, LibrariesExportTheDeviceModeEntryPointsAndUnknownDriversDoNotLoad) {
    platform::registerPrinterDrivers();
    td::reset();
    // LoadLibrary reports failure with a number below 32, not only with zero.
    EXPECT_LT(LoadLibrary("NODRV.DRV"), 32);
    EXPECT_EQ(CreateDC("NODRV", "Irgendwas", "LPT1:", nullptr), 0);
    // A system printer the spooler does not have is refused when the document starts, as by a spooler.
    HDC missing = CreateDC("CUPS", "Kein solcher Drucker", "LPT1:", nullptr);
    // Creating the context succeeds even for the unknown printer, so a caller has to check
    // STARTDOC as well.
    ASSERT_NE(missing, 0);
    EXPECT_EQ(startDoc(missing, "Seite"), SP_ERROR);
    EXPECT_TRUE(DeleteDC(missing));

    HINSTANCE module = LoadLibrary("TESTDRV.DRV");
    ASSERT_GE(module, 32);
    auto ext = reinterpret_cast<EXTDEVICEMODEPROC>(GetProcAddress(module, "ExtDeviceMode"));
    ASSERT_NE(ext, nullptr);
    EXPECT_NE(GetProcAddress(module, "DeviceMode"), nullptr);
    // The entry point takes pointers to non-const text, so these are arrays and not literals.
    char device[] = "Testdrucker", port[] = "LPT1:";
    // With mode 0 nothing is set or shown; the call only answers how large a DEVMODE block must
    // be.
    int size = ext(0, module, nullptr, device, port, nullptr, nullptr, 0);
    EXPECT_EQ(size, int(sizeof(DEVMODE)));
    DEVMODE mode{};
    EXPECT_EQ(ext(0, module, &mode, device, port, nullptr, nullptr, DM_COPY), IDOK);
    EXPECT_STREQ(mode.dmDeviceName, "Testdrucker");
    EXPECT_EQ(mode.dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);

    // Settings made current with DM_UPDATE reach the next context; a cancelled prompt changes nothing.
    HDC dc = CreateDC("TESTDRV", device, port, nullptr);
    int portraitWidth = GetDeviceCaps(dc, HORZSIZE);
    DeleteDC(dc);
    DEVMODE landscape{};
    landscape.dmSize = sizeof landscape;
    // dmFields names the members that count, so only the orientation is merged into the current
    // settings.
    landscape.dmFields = DM_ORIENTATION;
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    // The test driver shows no dialog here; this value is the answer its prompt gives.
    td::settings().promptResult = IDCANCEL;
    EXPECT_EQ(ext(0, module, &mode, device, port, &landscape, nullptr, DM_MODIFY | DM_PROMPT | DM_UPDATE), IDCANCEL);
    dc = CreateDC("TESTDRV", device, port, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), portraitWidth);
    DeleteDC(dc);
    // Without DM_PROMPT the cancelling answer set above is not asked for, and the change goes
    // through. DM_COPY also hands the merged settings back in `mode`.
    EXPECT_EQ(ext(0, module, &mode, device, port, &landscape, nullptr, DM_MODIFY | DM_UPDATE | DM_COPY), IDOK);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    dc = CreateDC("TESTDRV", device, port, nullptr);
    // Landscape swaps the portrait size of 200 by 287 mm.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 287);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 200);
    DeleteDC(dc);
    // A settings block handed to CreateDC counts for that context only.
    dc = CreateDC("TESTDRV", device, port, &landscape);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 287);
    DeleteDC(dc);
    FreeLibrary(module);
    td::reset();
    // The reset also dropped the orientation made current with DM_UPDATE, so a new context is
    // portrait again.
    dc = CreateDC("TESTDRV", device, port, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), portraitWidth);
    DeleteDC(dc);
    EXPECT_EQ(td::callsNamed("ExtDeviceMode").size(), 0u);  // forgotten with the reset
}

}  // namespace

// ---- the settings dialog of the PDF and system drivers ----

namespace {

// Waits for the modal settings dialog, then changes it as a person would and presses OK or Cancel.
void answerSettingsDialog(bool landscape, int copies, bool accept) {
    // Has to be queued before ExtDeviceMode is called: that call blocks in the dialog, whose own
    // event loop then runs this. The arguments are captured by value because this function has
    // returned by then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* orientation = dialog->findChild<QComboBox*>();
        auto* count = dialog->findChild<QSpinBox*>();
        ASSERT_TRUE(orientation && count);
        EXPECT_EQ(orientation->accessibleName(), "Ausrichtung");
        orientation->setCurrentIndex(landscape ? 1 : 0);
        count->setValue(copies);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(PrinterDrivers, PromptLetsTheUserChangeOrientationAndCopies) {
    HINSTANCE module = LoadLibrary("PDF.DRV");
    ASSERT_GE(module, 32);
    auto ext = reinterpret_cast<EXTDEVICEMODEPROC>(GetProcAddress(module, "ExtDeviceMode"));
    char device[] = "Fragedrucker", port[] = "PDF:";
    DEVMODE mode{};
    // The same input is first cancelled and then accepted; only the second round goes on to check
    // the settings it returns.
    answerSettingsDialog(true, 3, false);
    EXPECT_EQ(ext(0, module, &mode, device, port, nullptr, nullptr, DM_PROMPT | DM_COPY), IDCANCEL);
    answerSettingsDialog(true, 3, true);
    EXPECT_EQ(ext(0, module, &mode, device, port, nullptr, nullptr, DM_PROMPT | DM_COPY | DM_UPDATE), IDOK);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmCopies, 3);
    HDC dc = CreateDC("PDF", device, port, nullptr);
    // DM_UPDATE made the choice current, so a context created without a settings block comes out
    // wider than high.
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    DeleteDC(dc);
    FreeLibrary(module);
}

}  // namespace
