// DOS and C run-time services of the old system, on the drive map of this platform.
//
// Paths are DOS paths: backslashes (slashes are accepted too), an optional drive letter,
// case-insensitive lookup of every component, 8.3 names. A path never leaves its drive:
// ".." stops at the drive root, and nothing resolves outside the drive map. Names keep the
// Borland C run-time spelling inside namespace dos, so they never clash with the host's libc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace dos {

// ---- streams ----------------------------------------------------------------------------
// Modes as in C: "r", "w", "a", "r+", "w+", "a+", each with "b" (byte mode) or "t"/nothing
// (text mode: "\n" is written as "\r\n" and "\r\n" read back as "\n"; Ctrl-Z ends a text file).
struct FILE;

FILE* fopen(const char* path, const char* mode);
int fclose(FILE* f);
size_t fread(void* buffer, size_t size, size_t count, FILE* f);
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* f);
int fseek(FILE* f, long offset, int whence);  // SEEK_SET, SEEK_CUR, SEEK_END
long ftell(FILE* f);
int feof(FILE* f);
int ferror(FILE* f);
int fflush(FILE* f);
int fgetc(FILE* f);
int fputc(int c, FILE* f);
char* fgets(char* buffer, int size, FILE* f);
int fputs(const char* text, FILE* f);
int fprintf(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
long filelength(FILE* f);  // bytes on disk, -1 on error
// Commits the stream's data to the disk (the DOS "commit file" service): 0, or EOF when the
// data could not be written out.
int commit(FILE* f);
// The stream's buffering, set before its first read or write: _IOFBF, _IOLBF or _IONBF of
// <cstdio>, as in C. A stream that reads and writes whole blocks itself takes _IONBF, so that
// each of its reads and writes is one of the disk's and moves only the bytes asked for.
int setvbuf(FILE* f, char* buffer, int mode, size_t size);

// ---- files and directories ----------------------------------------------------------------
int unlink(const char* path);                  // 0, or -1
int rename(const char* from, const char* to);  // 0, or -1 (also when `to` exists)
int mkdir(const char* path);                   // 0, or -1 (also when it exists)
int rmdir(const char* path);
int chdir(const char* path);             // changes the current directory of that drive
int access(const char* path, int mode);  // 0 when it exists (mode 0) / is writable (mode 2)
// Commits the directory that holds `path`, so that a file created or renamed there stays after
// a crash: 0, or -1.
int commitdir(const char* path);
// An exclusive lock between programs on the directory `path`, as DOS SHARE's lock kept two
// writers apart; it leaves no file behind and goes with the program however it ends. A
// handle >= 0; lockBusy when another program holds it; -1 when the directory cannot be opened.
// The program may take a lock it holds again (the same handle); it goes with the last unlock.
constexpr int lockBusy = -2;
int lockdir(const char* path);
void unlockdir(int handle);                 // a handle < 0 is ignored
char* getcwd(char* buffer, int size);       // "C:\KQ_DATEN"
int getcurdir(int drive, char* directory);  // drive 0 current, 1 = A; "KQ_DATEN" without drive and leading "\"

// ---- drives ---------------------------------------------------------------------------
int getdisk();           // current drive, 0 = A
int setdisk(int drive);  // makes `drive` current (if mapped); returns the number of drive letters

struct dfree {
    unsigned df_avail;  // free clusters
    unsigned df_total;  // all clusters
    unsigned df_bsec;   // bytes per sector
    unsigned df_sclus;  // sectors per cluster; 0xFFFF when the drive does not exist
};
void getdfree(unsigned char drive, dfree* table);  // drive 0 current, 1 = A

// ---- directory search ------------------------------------------------------------------
enum : int {
    FA_RDONLY = 0x01,
    FA_HIDDEN = 0x02,
    FA_SYSTEM = 0x04,
    FA_LABEL = 0x08,
    FA_DIREC = 0x10,
    FA_ARCH = 0x20,
};

struct ffblk {
    char ff_reserved[21];  // search state; do not touch
    char ff_attrib;
    unsigned short ff_ftime;
    unsigned short ff_fdate;
    long ff_fsize;
    char ff_name[13];  // 8.3 name in capitals, as DOS reports it
};

// DOS wildcards: "*" and "?" within name and extension, "*.*" matches every name.
// Directories are found only when FA_DIREC is asked for. 0 on success, -1 when nothing (more) matches.
int findfirst(const char* pattern, ffblk* block, int attributes);
int findnext(ffblk* block);

// ---- BIOS --------------------------------------------------------------------------------
int biosequip();  // equipment word: bit 0 diskette present, bits 6-7 diskette count - 1

// ---- time ---------------------------------------------------------------------------------
// Local time on the platform's one clock (virtual in tests).
std::time_t time(std::time_t* out);
std::tm* localtime(const std::time_t* when);

// Ends the program at once with the given exit status, as the C run-time's exit does.
// Tests observe it as a process exit (the layer prints "Programmende <status>" to stderr first).
[[noreturn]] void exit(int status);

}  // namespace dos
