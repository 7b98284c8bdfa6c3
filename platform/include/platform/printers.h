// The platform's built-in printer drivers and GDI bookkeeping, for start-up code, tests and tools.
//
// Drivers (libraries "PDF.DRV", "CUPS.DRV", "TESTDRV.DRV", each exporting "ExtDeviceMode" and
// "DeviceMode"; CreateDC takes the same names with or without ".DRV"):
//   PDF      one PDF file per document, one page per sheet, A4 (or as the settings say) with a
//            printable area 5 mm inside the sheet, 300 dots per inch; no banding.
//   CUPS     the system's printers through Qt; device "Standard" or "" is the default printer.
//   TESTDRV  draws each page into memory, records every call and can band and fail on demand
//            (control in platform/testdriver.h).
#pragma once

#include <string>

namespace platform {

// Registers the three drivers as libraries; safe to call more than once. It runs by itself when
// a program that uses GDI is loaded; CreateDC finds the drivers in any case, LoadLibrary (the
// program's way to reach ExtDeviceMode) through this registration.
void registerPrinterDrivers();

// The folder the PDF driver writes into for a port text. A port "PDF:<absolute host path>" names
// the folder itself; otherwise the key "Ordner" of the win.ini section [PDF] does; otherwise it is
// $XDG_DATA_HOME/kurslupe/druck.
std::string pdfOutputFolder(const std::string& port);

// The PDF file the driver finished last (empty before the first one); for tests and tools.
std::string lastPdfFile();

// GDI objects (pens, brushes, fonts, bitmaps, regions) and device contexts alive now; stock
// objects are not counted.
int liveGdiObjects();

}  // namespace platform
