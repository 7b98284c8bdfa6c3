// Every head and number of the depot and archive tables stands in its column, on the screen
// and on paper: each text drawn is measured against the lines of its row and the texts beside
// it, with the widest values a position shows.
#include <fstream>

#include "app/state/last_day.h"
#include "depot/dialogs/archive_statement.h"
#include "depot/dialogs/archive_window.h"
#include "depot/dialogs/depot_window.h"
#include "depot/trading.h"
#include "depot_fixture.h"
#include "platform/config.h"
#include "platform/testdriver.h"
#include "print/fonts.h"
#include "print/print_strings.h"
#include "print/printer_device.h"
#include "text_fit.h"

namespace {

const char* depotPath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD";
const char* archivePath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA";

// A position of the widest kind: five-figure sums, four-figure prices, a loss of thousands.
DepotPosition position(const char* name, int16_t number, int32_t quantity, double price) {
    DepotPosition p;
    std::strcpy(p.name, name);
    std::strcpy(p.marketCode, "MNAM");
    p.securityNumber = number;
    p.quantity = quantity;
    p.purchasePrice = price;
    p.purchaseSum = price * quantity;
    std::strcpy(p.purchaseDate, "04.03.1996");
    return p;
}

const DepotPosition widest[] = {
    position("BIERKELLER", 1, 20, 1307.73),  position("DOHLENWERK", 2, 50, 522.27),
    position("ACHENTALER", 3, 10, 156.35),   position("HOPFENLAND", 4, 50, 469.46),
    position("DACHSTEIN-M.", 5, 40, 425.72), position("SPREEWALD AG", 6, 100, 164.96),
    position("SEILBAHN AG", 7, 5, 2231.01),
};

class Columns : public DepotDialogTest {
protected:
    void SetUp() override {
        DepotDialogTest::SetUp();
        registerPrintStrings(programInstance);
        platform::testdriver::Settings settings;
        settings.dpi = 300;
        platform::testdriver::reset(settings);
        setPath(depotPath);
        costDialogMode = depotOpenMode = 2;
        // Last prices well below most purchases: losses of thousands and of more than 10 %.
        lastDayTables[0].entries = {{1, 116762}, {2, 46631}, {3, 13960}, {4, 87907},
                                    {5, 47302},  {6, 12794}, {7, 120518}};
        DepotFileHeader h;
        ASSERT_TRUE(rewriteDepot(depotPath, h, CostSettings{1.0, 50.25, 0.06, 5.0, 10.0},
                                 std::vector<DepotPosition>(std::begin(widest), std::end(widest))));
        std::vector<ArchiveRecord> sold;
        for (const DepotPosition& p : widest) {
            ArchiveRecord r;
            r.bought = p;
            std::strcpy(r.saleDate, "30.04.1996");
            r.salePrice = p.purchasePrice * 0.7;
            r.saleProceeds = r.salePrice * p.quantity;
            sold.push_back(r);
        }
        ASSERT_TRUE(rewriteArchive(archivePath, h, sold));
    }
    void TearDown() override {
        for (auto& table : lastDayTables) table.entries.clear();
        delete printerDevice;
        printerDevice = nullptr;
        deleteFonts();
        DepotDialogTest::TearDown();
    }
    void useTestPrinter() {
        fs::create_directories(fs::path(platform::winIniPath()).parent_path());
        std::ofstream(platform::winIniPath(), std::ios::binary) << "[windows]\r\ndevice=Testdrucker,TESTDRV,LPT1:\r\n";
        createFonts();
        printerDevice = new PrinterDevice();
    }
    // The texts and lines of the owner-drawn controls as they are drawn again.
    static platform::DrawingTrace redrawn(ScriptedUser& user, std::initializer_list<int> ids) {
        platform::startDrawingTrace();
        for (int id : ids) {
            InvalidateRect(user.item(id), nullptr, TRUE);
            UpdateWindow(user.item(id));
        }
        return platform::stopDrawingTrace();
    }
    // What went on paper.
    static platform::DrawingTrace printed(platform::DrawingTrace drawn) {
        std::erase_if(drawn.texts, [](const platform::TracedText& t) { return t.target != -1; });
        std::erase_if(drawn.lines, [](const platform::TracedLine& l) { return l.target != -1; });
        return drawn;
    }
    static void expectInColumns(const platform::DrawingTrace& drawn, int gap) {
        EXPECT_GT(drawn.texts.size(), 20u);
        for (const std::string& outside : platform::testing::textsOutsideTheirColumns(drawn, gap))
            ADD_FAILURE() << outside;
    }
};

TEST_F(Columns, TheDepotWindowsHeadsAndNumbersStandInTheirColumns) {
    createFonts();
    DepotWindow window;
    ScriptedUser user;
    user.then([&] {
        SCOPED_TRACE("the position table");
        expectInColumns(redrawn(user, {DepotWindow::positionTable}), 1);
        SCOPED_TRACE("the totals");
        const platform::DrawingTrace totals = redrawn(user, {DepotWindow::totalsBox});
        for (const std::string& outside : platform::testing::textsOutsideTheirColumns(totals, 1))
            ADD_FAILURE() << outside;
        user.click(IDCANCEL);
    });
    user.run([&] { return runModal(0, &window); });
}

TEST_F(Columns, TheArchiveWindowsHeadsAndNumbersStandInTheirColumns) {
    createFonts();
    setPath(archivePath);
    ArchiveWindow window;
    ScriptedUser user;
    user.then([&] {
        expectInColumns(redrawn(user, {ArchiveWindow::recordTable}), 1);
        for (const std::string& outside :
             platform::testing::textsOutsideTheirColumns(redrawn(user, {ArchiveWindow::totalsBox}), 1))
            ADD_FAILURE() << outside;
        user.click(IDCANCEL);
    });
    user.run([&] { return runModal(0, &window); });
}

// On paper every text keeps clear of its cell's lines, with a dot of room at 300 dpi at least:
// the left-aligned heads stand 0.2 mm after the line before them.
TEST_F(Columns, TheStatementsHeadsAndNumbersKeepClearOfTheirCellLines) {
    useTestPrinter();
    {
        SCOPED_TRACE("the depot statement");
        DepotWindow window;
        ScriptedUser user;
        platform::startDrawingTrace();
        user.then([&] { user.clickWindow(window.printButtonWindow()); });
        user.thenWhenWaiting([&] { user.click(IDCANCEL); });
        user.run([&] { return runModal(0, &window); });
        expectInColumns(printed(platform::stopDrawingTrace()), 1);
    }
    {
        SCOPED_TRACE("the archive statement");
        setPath(archivePath);
        DepotFileHeader h;
        std::vector<ArchiveRecord> records;
        ASSERT_TRUE(loadArchive(archivePath, h, records));
        platform::startDrawingTrace();
        DialogBase owner(0);
        ArchiveStatement statement(owner, records);
        statement.banding = 1;
        printerDevice->print(&statement);
        expectInColumns(printed(platform::stopDrawingTrace()), 1);
    }
}

}  // namespace
