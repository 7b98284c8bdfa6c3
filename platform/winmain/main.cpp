// The host entry of kq_i: the program has the printers of the machine, and its custom controls
// come from the module beside it. It puts no card behind the ports: a program that wants the
// emulated card registers it itself.
#include "host.h"
#include "platform/custom_controls.h"
#include "platform/printers.h"

int main(int argc, char** argv) {
    return platform::runWinMain(argc, argv, [] {
        platform::setCustomControlsBuiltIn(false);
        platform::registerPrinterDrivers();
    });
}
