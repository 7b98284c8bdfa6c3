// Fault injection for tests: the next N operations of a kind on a path fail as the disk would.
//
// The path is a DOS path, matched case-insensitively against the full path of the operation;
// its last component may hold DOS wildcards ("\kq_daten\muenchen\*.qxs"); an empty path
// matches every path. Relative paths are taken against the current drive and directory at
// the time failNext is called.
#pragma once

#include <string>

namespace platform::faults {

enum class Operation {
    openRead,   // fopen in a mode that only reads
    openWrite,  // fopen in a mode that writes, appends or updates
    create,     // fopen that would create a missing file
    read,       // fread, fgetc, fgets on an open stream of that path
    write,      // fwrite, fputc, fputs, fprintf on an open stream of that path
    rename,     // rename, matched against the old and the new name
    unlink,
    mkdir,
    chdir,
    commit,       // commit of an open stream of that path, or commitdir of a file in that folder
                  // (the folder's own path)
    stockObject,  // GetStockObject, which then has no object to give (no path)
    timerCount,   // TOOLHELP's TimerCount, which then reports failure (no path)
};

void failNext(Operation operation, const std::string& dosPath = "", int count = 1);

// For the platform's own calls that take no path: true, and one fault used up, when the next
// call of this kind is to fail.
bool takeNext(Operation operation);

// Drops every pending fault and a pending crash.
void reset();

// Crash tests: the file layer ends the process at once (`_exit(crashStatus)`, nothing
// flushed, as when the process is killed) instead of carrying out its `step`-th operation
// from now on (0: the very next). Operations are those of `Operation`, counted as a fault
// would be looked for: once per open, read, write, rename name, unlink, mkdir, chdir, commit.
constexpr int crashStatus = 86;
void crashAt(int step);

// Operations of the file layer carried out since the process started: the difference around
// an operation of the program gives its number of steps.
long long stepsTaken();

// How many injected faults are still waiting (all operations).
int pending();

}  // namespace platform::faults
