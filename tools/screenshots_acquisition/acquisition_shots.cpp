// The acquisition dialog "Börse München " photographed during a run of the demo broadcast,
// with the messages of the run standing over it, into the folder given as first argument:
//   acquisition_television.png  the reminder to tune the television set, after "Start"
//   acquisition_waiting.png     the second group's pages requested and waited for
//   acquisition_question.png    the counts of new and missing names and "Kurse Speichern ?"
//   acquisition_saving.png      the stages enabled, the green bar half way through the price rows
//   acquisition_saved.png       "Kurse erfolgreich gespeichert"
// (the last pass of a reception begins with blank lines, so by the time the merge saves, the
// one-line lists show those).
#include <QApplication>
#include <string>

#include "demo_acquisition.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "shots.h"
#include "win/windows.h"

namespace {

// The picture for the message box whose text starts or ends as given.
const char* pictureFor(const std::string& text) {
    if (text.rfind("Fernseher", 0) == 0) return "acquisition_television.png";
    if (text.ends_with("Kurse Speichern ?")) return "acquisition_question.png";
    if (text.rfind("Kurse erfolgreich", 0) == 0) return "acquisition_saved.png";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = shots::outputFolder(argc, argv);

    const std::string drive = demoacquisition::prepareDrive();
    demoacquisition::installDemoCard();
    bool saved = false, waited = false;
    int boxes = 0;
    demoacquisition::runAcquisition(
        [&](AcquisitionDialog& dialog, int row) {
            if (saved || row < int(dialog.merge.working->perSecurity.size()) / 2) return;
            saved = shots::save(dialog.hwnd, folder, "acquisition_saving.png");
        },
        [&](AcquisitionDialog& dialog) {
            if (waited || dialog.waiting != 1 || dialog.run.lastRecordIndex < 3) return;
            waited = shots::save(dialog.hwnd, folder, "acquisition_waiting.png");
        },
        [&](const std::string& text) {
            const char* name = pictureFor(text);
            if (name && shots::saveOverOwner(shots::messageBoxInFront(), folder, name)) ++boxes;
        });
    demoacquisition::removeCard();
    demoacquisition::removeDrive(drive);
    return saved && waited && boxes == 3 ? 0 : 1;
}
