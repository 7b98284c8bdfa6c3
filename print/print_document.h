// A printout: the base of every document the program prints (statements, teletext pages).
#pragma once

#include <cstdint>

#include "win/windows.h"

// Band flags handed to printPage.
enum : int { bandGraphics = 1, bandText = 2 };

class PrintDocument {
public:
    explicit PrintDocument(const char* title);
    virtual ~PrintDocument();

    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // Draws (the band `band` of) page `page`; pageSize is the device's HORZSIZE and VERTSIZE.
    virtual void printPage(HDC hdc, int16_t page, SIZE pageSize, RECT band, int bandFlags) = 0;
    // True when another page follows the one just printed.
    virtual bool hasNextPage();

    char* title;                // document name for the spooler and for error messages
    int16_t forceAllBands = 1;  // a text-only band gets a black pixel at (0, 0) first
    int16_t banding = 0;        // 1: draw band by band where the device bands
};
