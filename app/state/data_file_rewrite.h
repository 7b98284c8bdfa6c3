// What the dialogs tell the user about a rewrite of a data file through its backup, and the
// backup offered back where a data file is found missing or not whole.
#pragma once

#include <string>

#include "quotes/database/data_file_replace.h"

// An old backup that cannot be deleted is told, and the rewrite goes on.
ReplaceHooks backupHooks(const std::string& backupPath);

// A data file missing or not whole while its backup is whole: asks whether to copy the backup
// back, and does so on Yes. True when the data file is whole again.
bool offeredBackupBack(const std::string& dataPath, const std::string& backupPath);

// Tells the outcome of a rewrite; true when the data file was rewritten. A data file found not
// whole offers its whole backup back. Where the previous data is left only in the backup (or
// put back only just) the program ends with `exitStatus` after the message.
bool toldRewrite(ReplaceResult result, const std::string& dataPath, const std::string& backupPath, int exitStatus);
