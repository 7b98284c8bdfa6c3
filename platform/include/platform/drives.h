// The drive map: which host directory stands for which DOS drive letter.
//
// Sources, later ones overriding earlier ones:
//   1. drive C at $XDG_DATA_HOME/kurslupe/C (created when first needed); drive A at the
//      installation set when the setting [install] set= names one;
//   2. the settings file, section [drives], lines "C=/path";
//   3. the environment variable KQ_DRIVES, "C=/path;D=/other".
// A drive whose directory does not exist is left out (except the default C, which is created).
// Used by tests, tools and the platform itself, never by the system's code.
#pragma once

#include <map>
#include <string>

namespace platform::drives {

// Replaces the whole map (letters 'A'..'Z', host directories that must exist). The current
// drive becomes C (or the lowest mapped letter) and every drive's current directory its root.
void setMap(const std::map<char, std::string>& map);

// Builds the map again from the sources above (also resets drives and directories).
void reload();

// The map in force (loads it on first use): letter -> canonical host directory.
std::map<char, std::string> map();

// Builds the map again from the sources above with `letter` at `folder` (created when missing),
// unless the settings file or KQ_DRIVES name that letter themselves (an empty value too): the
// installer offers drive D so. False when the settings name it.
bool reloadWithDefault(char letter, const std::string& folder);

// Makes the drive whose folder holds the host file current, as a program started from a
// drive's folder starts on that drive (an installed \kq_syst\kq_i.exe); false (nothing
// changed) when no mapped drive holds it.
bool startOnDriveOf(const std::string& hostFile);

// A drive's free space as a test fixes it, instead of the host's figure (tests of the installer
// and a full disk): the figure is what the drive has free while it holds no file; getdfree
// reports it less what the drive's files take, and a write that would take more fails as on a
// full disk. An empty map goes back to the host's figures.
std::map<char, unsigned>& fixedFreeSpace();

// The host path a DOS path resolves to (the file need not exist, its directory must), or ""
// when the path is invalid, names an unmapped drive or would leave its drive.
std::string hostPath(const std::string& dosPath);

// The full DOS form of a path in capitals ("C:\KQ_DATEN\BP_DATEN.QXS"), or "" when invalid.
std::string canonical(const std::string& dosPath);

}  // namespace platform::drives
