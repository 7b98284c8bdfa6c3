/*
 * Reads the default printer's profile entry and cuts it into three fields in a single pass;
 * missing fields stay empty, and text after a third comma is dropped.
 */
#include "printer_profile.h"

#include <vector>

#include "win/windows.h"

PrinterNames splitPrinterEntry(const char* entry, bool skipBlanks) {
    std::string fields[3];
    int field = 0;
    for (const char* p = entry; *p && field < 3; ++p) {
        if (*p == ',') {
            ++field;
            // Looks one character ahead, so "A, B" gives "A" and "B"; blanks inside a field are
            // kept.
            if (skipBlanks)
                while (p[1] == ' ') ++p;
            continue;
        }
        fields[field] += *p;
    }
    return {fields[0], fields[1], fields[2]};
}

PrinterNames readDefaultPrinter(const char* fallback, int size, bool skipBlanks) {
    std::vector<char> entry(static_cast<size_t>(size));
    GetProfileString("windows", "device", fallback, entry.data(), size);
    return splitPrinterEntry(entry.data(), skipBlanks);
}
