// bwcc.dll, the custom-controls module that kq_i loads from beside itself. Loading it registers
// the classes "BorDlg", "BorBtn", "BorCheck", "BorRadio", "BorShade" and "BorStatic" with the
// window manager of the program that loads it, as the original library registers its window
// classes when it is loaded; the program's dialogs cannot be made without them.
#include "platform/custom_controls.h"

extern "C" int LibMain() {
    platform::registerCustomControls();
    return 1;
}

// The library's version query: major version in the high byte.
extern "C" unsigned BWCCGetVersion() { return 0x0200; }
