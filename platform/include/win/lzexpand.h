// LZEXPAND: copying with expansion of files compressed by COMPRESS (the "SZDD" format that
// Debian's mscompress writes too). A file that is not compressed passes through the same calls
// unchanged. Paths are DOS paths on the drive map, as for dos::fopen.
#pragma once

#include "types.h"

// The file-open record of OpenFile and LZOpenFile.
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};
typedef OFSTRUCT* LPOFSTRUCT;

enum : WORD {
    OF_READ = 0x0000,
    OF_WRITE = 0x0001,
    OF_READWRITE = 0x0002,
    OF_CREATE = 0x1000,
};

// Results below zero.
enum : int {
    LZERROR_BADINHANDLE = -1,
    LZERROR_BADOUTHANDLE = -2,
    LZERROR_READ = -3,  // also a compressed file that is truncated or corrupt
    LZERROR_WRITE = -4,
    LZERROR_GLOBALLOC = -5,
    LZERROR_GLOBLOCK = -6,
    LZERROR_BADVALUE = -7,
    LZERROR_UNKNOWNALG = -8,
};

int LZStart();  // 1, or LZERROR_GLOBALLOC
void LZDone();
// OF_READ opens an existing file, OF_CREATE creates (or empties) one; a handle, or a negative
// LZERROR_* (szPathName then holds the path and nErrCode 2, "file not found").
HFILE LZOpenFile(LPSTR path, LPOFSTRUCT openRecord, WORD style);
// Copies `source` into `target`, expanding it when compressed: the bytes written, or a negative
// LZERROR_*. A compressed file that ends before its stated length fails with LZERROR_READ.
LONG CopyLZFile(HFILE source, HFILE target);
LONG LZCopy(HFILE source, HFILE target);
void LZClose(HFILE file);
