// What every program's host entry does: the Qt application, the help viewer, the start drive
// and the Windows start of the program's WinMain.
#pragma once

#include <functional>

namespace platform {

// Makes the Qt application, lets `services` register what this program has of the machine
// (printer drivers, the card, Program Manager), makes the drive whose folder holds the program
// current, and runs WinMain with the command line; its result.
int runWinMain(int argc, char** argv, const std::function<void()>& services);

}  // namespace platform
