/*
 * Prints depot and archive statements and checks them either as text read from a PDF with
 * pdftotext and pdfinfo, or as the drawing calls recorded by the test printer driver. A printing
 * test first picks its printer with usePdf or usePrinter, then writes a depot or archive file, and
 * lets a scripted user work the window or dialog that prints it. Printer device, fonts, driver
 * records and the current path are global, so SetUp and TearDown put them in order around each
 * test.
 */
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "app/state/last_day.h"
#include "depot/dialogs/archive_print_dialog.h"
#include "depot/dialogs/archive_statement.h"
#include "depot/dialogs/depot_statement.h"
#include "depot/dialogs/depot_window.h"
#include "depot_fixture.h"
#include "platform/config.h"
#include "platform/printers.h"
#include "platform/testdriver.h"
#include "print/fonts.h"
#include "print/print_strings.h"
#include "print/printer_device.h"

namespace {

const char* depotPath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD";
const char* archivePath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA";
// Three of these make up the fixed charge per position that the total of the 38 and 39 position
// test relies on: 50.25 + 5 + 10 = 65.25.
const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};

// Returns what the command writes to standard output and drops its exit status. A pipe that cannot
// be opened or a tool that is not installed gives an empty string, which pdfPages turns into -1.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moves on by one character, not by the length of the match, so overlapping matches count too:
    // aa is found twice in aaa.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Statements : public DepotDialogTest {
protected:
    void SetUp() override {
        DepotDialogTest::SetUp();
        registerPrintStrings(programInstance);
        platform::testdriver::reset();
        setPath(depotPath);
        costDialogMode = depotOpenMode = 2;
    }
    // Device and fonts go before the base class takes down its own state. Tests without a printer
    // pass through here as well; delete does nothing on a null pointer, and setting it to null
    // keeps the next TearDown from deleting the same device again.
    void TearDown() override {
        delete printerDevice;
        printerDevice = nullptr;
        deleteFonts();
        DepotDialogTest::TearDown();
    }
    // The entry holds printer name, driver and port, separated by commas. The temporary stream
    // closes at the end of its statement, so the file is complete before the fonts and the device
    // are created.
    void usePrinter(const std::string& device) {
        fs::create_directories(fs::path(platform::winIniPath()).parent_path());
        std::ofstream(platform::winIniPath(), std::ios::binary) << "[windows]\r\ndevice=" << device << "\r\n";
        createFonts();
        printerDevice = new PrinterDevice();
    }
    void usePdf() {
        fs::create_directories(root / "druck");
        usePrinter("PDF-Drucker,PDF,PDF:" + (root / "druck").string());
    }
    // The text of one PDF page, or of all of them (page 0).
    static std::string pdfText(int page = 0) {
        // Page 2 gives -f 2 -l 2, the first and last page for pdftotext; page 0 leaves both out.
        // The text comes from the PDF printed last, so a test must fetch it before printing again.
        std::string pages = page ? "-f " + std::to_string(page) + " -l " + std::to_string(page) + " " : "";
        // Runs of blanks as one: the layout's spacing is the PDF's, not the program's text.
        return std::regex_replace(run("pdftotext -layout " + pages + "'" + platform::lastPdfFile() + "' -"),
                                  std::regex(" +"), " ");
    }
    static int pdfPages() {
        std::smatch m;
        std::string info = run("pdfinfo '" + platform::lastPdfFile() + "'");
        return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
    }
    void printDepot(std::function<void(ScriptedUser&, DepotWindow&)> during = {}) {
        DepotWindow window;
        ScriptedUser user;
        user.then([&] { user.clickWindow(window.printButtonWindow()); });
        if (during) during(user, window);
        // This step waits until the window is idle again, so Cancel closes the window after the
        // print instead of breaking the print off.
        user.thenWhenWaiting([&] { user.click(IDCANCEL); });
        user.run([&] { return runModal(0, &window); });
    }
    void makeArchive(std::initializer_list<const char*> saleDates) {
        DepotFileHeader h;
        std::vector<ArchiveRecord> records;
        int n = 0;
        for (const char* date : saleDates) {
            ArchiveRecord r;
            // Record n is named VERKAUF with its two-digit number and brings 1000 + n, so a test
            // can read the number back from the name and tell from a sum which records went in.
            std::snprintf(r.bought.name, sizeof r.bought.name, "VERKAUF %02d", ++n);
            r.bought.quantity = 10;
            r.bought.purchasePrice = 100;
            r.bought.purchaseSum = 1000;
            std::strcpy(r.bought.purchaseDate, "02.01.1996");
            r.salePrice = 110;
            r.saleProceeds = 1000 + n;
            std::strcpy(r.saleDate, date);
            records.push_back(r);
        }
        ASSERT_TRUE(rewriteArchive(archivePath, h, records));
    }
};

