// Renaming, copying and deleting depot and archive files for the depot file dialogs.
//
// Each settles what a cut-off operation left of the files first (settleDepotFiles), so that a
// sale cut off half way is finished before its depot or archive moves. None replaces an
// existing file: a depot or archive of the target's name stays as it is.
#pragma once

// Renames `source` to `target`; false when the source is missing, the target exists or the
// rename fails, with both as they were.
bool renameDepotOrArchive(const char* source, const char* target);

// Copies `source` byte for byte to `target`: the copy is written beside the target ("$" for
// the extension's first character) and takes the target's name only once it is whole on the
// disk, so a copy cut off leaves no target at all. False, with no target, when the source
// cannot be read, the target exists (also the source itself) or a step fails.
bool copyDepotOrArchive(const char* source, const char* target);

// Deletes the file at `path`; false when it is missing or cannot be deleted.
bool deleteDepotOrArchive(const char* path);
