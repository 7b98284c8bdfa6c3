// What a program tells assistive technology beyond a window's text and class: the dynamic
// annotation of the accessibility library, as plain calls (the library's property services
// with narrow Windows-1252 texts).
#pragma once

#include "types.h"

typedef LONG HRESULT;
typedef int MSAAPROPID;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057);

inline constexpr MSAAPROPID PROPID_ACC_NAME = 1;         // what the window is, in place of its text
inline constexpr MSAAPROPID PROPID_ACC_DESCRIPTION = 2;  // what the window shows

inline constexpr LONG OBJID_CLIENT = LONG(0xFFFFFFFC);
inline constexpr LONG CHILDID_SELF = 0;

// Gives the window's client object a text property; an empty text takes it away again.
HRESULT SetHwndPropStr(HWND hwnd, LONG idObject, LONG idChild, MSAAPROPID idProp, LPCSTR str);