TEST_F(Statements, ThirtyEightPositionsFillOneSheetAndTheThirtyNinthStartsTheNext) {
    usePdf();
    // Without entries here the positions have no last-day price, which leaves only the fixed
    // charges in the total checked below.
    lastDayTables[0].entries.clear();
    for (int positions : {38, 39}) {
        SCOPED_TRACE(positions);
        makeDepot(depotPath, costs, positions);
        printDepot();
        ASSERT_EQ(pdfPages(), positions == 38 ? 1 : 2);
        const std::string first = pdfText(1), last = pdfText(positions == 38 ? 1 : 2);
        EXPECT_NE(first.find("Wertpapierdepot: C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD"), std::string::npos) << first;
        EXPECT_NE(first.find(positions == 38 ? "Blatt 1 von 1" : "Blatt 1 von 2"), std::string::npos) << first;
        EXPECT_NE(first.find("WERT 038"), std::string::npos);
        EXPECT_EQ(count(first, "02.01.1996"), 38u);
        EXPECT_EQ(count(pdfText(), "Summe :"), 1u);
        EXPECT_NE(last.find("Summe :"), std::string::npos);
        if (positions == 39) {
            EXPECT_NE(last.find("Blatt 2 von 2"), std::string::npos) << last;
            EXPECT_EQ(count(last, "02.01.1996"), 1u);
            EXPECT_NE(last.find("WERT 039"), std::string::npos);
        }
        // Every position at price 0: value minus the minimum provision and the fees.
        char total[40];
        // 38 positions give 38 * -65.25 = -2479.50 and 39 give -2544.75. Both are wider than seven
        // places, so the format adds no leading blanks to the text searched for.
        std::snprintf(total, sizeof total, "%7.2f", positions * -65.25);
        EXPECT_NE(last.find(total), std::string::npos) << last;
    }
}

