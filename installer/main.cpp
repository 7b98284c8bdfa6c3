// Standard, the installer.
#include "installer.h"

// The command line is ignored; runInstaller's result becomes the exit code.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) { return runInstaller(instance, previous, show); }
