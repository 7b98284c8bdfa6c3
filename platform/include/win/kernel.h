// KERNEL and TOOLHELP services: profile files, memory figures, procedure instances,
// libraries (the printer drivers), and the clock.
#pragma once

#include "types.h"

// ---- profile files --------------------------------------------------------------------
// Windows profile semantics: sections and keys are case-insensitive; a missing key gives the
// default; a present key with an empty value gives ""; the result is cut to size - 1
// characters; writing keeps the rest of the file and creates file and section when missing.
// `file` is a DOS path; GetProfileString/WriteProfileString use the platform's own win.ini.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);

// ---- memory -------------------------------------------------------------------------------
DWORD GetFreeSpace(UINT flags);  // free global memory in bytes
DWORD GlobalCompact(DWORD minFree);

// ---- global memory and atoms (what a DDE conversation passes between programs) -----------
enum : UINT {
    GMEM_FIXED = 0x0000,
    GMEM_MOVEABLE = 0x0002,
    GMEM_ZEROINIT = 0x0040,
    GMEM_DDESHARE = 0x2000,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
};
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);  // 0 when there is no room (or no handle left)
void* GlobalLock(HGLOBAL block);               // nullptr for a handle that is not a live block
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle when it was not a block
DWORD GlobalSize(HGLOBAL block);

typedef WORD ATOM;
// A global atom names a text, case-insensitively, with a use count; 0 is never an atom.
ATOM GlobalAddAtom(LPCSTR text);
ATOM GlobalDeleteAtom(ATOM atom);  // 0 on success
ATOM GlobalFindAtom(LPCSTR text);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);  // characters copied, 0 for no atom

// ---- procedure instances and libraries --------------------------------------------------
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procInstance);
HINSTANCE LoadLibrary(LPCSTR name);  // below 32 is an error, as on Windows
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);

// ---- time -------------------------------------------------------------------------------
DWORD GetTickCount();  // milliseconds since the program started

struct TIMERINFO {
    DWORD dwSize;
    DWORD dwmsSinceStart;
    DWORD dwmsThisVM;
};
BOOL TimerCount(TIMERINFO* info);  // TOOLHELP: milliseconds since start

// Gives the processor up for `milliseconds` (the Win32 call): a wait for the clock that
// costs nothing while it lasts. On the virtual clock the time moves on by that much.
void Sleep(DWORD milliseconds);
