// kq_i: the program.
#include "app/shell/startup.h"
#include "demo/demo_card.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    demo::registerDemoCard();  // the ports' "emulated" back-end: the card with the demo broadcast
    startUp(instance, previous, show);
    return messageLoop();
}
