/*
 * Loads the last-day table from the freshly written starter set before the acquisition runs, so
 * the demo card's day is transferred with that earlier day already in memory.
 */
#include "transferred_drive.h"

#include "app/state/last_day.h"
#include "demo_acquisition.h"
#include "quotes/database/last_day_file.h"
#include "tools/starter/starter_set.h"

namespace shots {

std::string prepareTransferredDrive() {
    const std::string drive = demoacquisition::prepareDrive();
    if (!starter::writeStarterSet('C')) return {};
    readLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", *lastDayTableFor("mn"));
    demoacquisition::installDemoCard();
    demoacquisition::runAcquisition();
    demoacquisition::removeCard();
    return drive;
}

}  // namespace shots
