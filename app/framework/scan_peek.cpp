/*
 * Empties the message queue during long work and tells a print job whether to go on.
 */
#include "scan_peek.h"

FARPROC scanPeekInstance = nullptr;

namespace {

UserAbortCheck userAborted = nullptr;

}  // namespace

void setUserAbortCheck(UserAbortCheck check) { userAborted = check; }

BOOL SCANPEEKMSG(HDC, int) {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return !(userAborted && userAborted());
}

BOOL drainMessages() {
    // Until scanPeekInstance is set, the procedure's plain address is called instead.
    auto procedure =
        reinterpret_cast<ABORTPROC>(scanPeekInstance ? scanPeekInstance : reinterpret_cast<FARPROC>(&SCANPEEKMSG));
    return procedure(0, 0);
}
