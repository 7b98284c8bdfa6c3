/*
 * Brings the program up and then runs its message loop. startUp stores the instance handles first,
 * registers resources and the window class, and only then loads the menu and creates the window
 * that use them. Most results are left in globals, which messageLoop and the rest of the program
 * read, so startUp must have finished before messageLoop is entered.
 */
#include "startup.h"

#include "analysis/dialogs/analysis_dialogs.h"
#include "app/framework/about_dialog.h"
#include "app/framework/dialog_base.h"
#include "app/framework/messages.h"
#include "app/framework/scan_peek.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "card/dialogs/card_dialogs.h"
#include "depot/depot_files.h"
#include "depot/dialogs/depot_dialogs.h"
#include "main_resources.h"
#include "main_window.h"
#include "pages/dialogs/pages_dialogs.h"
#include "print/fonts.h"
#include "print/print_strings.h"
#include "print/printer_device.h"
#include "quotes/acquisition/dialogs/acquisition_dialogs.h"
#include "quotes/database/dialogs/quote_database_dialogs.h"
#include "win/dos.h"

HINSTANCE previousInstance;
int showCommand;
HMENU mainMenu;
HMENU firstSubmenu;
HACCEL acceleratorTable;

std::vector<DialogEntry> programDialogs() {
    std::vector<DialogEntry> all = {{aboutTemplateId, 0, registerAboutDialog, runAboutDialog}};
    for (std::span<const DialogEntry> dialogs : {cardDialogs(), pagesDialogs(), acquisitionDialogs(),
                                                 quoteDatabaseDialogs(), analysisDialogs(), depotDialogs()})
        all.insert(all.end(), dialogs.begin(), dialogs.end());
    return all;
}

void registerProgramResources(HINSTANCE instance) {
    registerShellResources(instance);
    // The list is a temporary that lives until this call returns; registerDialogs reads it through
    // a span and must not keep that.
    registerDialogs(instance, programDialogs());
    registerPrintStrings(instance);
}

void registerMainClass() {
    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = FRAMEWNDPROC;
    windowClass.hInstance = programInstance;
    windowClass.hIcon = LoadIcon(programInstance, MAKEINTRESOURCE(programIconId));
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = mainWindowClass;
    RegisterClass(&windowClass);
}

void createMainWindow() {
    mainWindow = CreateWindow(mainWindowClass, mainWindowCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              mainWindowWidth, mainWindowHeight, 0, mainMenu, programInstance, nullptr);
    // Takes the frame's first child as the MDI client, so the client must already exist when
    // CreateWindow returns, that is, be created while the frame handles its creation messages.
    mdiClient = GetWindow(mainWindow, GW_CHILD);
}

int messageLoop() {
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        // The MDI system keys are tried first, then the program's accelerators. A message that
        // either one translates is already handled and must not be dispatched as well.
        if (!TranslateMDISysAccel(mdiClient, &message) &&
            !TranslateAccelerator(mainWindow, acceleratorTable, &message)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    return message.wParam;
}

void startUp(HINSTANCE instance, HINSTANCE previous, int show) {
    // The custom controls come from their library beside the program; no dialog can be made without it.
    if (LoadLibrary("BWCC.DLL") < 32) {
        // In 16-bit Windows a LoadLibrary result below 32 is an error code, not a module handle.
        showSystemMessage("BWCC.DLL nicht gefunden!\nDie Datei gehört in das Verzeichnis des Programms.",
                          defaultCaption, MB_ICONSTOP);
        dos::exit(1);
    }
    // Must precede registerMainClass and createMainWindow, which take the instance from this
    // global and not from a parameter.
    programInstance = instance;
    previousInstance = previous;
    showCommand = show;
    registerProgramResources(instance);
    // In 16-bit Windows instances of a program share its window classes, so only the first one
    // registers.
    if (!previousInstance) registerMainClass();

    mainMenu = LoadMenu(instance, MAKEINTRESOURCE(mainMenuId));
    firstSubmenu = GetSubMenu(mainMenu, 0);
    acceleratorTable = LoadAccelerators(instance, MAKEINTRESOURCE(100));
    statusMessage = RegisterWindowMessage("KQ_InsideDrawStatusLine");

    createFonts();
    // Makes the working drive current, and the depot folder's path below has no drive letter;
    // settling the folder earlier would look on the start drive.
    readConfiguration();
    loadLastDayTables();
    // A depot change that a crash cut off is finished before anything can change the prices a
    // split's depot adjustment waits for.
    settleDepotFolder("\\kq_daten\\depot\\");
    printerDevice = new PrinterDevice();
    createMainWindow();

    // Fires every 2000 ms. Without a timer the program still starts, after a message.
    if (!SetTimer(mainWindow, statusTimerId, 2000, nullptr))
        showSystemMessage("Zuviele Uhren oder Timer", defaultCaption, MB_ICONEXCLAMATION);
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    scanPeekInstance = MakeProcInstance(reinterpret_cast<FARPROC>(&SCANPEEKMSG), instance);
}
