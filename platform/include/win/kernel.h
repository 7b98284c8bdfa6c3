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
DWORD GetFreeSpace(UINT flags);   // free global memory in bytes
DWORD GlobalCompact(DWORD minFree);

// ---- procedure instances and libraries --------------------------------------------------
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procInstance);
HINSTANCE LoadLibrary(LPCSTR name);             // below 32 is an error, as on Windows
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);

// ---- time -------------------------------------------------------------------------------
DWORD GetTickCount();                           // milliseconds since the program started

struct TIMERINFO {
    DWORD dwSize;
    DWORD dwmsSinceStart;
    DWORD dwmsThisVM;
};
BOOL TimerCount(TIMERINFO* info);               // TOOLHELP: milliseconds since start

// Gives the processor up for `milliseconds` (the Win32 call): a wait for the clock that
// costs nothing while it lasts. On the virtual clock the time moves on by that much.
void Sleep(DWORD milliseconds);
