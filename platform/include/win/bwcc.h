// The custom-controls library: its dialog class "BorDlg", its controls "BorShade",
// "BorBtn", "BorCheck" and "BorRadio" (available to every dialog template without loading
// anything), its message box and its modal dialog call.
#pragma once

#include "user.h"

// "BorShade" styles.
inline constexpr DWORD BSS_GROUP = 1;  // a framed area; its text, if any, is the area's caption
inline constexpr DWORD BSS_HDIP = 2;   // a horizontal dip (separating line)
inline constexpr DWORD BSS_VDIP = 3;   // a vertical dip
inline constexpr DWORD BSS_HBUMP = 4;  // a horizontal bump
inline constexpr DWORD BSS_VBUMP = 5;
// "BorBtn" style: the face is bitmap resource (id + 1000) of the program.
inline constexpr DWORD BBS_BITMAP = 0x8000;
// "BorCheck" and "BorRadio" take the automatic button styles.
inline constexpr DWORD BBS_AUTOCHECKBOX = BS_AUTOCHECKBOX;
inline constexpr DWORD BBS_AUTORADIOBUTTON = BS_AUTORADIOBUTTON;

#define IDHELP 998  // the library's Help face

// Same arguments and results as MessageBox.
int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
// Same arguments and results as DialogBoxParam.
int BWCCDialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc, LPARAM param);
