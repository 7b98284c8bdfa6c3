// The default printer as the "device" entry of section "windows" of win.ini names it:
// "device name,driver,port".
#pragma once

#include <string>

struct PrinterNames {
    std::string device, driver, port;
    bool complete() const { return !device.empty() && !driver.empty() && !port.empty(); }
};

// Reads the entry (with `fallback` when it is missing, at most size - 1 characters) and splits
// it at commas; with `skipBlanks` the blanks after each comma are passed over.
PrinterNames readDefaultPrinter(const char* fallback, int size, bool skipBlanks);

// Splits an entry text as above.
PrinterNames splitPrinterEntry(const char* entry, bool skipBlanks);
