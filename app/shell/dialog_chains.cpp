#include "dialog_chains.h"

#include "app/framework/about_dialog.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "quotes/database/ascii_export.h"

int runAbout() { return runAboutDialog(mainWindow); }

// To be called after the selection box and the file dialog have both ended with dialogOk, since
// the series and the target path are taken from what is then current.
void exportSeriesAscii() {
    // A file that cannot be written whole is told as one that cannot be opened: either way the
    // user does not have the export.
    if (writeSeriesAscii(currentDepotPath, currentSecurity.series, currentSecurity.seriesCount) !=
        AsciiExportResult::ok)
        showSystemMessage(currentDepotPath, missingFileCaption, 0);
}
