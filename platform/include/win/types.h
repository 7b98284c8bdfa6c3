// Basic types of the Windows 3.1 programming interface as this platform layer offers it.
// Handles are small 16-bit indices, so the Win16 packing of a window handle and a
// notification code into one 32-bit lParam works unchanged.
#pragma once

#include <cstdint>

typedef int BOOL;  // truth values travel as int; 16-bit fields use int16_t
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t UINT;    // Win16 UINT is 16 bits
typedef uint16_t WPARAM;  // Win16 wParam is 16 bits
// Win16 lParam is 32 bits; ours is pointer-sized so that far pointers (the dialog creation
// parameter, DRAWITEMSTRUCT) still travel in it. Packed values use the low 32 bits as before.
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

typedef uint16_t HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HRGN;
typedef HANDLE HGLOBAL;
typedef int HFILE;  // Win16 file handles are plain ints, negative for errors

// A procedure address as the Win16 interface passes it around; callers cast to and from
// the real signature (window, dialog, abort and driver entry procedures).
typedef void (*FARPROC)();

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DIALOGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*ABORTPROC)(HDC, int);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

// Resource names: a numeric id travels in the low word of a pointer-sized name.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

struct POINT {
    int x, y;
};
struct RECT {
    int left, top, right, bottom;
};
struct SIZE {
    int cx, cy;
};
