/*
 * Runs the installer from start to exit code. Resources and the window class are registered first,
 * because the dialogs and the frame are made from them. The two questions follow in turn, and
 * cancelling either ends the run. The copying happens inside the target dialog, so afterwards only
 * waiting messages are left to handle.
 */
#include "installer.h"

#include <string>

#include "app/framework/dialog_base.h"
#include "drive_dialog.h"
#include "frame_window.h"
#include "source_drive_dialog.h"
#include "target_drive_dialog.h"
#include "win/resources.h"

namespace {

// Icon 8000: a diskette with its label and shutter.
std::string diskettePixels() {
    std::string pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Later tests paint over earlier ones: x 18, y 6 goes from 'T' to '0' to '1' and back
            // to '0', while the corner at x 27, y 4 stays 'T'.
            char c = 'T';
            if (x >= 3 && x <= 28 && y >= 3 && y <= 28 && !(x >= 26 && y <= 5)) c = '0';
            if (x >= 9 && x <= 22 && y >= 3 && y <= 11) c = '1';
            if (x >= 17 && x <= 20 && y >= 5 && y <= 9) c = '0';
            if (x >= 7 && x <= 24 && y >= 16 && y <= 28) c = '2';
            if (x >= 9 && x <= 22 && (y == 19 || y == 22 || y == 25)) c = '3';
            pixels += c;
        }
    return pixels;
}

// Each question is a fresh dialog object, gone again when it has been answered.
template <class Dialog>
int runQuestion(HWND frame) {
    Dialog dialog;
    return runModal(frame, &dialog);
}

}  // namespace

void registerInstallerResources(HINSTANCE instance) {
    // The icon points into this string, so the string is static and made before the icon.
    static const std::string pixels = diskettePixels();
    static const IconResource icon{installerIconId,
                                   32,
                                   32,
                                   {RGB(0, 0, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 255)},
                                   pixels.c_str()};
    RegisterIcon(instance, icon);
    registerDriveDialogTemplate(instance);
}

int runInstaller(HINSTANCE instance, HINSTANCE previous, int show) {
    programInstance = instance;
    registerInstallerResources(instance);
    // In 16-bit Windows a running earlier instance has already registered the class.
    if (!previous) registerFrameClass(instance);
    HACCEL accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(100));
    // WM_CREATE is handled inside this call, so frameWindow and installerMdiClient are set when it
    // returns.
    HWND frame = createFrameWindow(instance);
    ShowWindow(frame, show);
    UpdateWindow(frame);

    if (runQuestion<SourceDriveDialog>(frame) != dialogOk) return 0;
    if (runQuestion<TargetDriveDialog>(frame) != dialogOk) return 0;

    // GetMessage delivers the quit only when no other posted message is waiting, so the loop first
    // dispatches what is queued, then ends.
    PostQuitMessage(0);
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        if (!TranslateMDISysAccel(installerMdiClient, &message) &&
            !TranslateAccelerator(frame, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    return message.wParam;
}
