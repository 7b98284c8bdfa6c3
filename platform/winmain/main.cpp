// The host entry of kq_i: the program has the printers and the teletext card of the machine.
#include "cardemu/card_backend.h"
#include "host.h"
#include "platform/printers.h"

int main(int argc, char** argv) {
    return platform::runWinMain(argc, argv, [] {
        platform::registerPrinterDrivers();
        cardemu::registerPortBackend();
    });
}
