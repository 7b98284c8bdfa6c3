// GDI: device contexts, drawing objects, fonts, bitmaps, clipping, mapping modes, device
// capabilities and the printing escapes, as the Windows 3.1 programming interface offers them
// to the system's code. Numbers (stock objects, escapes, spooler codes, raster operations,
// capability indices, DEVMODE fields) are the ones Windows uses.
//
// Coordinates are logical units of the context's mapping mode. Texts are Windows-1252 bytes.
// Win16 results that pack two coordinates into a DWORD keep that packing: x (or the width) in
// the low word, y (or the height) in the high word, each as a 16-bit value.
#pragma once

#include <cstdint>

#include "types.h"

// ---- stock objects ----------------------------------------------------------------------------
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
};

// ---- pens and brushes ---------------------------------------------------------------------------
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2 };

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width in logical units; 0 is one device pixel
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
};

// ---- fonts ---------------------------------------------------------------------------------------
enum : int { LF_FACESIZE = 32 };

// Win16 layout: five 16-bit fields, eight bytes, the face name.
// lfHeight > 0 asks for the cell height, < 0 for the character height (cell less internal
// leading), 0 for a default size; both in logical units of the context the font is used on.
struct LOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;  // average character width; 0 lets the height decide
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;  // FW_*
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;  // pitch in the low two bits | family
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

enum : int {
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_EXTRALIGHT = 200,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_EXTRABOLD = 800,
    FW_HEAVY = 900,
};
enum : BYTE { DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2 };
// Pitch and family share one enumeration: they are combined with '|'.
enum : BYTE {
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
    FF_SCRIPT = 0x40,
    FF_DECORATIVE = 0x50,
};
enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255 };
enum : BYTE {
    OUT_DEFAULT_PRECIS = 0,
    OUT_STRING_PRECIS = 1,
    OUT_CHARACTER_PRECIS = 2,
    OUT_STROKE_PRECIS = 3,
    OUT_TT_PRECIS = 4,
    OUT_DEVICE_PRECIS = 5,
    OUT_RASTER_PRECIS = 6,
    OUT_TT_ONLY_PRECIS = 7,
};
enum : BYTE { CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2 };

// Win16 layout; every size in logical units of the context it was read on.
struct TEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;  // bit 0 set: variable pitch (the Windows sense of TMPF_FIXED_PITCH)
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
};

// ---- bitmaps ---------------------------------------------------------------------------------------
struct BITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// Raster operations of BitBlt and StretchBlt.
enum : DWORD {
    SRCCOPY = 0x00CC0020u,
    SRCPAINT = 0x00EE0086u,
    SRCAND = 0x008800C6u,
    SRCINVERT = 0x00660046u,
    NOTSRCCOPY = 0x00330008u,
    DSTINVERT = 0x00550009u,
    PATCOPY = 0x00F00021u,
    BLACKNESS = 0x00000042u,
    WHITENESS = 0x00FF0062u,
};

// ---- text -------------------------------------------------------------------------------------------
enum : UINT {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// ---- mapping modes --------------------------------------------------------------------------------
// MM_TEXT: one unit per pixel, y down. The metric and English modes have y growing upwards with
// the origin at the top left, so visible points have negative y.
enum : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,   // 0.1 mm
    MM_HIMETRIC = 3,   // 0.01 mm
    MM_LOENGLISH = 4,  // 0.01 inch
    MM_HIENGLISH = 5,  // 0.001 inch
    MM_TWIPS = 6,      // 1/1440 inch
};

