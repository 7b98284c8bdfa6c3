// The acquisition dialog "Börse München " photographed during a run of the demo broadcast,
// into the folder given as first argument:
//   acquisition_waiting.png  the second group's pages requested and waited for
//   acquisition_saving.png   the stages enabled, the green bar half way through the price rows
// (the last pass of a reception begins with blank lines, so by the time the merge saves, the
// one-line lists show those).
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "demo_acquisition.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "user_control.h"
#include "win/windows.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    const std::string drive = demoacquisition::prepareDrive();
    demoacquisition::installDemoCard();
    bool saved = false, waited = false;
    auto photograph = [&](AcquisitionDialog& dialog, const char* name) {
        QWidget* window = platform::widgetOf(dialog.hwnd);
        return window && window->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
    };
    demoacquisition::runAcquisition(
        [&](AcquisitionDialog& dialog, int row) {
            if (saved || row < int(dialog.merge.perSecurity.size()) / 2) return;
            saved = photograph(dialog, "acquisition_saving.png");
        },
        [&](AcquisitionDialog& dialog) {
            if (waited || dialog.waiting != 1 || dialog.lastRecordIndex < 3) return;
            waited = photograph(dialog, "acquisition_waiting.png");
        });
    demoacquisition::removeCard();
    demoacquisition::removeDrive(drive);
    return saved && waited ? 0 : 1;
}
