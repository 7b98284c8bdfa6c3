// Speed of the drawing paths the program uses most: a teletext page drawn cell by cell on a
// screen bitmap, and a printed sheet of table lines into a PDF.
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/printers.h"
#include "win/windows.h"

namespace {

void teletextPage(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(0);
    // 40 columns of 10 pixels by 24 rows of 16, a bitmap of 400 x 384.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40 * 10, 24 * 16);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font =
        CreateFont(16, 0, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Opaque mode makes each TextOut also paint the cell background in the colour set just before
    // it.
    SetBkMode(dc, OPAQUE);
    // The low word of the extent is the width; with a fixed-pitch font the width of one X serves
    // for every column.
    int cell = LOWORD(GetTextExtent(dc, "X", 1));
    const char* row = "BAYERNTEXT  B\xF6rse M\xFCnchen  432  12:00:00";
    for (auto _ : state) {
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 40; ++c) {
                // Neighbouring cells alternate between blue and black, so the background colour
                // keeps changing along a row instead of being set once.
                SetBkColor(dc, (r + c) % 2 ? RGB(0, 0, 255) : RGB(0, 0, 0));
                SetTextColor(dc, RGB(255, 255, 0));
                TextOut(dc, c * cell, r * 16, row + c, 1);
            }
    }
    // 24 rows of 40 cells are 960 items, so the reported rate is cells per second.
    state.SetItemsProcessed(state.iterations() * 960);
    // The bitmap and font must be out of the context before they are deleted, hence the old
    // objects go back first.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(teletextPage)->Unit(benchmark::kMillisecond);

void pdfSheet(benchmark::State& state) {
    std::string port = "PDF:/tmp/kq_gdi_bench";
    LOGFONT description{};
    GetObject(GetStockObject(ANSI_FIXED_FONT), sizeof description, &description);
    description.lfHeight = 35;
    description.lfWidth = 20;
    HFONT font = CreateFontIndirect(&description);
    for (auto _ : state) {
        HDC dc = CreateDC("PDF", "PDF-Drucker", port.c_str(), nullptr);
        Escape(dc, STARTDOC, 11, "Druck Depot", nullptr);
        // Units are now 0.1 mm with y growing upwards, so positions down the sheet are negative: y
        // = -260 lies 26 mm below the origin, and the font height of 35 is 3.5 mm.
        SetMapMode(dc, MM_LOMETRIC);
        SelectObject(dc, font);
        // 41 rows, 6 mm apart, from -260 to -2660. Each vertical stroke spans one row height, so
        // the strokes of successive rows join into continuous column lines.
        for (int y = -260; y > -2700; y -= 60) {
            for (int x : {150, 210, 530, 650, 830, 1025, 1235, 1410, 1610, 1820, 1970}) {
                MoveTo(dc, x, y);
                LineTo(dc, x, y + 60);
            }
            // The literal is split because a hex escape takes in every hex digit after it, and the
            // c would become part of the character code.
            TextOut(dc, 220, y,
                    "M\xFCnchener R\xFC"
                    "ck",
                    13);
            TextOut(dc, 825, y, " 345.50", 7);
            MoveTo(dc, 150, y - 5);
            LineTo(dc, 1970, y - 5);
        }
        Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        Escape(dc, ENDDOC, 0, nullptr, nullptr);
        // The font outlives this context and is selected again in the next iteration, so it is
        // released before the context goes.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteDC(dc);
        std::remove(platform::lastPdfFile().c_str());
    }
    DeleteObject(font);
}
BENCHMARK(pdfSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