// Both ends belong to the range: 15.03. to 15.03. finds record 2. Dates are compared as numbers,
// year first: 01.04.1996 is 19960401 and lies after 31.03.1996, 19960331, although as text it
// would sort before it.
TEST_F(Statements, ArchiveRangesSelectBySaleDate) {
    makeArchive({"14.03.1996", "15.03.1996", "16.03.1996", "01.04.1996", ""});
    DepotFileHeader h;
    std::vector<ArchiveRecord> all;
    ASSERT_TRUE(loadArchive(archivePath, h, all));
    struct Case {
        const char* from;
        const char* to;
        std::vector<int> sold;  // numbers of the records in the selection
    } cases[] = {
        {"01.03.1996", "31.03.1996", {1, 2, 3}},
        {"15.03.1996", "15.03.1996", {2}},
        {"16.03.1996", "31.12.1996", {3, 4}},
        {"", "", {5}},  // empty dates select the records whose sale date reads as 0
        {"01.01.1997", "31.12.1997", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> sold;
        // VERKAUF and its blank take eight characters, so name + 8 points at the number: 02 reads
        // as 2.
        for (const ArchiveRecord& r : recordsSoldBetween(all, c.from, c.to))
            sold.push_back(std::atoi(r.bought.name + 8));
        EXPECT_EQ(sold, c.sold) << c.from << " - " << c.to;
    }
    EXPECT_EQ(saleDateNumber("15.03.1996"), 19960315);
}

// The dialog stays open after a print, so one run covers three: the whole archive, a single day,
// and a range without a sale.
TEST_F(Statements, TheArchivePrintDialogPrintsAllOrARange) {
    usePdf();
    setPath(archivePath);
    makeArchive({"14.03.1996", "15.03.1996", "16.03.1996"});
    ArchivePrintDialog dialog;
    ScriptedUser user;
    std::vector<std::string> printed;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Druck aus Archiv");
            EXPECT_TRUE(user.checked(ArchivePrintDialog::allBox));
            EXPECT_FALSE(user.enabled(ArchivePrintDialog::fromField));
            user.click(IDOK);
        })
        .thenWhenWaiting([&] {
            printed.push_back(pdfText());
            user.click(ArchivePrintDialog::byDateBox);
        })
        .then([&] {
            EXPECT_FALSE(user.checked(ArchivePrintDialog::allBox));
            EXPECT_TRUE(user.enabled(ArchivePrintDialog::toField));
            user.replaceText(ArchivePrintDialog::fromField, "15.03.1996");
        })
        .then([&] { user.replaceText(ArchivePrintDialog::toField, "15.03.1996"); })
        .then([&] { user.click(IDOK); })
        .thenWhenWaiting([&] {
            printed.push_back(pdfText());
            EXPECT_EQ(user.text(ArchivePrintDialog::fromField), "");  // emptied after each print
            user.replaceText(ArchivePrintDialog::fromField, "01.01.1997");
        })
        .then([&] { user.replaceText(ArchivePrintDialog::toField, "31.12.1997"); })
        .then([&] { user.click(IDOK); })
        .thenWhenWaiting([&] {
            printed.push_back(pdfText());
            user.click(IDCANCEL);
        });
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 2);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_NE(printed[0].find("Depot - Archiv: C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA"), std::string::npos) << printed[0];
    EXPECT_NE(printed[0].find("Blatt 1 von 1"), std::string::npos);
    EXPECT_EQ(count(printed[0], "VERKAUF"), 3u);
    EXPECT_NE(printed[0].find("3006.00"), std::string::npos) << printed[0];  // Umsatz 1001 + 1002 + 1003
    EXPECT_EQ(count(printed[1], "VERKAUF"), 1u);
    EXPECT_NE(printed[1].find("VERKAUF 02"), std::string::npos);
    EXPECT_NE(printed[1].find("Umsatz :"), std::string::npos);
    // No record in the range: frame, title, "Blatt 1 von 0" and the heads, no rows, no totals.
    EXPECT_NE(printed[2].find("Blatt 1 von 0"), std::string::npos) << printed[2];
    EXPECT_NE(printed[2].find("Verk.Datum"), std::string::npos);
    EXPECT_EQ(count(printed[2], "VERKAUF"), 0u);
    EXPECT_EQ(printed[2].find("Umsatz :"), std::string::npos);
}

TEST_F(Statements, ABandingPrinterDrawsEachSheetsRowsInEveryBand) {
    platform::testdriver::Settings settings;
    settings.bandsPerPage = 3;
    // Replaces the settings made in SetUp, before the printer is chosen. The 40 positions then
    // fill two sheets with 38 and 2 rows, each sheet drawn three times.
    platform::testdriver::reset(settings);
    usePrinter("Testdrucker,TESTDRV,LPT1:");
    makeDepot(depotPath, costs, 40);
    printDepot();
    ASSERT_EQ(platform::testdriver::pageCount(), 2);
    std::map<int, std::map<std::string, int>> numbers;  // page -> row number text -> times drawn
    // The first argument is x; row numbers stand at 200, which keeps digits drawn in other columns
    // out of the count.
    for (const auto& call : platform::testdriver::callsNamed("TextOut"))
        if (std::regex_match(call.text, std::regex("\\d+")) && call.args.size() >= 2 && call.args[0] == 200)
            ++numbers[call.page][call.text];
    ASSERT_EQ(numbers[1].size(), 38u);
    ASSERT_EQ(numbers[2].size(), 2u);
    EXPECT_EQ(numbers[2].count("39"), 1u);
    for (auto& [page, rows] : numbers)
        for (auto& [row, times] : rows) EXPECT_EQ(times, 3) << "page " << page << " row " << row;
    // The depot statement pads the sheet numbers to two places.
    std::vector<std::string> sheetLines;
    for (const auto& call : platform::testdriver::callsNamed("TextOut"))
        if (call.text.rfind("Blatt", 0) == 0) sheetLines.push_back(call.text);
    std::vector<std::string> expected(3, "Blatt  1 von  2");
    // resize keeps the three lines of sheet 1 and appends three for sheet 2, one per band.
    expected.resize(6, "Blatt  2 von  2");
    EXPECT_EQ(sheetLines, expected);
}