// ---- regions and clipping -----------------------------------------------------------------------
enum : int { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// ---- device capabilities ------------------------------------------------------------------------
enum : int {
    DRIVERVERSION = 0,
    TECHNOLOGY = 2,
    HORZSIZE = 4,  // millimetres
    VERTSIZE = 6,
    HORZRES = 8,  // pixels
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMBRUSHES = 16,
    NUMPENS = 18,
    NUMFONTS = 22,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    ASPECTX = 40,
    ASPECTY = 42,
    ASPECTXY = 44,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};
enum : int {
    DT_PLOTTER = 0,
    DT_RASDISPLAY = 1,
    DT_RASPRINTER = 2,
    DT_RASCAMERA = 3,
    DT_CHARSTREAM = 4,
    DT_METAFILE = 5,
    DT_DISPFILE = 6,
};
enum : int {
    RC_BITBLT = 0x0001,
    RC_BANDING = 0x0002,
    RC_SCALING = 0x0004,
    RC_BITMAP64 = 0x0008,
    RC_GDI20_OUTPUT = 0x0010,
    RC_DI_BITMAP = 0x0080,
    RC_PALETTE = 0x0100,
    RC_DIBTODEV = 0x0200,
    RC_BIGFONT = 0x0400,
    RC_STRETCHBLT = 0x0800,
    RC_FLOODFILL = 0x1000,
    RC_STRETCHDIB = 0x2000,
};

// ---- painting --------------------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // TRUE when WM_ERASEBKGND left the background to the window procedure
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

// ---- printer settings --------------------------------------------------------------------------------
enum : int { CCHDEVICENAME = 32 };

// The Windows 3.1 device-mode block; a driver may append dmDriverExtra private bytes.
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    UINT dmSpecVersion;  // DM_SPECVERSION
    UINT dmDriverVersion;
    UINT dmSize;            // bytes of the public part (this struct)
    UINT dmDriverExtra;     // private bytes following it
    DWORD dmFields;         // DM_ORIENTATION | ... : which fields hold a value
    int16_t dmOrientation;  // DMORIENT_*
    int16_t dmPaperSize;    // DMPAPER_*
    int16_t dmPaperLength;  // 0.1 mm, when dmPaperSize is 0
    int16_t dmPaperWidth;
    int16_t dmScale;  // percent
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;  // DMRES_* or dots per inch
    int16_t dmColor;         // DMCOLOR_*
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
};
typedef DEVMODE* LPDEVMODE;

