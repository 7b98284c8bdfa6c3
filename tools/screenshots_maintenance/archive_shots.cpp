// The yearly archives of the starter set's Munich exchange: the export of its latest year and
// the join of all of them, each photographed half way with its progress bar, into the folder
// given as first argument: archive_export.png  archive_import.png
// The program runs on a scratch drive C holding the starter set; the user's drives stay untouched.
#include <QApplication>
#include <QTemporaryDir>

#include "quotes/database/dialogs/archive_export_dialog.h"
#include "quotes/database/dialogs/archive_import_dialog.h"
#include "quotes/database/dialogs/quote_database_dialogs.h"
#include "shots.h"
#include "starter_drive.h"
#include "user_control.h"

namespace {

using shots::chooseLine;
using shots::click;

QString folder;
bool ok = true;

int lastLine(HWND dialog, int list) { return int(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0)) - 1; }

// Runs `dialog`: once it waits, `start` chooses and clicks OK; the picture is taken when half
// of the rows are copied, and the dialog is closed after the copy.
template <class Dialog>
void photographHalfWay(Dialog& dialog, const char* name, const std::function<void(HWND)>& start) {
    bool shot = false, started = false;
    dialog.rowWritten = [&](int done, int total) {
        if (shot || done < total / 2) return;
        shot = true;
        ok = shots::save(dialog.hwnd, folder, name) && ok;
    };
    platform::setIdleHook([&](bool blocking) {
        HWND active = GetActiveWindow();
        if (!blocking || active != dialog.hwnd) return;
        if (started) {
            shots::clickLater(dialog.hwnd, IDCANCEL);
            return;
        }
        started = true;
        start(dialog.hwnd);
    });
    runModal(0, &dialog);
    platform::setIdleHook({});
    ok = shot && ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    if (!shots::prepareStarterDrive(scratch.path())) return 1;
    programInstance = 1;
    registerDialogs(programInstance, quoteDatabaseDialogs());
    // "Datei erfolgreich exportiert" and the like are acknowledged.
    platform::setMessageBoxHook([](const platform::MessageBoxInfo&) { return IDOK; });

    ArchiveExportDialog exporter;
    photographHalfWay(exporter, "archive_export.png", [](HWND d) {
        chooseLine(d, ArchiveExportDialog::exchangeList, 0);
        chooseLine(d, ArchiveExportDialog::yearList, lastLine(d, ArchiveExportDialog::yearList));
        click(d, IDOK);
    });

    // Every year of the history archived, then joined again.
    DataFileReader data;
    if (data.open("\\kq_daten\\muenchen\\mn_daten.qxs") != ReadResult::ok) return 1;
    for (const YearRange& year : yearRanges(data.tables().dates))
        if (exportArchiveYear(data, year, ("\\kq_daten\\muenchen\\archiv\\mn_" + year.text() + ".arh").c_str()) !=
            ArchiveExportResult::ok)
            return 1;
    data.close();
    ArchiveImportDialog importer;
    photographHalfWay(importer, "archive_import.png", [](HWND d) {
        chooseLine(d, ArchiveImportDialog::exchangeList, 0);
        click(d, IDOK);
    });
    platform::setMessageBoxHook({});
    return ok ? 0 : 1;
}
