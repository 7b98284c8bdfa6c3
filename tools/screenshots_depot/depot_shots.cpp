// The depot window (more than 15 positions, some at a loss), the buy, sell and cost dialogs,
// the archive window, and the first page of a depot statement and of an archive statement
// rendered from their PDF, photographed into the folder given as first argument:
//   depot_window.png  buy.png  sell.png  costs.png  archive_window.png
//   archive_print.png  depot_statement.png  archive_statement.png
// They run on a scratch drive C with the starter set; nothing touches the user's drives.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app/state/config.h"
#include "app/state/handover.h"
#include "app/state/last_day.h"
#include "depot/dialogs/archive_print_dialog.h"
#include "depot/dialogs/archive_window.h"
#include "depot/dialogs/buy_dialog.h"
#include "depot/dialogs/cost_dialog.h"
#include "depot/dialogs/depot_dialogs.h"
#include "depot/dialogs/depot_window.h"
#include "depot/dialogs/sell_dialog.h"
#include "depot/trading.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/printers.h"
#include "print/fonts.h"
#include "print/print_strings.h"
#include "print/printer_device.h"
#include "quotes/database/data_file.h"
#include "shots.h"
#include "tools/starter/starter_set.h"
#include "user_control.h"
#include "win/windows.h"

namespace {

// Set once at the start of main, before the first picture; the helpers below read it.
QString folder;

bool photograph(DialogBase& dialog, const char* name, const std::function<void(HWND)>& prepare = {}) {
    return shots::photograph(dialog, folder, name, prepare);
}

void select(HWND dialog, int list, int line) { shots::chooseLine(dialog, list, line); }

// Adds Munich securities of the starter set, bought a little above or below their last
// price, until the depot holds 18 positions.
void fillDepot() {
    // If the quote file cannot be opened, the depot stays as the starter set left it.
    DataFileReader file;
    if (file.open("\\kq_daten\\muenchen\\mn_daten.qxs") != ReadResult::ok) return;
    const DataTables& t = file.tables();
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
    loadDepot(currentDepotPath, header, costs, positions);
    // The vector is not extended in the loop, so i alone moves the bound: with 3 positions loaded,
    // i runs from 0 to at most 14.
    for (size_t i = 0; positions.size() + i < 18 && i < t.securities.size(); ++i) {
        // Takes every third security and wraps round at the end: of 20 securities, i = 7 gives 21
        // % 20, index 1.
        const SecurityEntry& s = t.securities[i * 3 % t.securities.size()];
        // Last-day prices are in hundredths, so 12550 becomes 125.50. A security without a
        // positive price is passed over, as no purchase price could be derived from it.
        const double last = lastDayTables[0].priceOf(s.number) / 100.0;
        if (last <= 0) continue;
        DepotPosition p;
        std::strncpy(p.name, s.name, 20);
        std::strncpy(p.marketCode, s.marketCode, 4);
        p.securityNumber = s.number;
        p.quantity = int32_t(10 + 10 * (i % 5));
        // Every third turn buys 12 % above the last price and shows a loss, the others 10 % below
        // it: at 100.00 that is 112.00 or 90.00.
        p.purchasePrice = last * (i % 3 == 0 ? 1.12 : 0.9);
        std::strcpy(p.purchaseDate, "04.03.1996");
        appendPosition(currentDepotPath, p);
    }
}

// The print action must have finished when it returns, since the PDF's path is asked for straight
// afterwards. Returns false when there is no PDF or the conversion fails.
bool printToPng(const std::function<void()>& print, const char* name) {
    print();
    const std::string pdf = platform::lastPdfFile();
    if (pdf.empty()) return false;
    // The name goes without an extension, because pdftoppm adds .png itself; -singlefile keeps it
    // from adding a page number. At 60 dots per inch an A4 page comes out about 496 by 702 pixels.
    const std::string base = (folder + QLatin1Char('/')).toStdString() + name;
    const std::string command = "pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    const std::string root = scratch.path().toStdString();
    QDir(scratch.path()).mkpath("C");
    QDir(scratch.path()).mkpath("druck");
    QDir(scratch.path()).mkpath("config");
    // Must precede the call to winIniPath below, so that the printer settings land in the scratch
    // folder and not in the user's configuration.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root + "/config"));
    platform::drives::setMap({{'C', root + "/C"}});
    if (!starter::writeStarterSet('C', 19960318)) return 1;
    QDir().mkpath(QString::fromStdString(root + "/config/kurslupe"));
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the printer device is created. The folder is made first because a stream does not
    // create directories.
    std::ofstream(platform::winIniPath(), std::ios::binary)
        << "[windows]\r\ndevice=PDF-Drucker,PDF,PDF:" << root << "/druck\r\n";

    programInstance = 1;
    registerDialogs(programInstance, depotDialogs());
    registerPrintStrings(programInstance);
    startDrive = workDrive = 2;
    createFonts();
    printerDevice = new PrinterDevice();
    // Needs the drive map and the starter set, and must come before fillDepot, which takes its
    // prices from the first of these tables.
    loadLastDayTables();

    // The depot file that fillDepot appends to; it has to be filled before the first window is
    // opened.
    std::strcpy(currentDepotPath, "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD");
    costDialogMode = depotOpenMode = 2;
    fillDepot();

    // The &= operator does not short-circuit, so after a failed picture the rest are still taken
    // and the failure only shows in the exit code.
    bool ok = true;
    DepotWindow window;
    ok &= photograph(window, "depot_window.png");
    DepotWindow printed;
    // A second window is opened just to press its print button while it stands. The right side of
    // &= is evaluated before ok is read, so a failed print noted inside the lambda is not lost.
    ok &= photograph(printed, "depot_statement_window.png", [&](HWND) {
        ok &= printToPng(
            [&] {
                SendMessage(printed.hwnd, WM_COMMAND, DepotWindow::printButton,
                            MAKELPARAM(printed.printButtonWindow(), BN_CLICKED));
            },
            "depot_statement");
    });
    // The picture of this window is only a by-product of printing from it.
    QFile::remove(folder + "/depot_statement_window.png");

    BuyDialog buy;
    // The fields are filled for the picture only; OK is not pressed here.
    ok &= photograph(buy, "buy.png", [](HWND dialog) {
        select(dialog, SecurityLists::securityList, 2);
        SetDlgItemText(dialog, BuyDialog::dateField, "15.03.1996");
        SetDlgItemText(dialog, BuyDialog::quantityField, "50");
        SetDlgItemText(dialog, BuyDialog::priceField, "125.50");
    });
    SellDialog sell;
    ok &= photograph(sell, "sell.png", [](HWND dialog) {
        select(dialog, SellDialog::positionList, 1);
        SetDlgItemText(dialog, SellDialog::dateField, "15.03.1996");
        SetDlgItemText(dialog, SellDialog::priceField, "131.00");
    });
    CostDialog costs;
    ok &= photograph(costs, "costs.png");

    // From here on the path names the archive file, so the depot pictures must be finished before
    // this line.
    std::strcpy(currentDepotPath, "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA");
    ArchiveWindow archive;
    ok &= photograph(archive, "archive_window.png");
    ArchivePrintDialog archivePrint;
    ok &= photograph(archivePrint, "archive_print.png", [&](HWND dialog) {
        // SendMessage returns once the handler for OK is done, which lets printToPng look for the
        // PDF at once.
        ok &=
            printToPng([&] { SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED)); },
                       "archive_statement");
    });

    // Deleted while the scratch folder still exists, as that goes when main returns; the global is
    // cleared so that it does not dangle.
    delete printerDevice;
    printerDevice = nullptr;
    platform::resetWindows();
    return ok ? 0 : 1;
}
