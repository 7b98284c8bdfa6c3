// The stand-in for Program Manager: a top-level window that answers the DDE conversation
// "PROGMAN"/"PROGMAN" and turns its group commands into freedesktop.org menu entries.
//
//     [CreateGroup(VIDEOTEXT)]        a menu directory of that name
//     [AddItem(D:\kq_syst\kq_i.exe)]  a desktop entry in the group that starts the program on
//                                     its drive; a ".hlp" item opens the file in the help viewer
//
// Entries go into $XDG_DATA_HOME: applications/kurslupe-<group>/<item>.desktop and
// desktop-directories/kurslupe-<group>.directory, with a menu file in
// $XDG_CONFIG_HOME/menus/applications-merged that makes the group a submenu of the desktop's
// application menu. The setting [progman] enabled=0 (or KQ_PROGMAN_ENABLED=0) leaves the
// stand-in out, as on a machine without Program Manager.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform::progman {

struct Settings {
    std::string dataHome;    // $XDG_DATA_HOME (or ~/.local/share)
    std::string configHome;  // $XDG_CONFIG_HOME (or ~/.config)
    std::string helpViewer;  // host path of the program that shows a help file
};

// The settings of this user, with the help viewer beside the running program.
Settings defaultSettings();

// Creates the stand-in's window unless the setting switches it off; its handle, or 0.
HWND start(const Settings& settings = defaultSettings());
void stop();

// Carries out Program Manager commands ("[CreateGroup(...)][AddItem(...)]"); false when a
// command is unknown, malformed or cannot be written (the ones before it stay done).
bool execute(const std::string& commands, const Settings& settings);

// The Exec line of a desktop entry for an item's DOS command line, "" when its drive is not mapped.
std::string commandLineFor(const std::string& dosPath, const Settings& settings);

// Splits a desktop entry's Exec value into its arguments (the quoting rules of the
// freedesktop.org desktop entry format), so that tests can start what an entry starts.
std::vector<std::string> splitCommandLine(const std::string& exec);

}  // namespace platform::progman
