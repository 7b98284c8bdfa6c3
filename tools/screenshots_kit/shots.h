// What every screenshot program does: photograph a dialog into the output folder, act on its
// controls as the dialog manager would report a user's action, and carry out a list of steps
// one at a time whenever a dialog of the program waits for input.
#pragma once

#include <QString>
#include <deque>
#include <functional>

#include "app/framework/dialog_base.h"

namespace shots {

// The folder named by the first argument (or the current one), created when missing.
QString outputFolder(int argc, char** argv);

// Saves the picture of a window as folder/name; false when it cannot be written.
bool save(HWND window, const QString& folder, const char* name);
// The same with the caption bar above it, for a window whose caption tells what it does.
bool saveWithCaption(HWND window, const QString& folder, const char* name);

// Runs `dialog`; once it waits for input, `prepare` sets the scene, the picture is taken and
// the dialog is closed.
bool photograph(DialogBase& dialog, const QString& folder, const char* name,
                const std::function<void(HWND)>& prepare = {});

// The message box in front (the newest one shown), or 0.
HWND messageBoxInFront();
// Saves the window behind a message box with the box standing over it, both with their
// caption bars (a box without an owner alone), as folder/name; false when it cannot be written.
bool saveOverOwner(HWND box, const QString& folder, const char* name);

void click(HWND dialog, int id);       // at once
void clickLater(HWND dialog, int id);  // through the queue, for a button that ends the dialog
void chooseLine(HWND dialog, int list, int line);
void chooseText(HWND dialog, int list, const char* text);  // the first line starting with it

using Step = std::function<void(HWND dialog)>;

// From now on each time a dialog or message box waits for input the next of `steps` is carried
// out on it (a step answers a box with clickLater); the list must outlive the program's
// dialogs. A window that waits when no step is left is closed with Cancel and counts as a
// failure. stopSteps() ends it and tells whether every window that waited had its step.
void runSteps(std::deque<Step>& steps);
bool stopSteps();

}  // namespace shots
