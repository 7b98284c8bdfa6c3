// The file names a user types into the depot file dialogs.
//
// A typed name is only ever a name inside the folder the dialog lists: a DOS name of at most
// 8 characters with an extension of at most 3, without drive, folder, wildcard or control
// character, so that no typed text can reach a file elsewhere on the drive.
#pragma once

#include <string>

// The typed name in capitals, completed with `extension` (".QXD", capitals) unless it holds
// the extension anywhere already; the name is first cut to its first 8 characters.
std::string completedFileName(const char* typed, const char* extension);

// Whether `name` is a plain DOS file name as described above.
bool isPlainFileName(const std::string& name);
