// What the dispatcher's chains run: a dialog of a class over the main window, the about
// dialog, and the ASCII export between the file dialog and the next command.
#pragma once

#include "app/framework/dialog_registry.h"
#include "main_window.h"
#include "win/windows.h"

// A fresh object of class D run modally over the main window; its end value.
template <class D>
int runOverMainWindow() {
    return runDialog<D>(mainWindow);
}

int runAbout();

// The ASCII export of the chosen security's series to the file chosen in the file dialog;
// a target that cannot be written is told with its path.
void exportSeriesAscii();
