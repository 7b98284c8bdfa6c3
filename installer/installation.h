// The copy stage of the installation: space check, directory tree, the eleven files of the
// copy table (expanded where compressed) and the configuration, onto the current drive.
#pragma once

// The copy table: source tail after the drive letter, target path on the target drive.
struct CopyRow {
    const char* source;
    const char* target;
};
constexpr int copyRows = 11;
extern const CopyRow copyTable[copyRows];

constexpr long neededBytes = 10000000;

// Runs the copy stage onto `targetDrive` (0 = A) from the drive in sourceDrive; every
// problem is told in a message. True when the installed program can be started.
bool copyStage(int targetDrive);