enum : UINT { DM_SPECVERSION = 0x030A };
enum : DWORD {
    DM_ORIENTATION = 0x00000001u,
    DM_PAPERSIZE = 0x00000002u,
    DM_PAPERLENGTH = 0x00000004u,
    DM_PAPERWIDTH = 0x00000008u,
    DM_SCALE = 0x00000010u,
    DM_COPIES = 0x00000100u,
    DM_DEFAULTSOURCE = 0x00000200u,
    DM_PRINTQUALITY = 0x00000400u,
    DM_COLOR = 0x00000800u,
    DM_DUPLEX = 0x00001000u,
    DM_YRESOLUTION = 0x00002000u,
    DM_TTOPTION = 0x00004000u,
};
// Modes of ExtDeviceMode; 0 asks only for the size of the settings block.
enum : WORD {
    DM_UPDATE = 1,
    DM_COPY = 2,
    DM_PROMPT = 4,
    DM_MODIFY = 8,
    DM_OUT_DEFAULT = DM_UPDATE,
    DM_OUT_BUFFER = DM_COPY,
    DM_IN_PROMPT = DM_PROMPT,
    DM_IN_BUFFER = DM_MODIFY,
};
enum : int16_t { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
enum : int16_t { DMPAPER_LETTER = 1, DMPAPER_A4 = 9, DMPAPER_A5 = 11 };
enum : int16_t { DMRES_DRAFT = -1, DMRES_LOW = -2, DMRES_MEDIUM = -3, DMRES_HIGH = -4 };
enum : int16_t { DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2 };

// The two device-mode entry points every printer driver exports:
//   "ExtDeviceMode": mode 0 gives the size of the block; DM_COPY fills `output` with the current
//     settings (merged with `input` under DM_MODIFY); DM_UPDATE makes them the driver's current
//     settings; DM_PROMPT lets the user change them. IDOK or IDCANCEL; negative on failure.
//   "DeviceMode": lets the user change the current settings.
typedef int (*EXTDEVICEMODEPROC)(HWND window, HINSTANCE driver, DEVMODE* output, LPSTR deviceName, LPSTR port,
                                 DEVMODE* input, LPSTR profile, WORD mode);
typedef void (*DEVICEMODEPROC)(HWND window, HINSTANCE driver, LPSTR deviceName, LPSTR port);

// ---- printing escapes ---------------------------------------------------------------------------------
enum : int {
    NEWFRAME = 1,  // ends the page
    ABORTDOC = 2,  // discards the document
    NEXTBAND = 3,  // out: RECT of the next band in device units; an empty one ends the page
    SETCOLORTABLE = 4,
    GETCOLORTABLE = 5,
    FLUSHOUTPUT = 6,
    DRAFTMODE = 7,
    QUERYESCSUPPORT = 8,  // in: the escape number (int16_t when cbInput is 2, else int); > 0 when supported
    SETABORTPROC = 9,     // in: the ABORTPROC, cast to LPCSTR
    STARTDOC = 10,        // in: the document title, cbInput its length
    ENDDOC = 11,
    GETPHYSPAGESIZE = 12,    // out: POINT, the sheet in device units
    GETPRINTINGOFFSET = 13,  // out: POINT, the printable area's offset on the sheet in device units
    GETSCALINGFACTOR = 14,
    BANDINFO = 24,  // in/out: BANDINFOSTRUCT
};

struct BANDINFOSTRUCT {
    BOOL fGraphics;  // the band wants graphics
    BOOL fText;      // the band wants text
    RECT rcGraphics;
};

// Spooler results of the escapes: greater than 0 is good. An error with SP_NOTREPORTED set has
// not been shown to the user yet; the program has to report it.
enum : int {
    SP_ERROR = -1,
    SP_APPABORT = -2,
    SP_USERABORT = -3,
    SP_OUTOFDISK = -4,
    SP_OUTOFMEMORY = -5,
    SP_NOTREPORTED = 0x4000,
};

// ---- device contexts -----------------------------------------------------------------------------------
// A display context of the window's client area; GetDC(0) measures like the screen but draws nothing.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// driver: a printer driver name with or without ".DRV" ("PDF", "CUPS", "TESTDRV"), or "DISPLAY".
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* settings);
HDC CreateCompatibleDC(HDC hdc);  // a memory context holding a 1 by 1 bitmap; hdc 0: the screen
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                 // the saved level, from 1; 0 on failure
BOOL RestoreDC(HDC hdc, int level);  // a level from SaveDC, or -1 for the latest
int GetDeviceCaps(HDC hdc, int index);

// ---- objects ------------------------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);          // the previous object of that kind; 0 on failure.
                                                        // A region sets the clipping and gives its type.
BOOL DeleteObject(HGDIOBJ object);                      // fails for an object selected into a context
int GetObject(HGDIOBJ object, int size, void* buffer);  // LOGPEN, LOGBRUSH, LOGFONT or BITMAP; bytes copied
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);  // black at first
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);             // from the program's resources

// ---- attributes ---------------------------------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF colour);  // the previous one
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int x, int y);  // previous origin, device units
DWORD SetWindowOrg(HDC hdc, int x, int y);    // previous origin, logical units
DWORD GetViewportOrg(HDC hdc);
DWORD GetWindowOrg(HDC hdc);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);

// ---- clipping -----------------------------------------------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);  // device units, as Windows has them
HRGN CreateRectRgnIndirect(const RECT* rect);
int SelectClipRgn(HDC hdc, HRGN region);  // region 0: no clipping beyond the device
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);

// ---- drawing ------------------------------------------------------------------------------------------------
DWORD MoveTo(HDC hdc, int x, int y);  // previous position
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC hdc);
BOOL LineTo(HDC hdc, int x, int y);  // the end point itself is not drawn
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);  // right and bottom exclusive
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);  // the colour set; (COLORREF)-1 outside
COLORREF GetPixel(HDC hdc, int x, int y);                   // (COLORREF)-1 outside the clipping
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop);

// ---- text ----------------------------------------------------------------------------------------------------
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // MAKELONG(width, height), logical units
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int size, LPSTR face);

// ---- printing ----------------------------------------------------------------------------------------------
int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, void* output);
