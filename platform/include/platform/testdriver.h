// Control of the test printer driver "TESTDRV": what it does and what it saw.
//
// The driver prints A4 portrait at `dpi` dots per inch with a printable area 5 mm inside the
// sheet. It keeps every page as a picture, records the calls made on its contexts, bands when
// asked, and can answer a chosen escape with a chosen spooler result.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform::testdriver {

struct Call {
    std::string name;       // "CreateDC", "Escape", "AbortProc", "Band", "TextOut", "LineTo", "Rectangle",
                            // "Polyline", "FillRect", "StretchBlt", "SelectObject", "SetMapMode", "DeleteDC",
                            // "ExtDeviceMode", "DeviceMode"
    int escape = 0;         // the escape number of "Escape"
    int result = 0;         // the escape's result; the abort procedure's answer
    int page = 0;           // page of the document (from 1) when the call was made; 0 outside pages
    std::vector<int> args;  // logical coordinates (TextOut: x, y, alignment); band rectangle of "Band"
    std::string text;       // TextOut's text (Windows-1252), STARTDOC's title, CreateDC's device
};

struct Settings {
    int dpi = 150;
    int bandsPerPage = 0;        // 0: no banding (RASTERCAPS without RC_BANDING)
    bool textBandFirst = false;  // bands start with one whole-page band for text, as dot-matrix drivers did
    bool bandInfo = false;       // answers BANDINFO
    bool bandInfoGraphics = true;
    bool bandInfoText = true;
    int promptResult = 1;  // what DM_PROMPT and DeviceMode answer without a dialog: IDOK (1) or IDCANCEL (2)
};

// Back to the defaults; forgets calls, pages and planned failures.
void reset(const Settings& settings = Settings{});
Settings& settings();

// The `occurrence`-th call (from 1, counted since reset) of `escape` answers `code` (SP_ERROR ..
// SP_OUTOFMEMORY) and fails the job. `reported` clears SP_NOTREPORTED from the answer, as when the
// print manager has already told the user.
void failEscape(int escape, int code, int occurrence = 1, bool reported = false);

const std::vector<Call>& calls();
std::vector<Call> callsNamed(const std::string& name);
std::vector<int> escapes();  // the escape numbers in the order they were made

// Pages of finished documents (a discarded document leaves none) and the document titles.
int pageCount();
COLORREF pagePixel(int page, int x, int y);  // device pixels of the printable area; (COLORREF)-1 outside
int pageWidth();
int pageHeight();
bool savePage(int page, const std::string& pngPath);
const std::vector<std::string>& documents();  // titles of the finished documents

}  // namespace platform::testdriver
