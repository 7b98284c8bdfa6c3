/*
 * Dispatches waiting messages without blocking and turns the user's abort flag into the return
 * value; drainMessages falls back to the procedure itself while no instance is set.
 */
#include "scan_peek.h"

#include "printer_device.h"

FARPROC scanPeekInstance = nullptr;

BOOL SCANPEEKMSG(HDC, int) {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return !(printerDevice && printerDevice->userAbort);
}

BOOL drainMessages() {
    auto procedure = reinterpret_cast<ABORTPROC>(scanPeekInstance ? scanPeekInstance
                                                                  : reinterpret_cast<FARPROC>(&SCANPEEKMSG));
    return procedure(0, 0);
}
