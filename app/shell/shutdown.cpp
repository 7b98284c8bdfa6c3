/*
 * Called from WM_DESTROY, while the frame's handle still serves KillTimer; freed handles and
 * pointers held here are set back to null.
 */
#include "shutdown.h"

#include "app/framework/scan_peek.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "app/state/security_lists.h"
#include "main_window.h"
#include "print/fonts.h"
#include "print/printer_device.h"
#include "win/dos.h"

void shutdown(HWND frame) {
    FreeProcInstance(scanPeekInstance);
    scanPeekInstance = nullptr;
    if (statusBarBitmap) {
        DeleteObject(statusBarBitmap);
        DeleteObject(separatorBitmap);
        statusBarBitmap = 0;
        separatorBitmap = 0;
    }
    KillTimer(frame, statusTimerId);
    freeLastDayTables();
    freeCurrentSeries();
    deleteFonts();
    delete printerDevice;
    printerDevice = nullptr;
    // readConfiguration noted this drive before it switched to the working drive.
    dos::setdisk(startDrive);
}
