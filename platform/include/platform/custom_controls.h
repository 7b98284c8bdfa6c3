// Where the custom controls ("BorDlg", "BorBtn", "BorCheck", "BorRadio", "BorShade") come from.
//
// Tests and tools have them built in, together with a built-in library "BWCC.DLL". A program
// started by the host (kq_i) has neither: it loads the module bwcc.dll from beside itself
// with LoadLibrary, and the module's entry registers the classes; without it no dialog of the
// program can be made.
#pragma once

namespace platform {

// false: leave the classes and the built-in "BWCC.DLL" to the module. Before the first window.
void setCustomControlsBuiltIn(bool builtIn);

// Registers the custom control classes with the window manager (the module's entry calls it).
void registerCustomControls();

}  // namespace platform