TEST_F(Statements, ACancelledPrintStopsAndTheNextOnePrintsWhole) {
    usePrinter("Testdrucker,TESTDRV,LPT1:");
    // 38 + 38 + 4 rows make three sheets, so there is still work to stop when Cancel comes during
    // the first.
    makeDepot(depotPath, costs, 80);
    DepotWindow window;
    ScriptedUser user;
    user.then([&] { user.clickWindow(window.printButtonWindow()); })
        .then([&] {
            EXPECT_EQ(window.printing, 1);
            user.click(IDCANCEL);  // while the first sheet prints
        })
        .answer(IDOK)  // "'Druck Depot' Druck abgebrochen."
        .thenWhenWaiting([&] {
            EXPECT_EQ(window.printing, 0);
            // The cancelled print leaves no document behind, so the one document and the three
            // pages counted at the end belong to the second print.
            EXPECT_EQ(platform::testdriver::documents().size(), 0u);
            user.clickWindow(window.printButtonWindow());
        })
        .thenWhenWaiting([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runModal(0, &window); }), 2);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"'Druck Depot' Druck abgebrochen. | Fehler Druck "}));
    ASSERT_EQ(platform::testdriver::documents().size(), 1u);
    EXPECT_EQ(platform::testdriver::documents()[0], "Druck Depot");
    EXPECT_EQ(platform::testdriver::pageCount(), 3);
}

}  // namespace

namespace {

// The largest x of the lines and texts a sheet of the statement draws on paper of `width` mm.
int widestX(DepotWindow& window, int width) {
    // Clears the recorded calls; otherwise the widest x of an earlier call of this function would
    // still count.
    platform::testdriver::reset();
    HDC dc = CreateDC("TESTDRV", "Testdrucker", "LPT1:", nullptr);
    DepotStatement statement(window);
    statement.printPage(dc, 1, SIZE{width, 280}, RECT{0, 0, width, 280}, 3);
    DeleteDC(dc);
    int widest = 0;
    // For a text, x is the position it is drawn at, not its far end. The result stays 0 if nothing
    // was drawn.
    for (const auto& call : platform::testdriver::calls())
        if ((call.name == "LineTo" || call.name == "TextOut") && !call.args.empty())
            widest = std::max(widest, call.args[0]);
    return widest;
}

TEST_F(Statements, NarrowPaperGetsTheSheetScaledToItsWidth) {
    usePrinter("Testdrucker,TESTDRV,LPT1:");
    makeDepot(depotPath, costs, 3);
    DepotWindow window;
    ScriptedUser user;
    user.then([&] {
        EXPECT_EQ(widestX(window, 210), 1970);  // A4: the layout as drawn
        EXPECT_EQ(widestX(window, 216), 1970);  // Letter
        // Coordinates are tenths of a millimetre, so 100 mm end at 1000. The lower bound is needed
        // as well, since an empty sheet or one shrunk too far would pass the upper one.
        EXPECT_LE(widestX(window, 100), 1000);  // 100 mm: scaled into the width
        EXPECT_GE(widestX(window, 100), 990);
        user.click(IDCANCEL);
    });
    user.run([&] { return runModal(0, &window); });
}

}  // namespace
