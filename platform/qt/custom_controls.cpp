// The custom control classes: built in for tests and tools, or registered by the module.
#include "platform/custom_controls.h"

#include "platform/libraries.h"
#include "window_core.h"

namespace platform {
namespace {
bool builtIn = true;
// With the classes built in, so is the library that programs load for them.
const bool libraryRegistered = (registerLibrary("BWCC.DLL", {}), true);
}  // namespace

void setCustomControlsBuiltIn(bool on) {
    builtIn = on;
    if (on) registerLibrary("BWCC.DLL", {});
    else unregisterLibrary("BWCC.DLL");
}

void registerCustomControls() {
    qt::ensureBuiltinClasses();
    qt::addCustomControlClasses();
}

namespace qt {

bool customControlsBuiltIn() { return builtIn; }

}  // namespace qt
}  // namespace platform
