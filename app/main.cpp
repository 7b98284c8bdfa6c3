// kq_i: the program.
#include "app/shell/startup.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    startUp(instance, previous, show);
    return messageLoop();
}
