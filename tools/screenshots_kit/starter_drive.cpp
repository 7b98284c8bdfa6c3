/*
 * Maps drive C to a folder below the given one before writing the starter set, since the set is
 * addressed by drive letter.
 */
#include "starter_drive.h"

#include <QDir>

#include "demo/demo_card.h"
#include "platform/drives.h"
#include "platform/printers.h"
#include "tools/starter/starter_set.h"

namespace shots {

bool prepareStarterDrive(const QString& folder) {
    QDir(folder).mkpath("C");
    platform::drives::setMap({{'C', (folder + "/C").toStdString()}});
    platform::registerPrinterDrivers();
    demo::registerDemoCard();
    return starter::writeStarterSet('C');
}

}  // namespace shots
