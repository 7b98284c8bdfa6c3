// The drawing of the three charts on a device context, in the control's client coordinates:
// the daily chart (mode 0) of the last twelve month runs with both moving averages, the weekly
// chart (mode 1) of the whole history as high-low bars, and the combined chart (mode 2) with the
// weekly chart above the daily one. Every call computes everything afresh from the series.
#pragma once

#include <cstdint>
#include <span>

#include "quotes/database/quote_types.h"
#include "win/windows.h"

namespace chart {

enum Mode : int16_t { daily = 0, weekly = 1, combined = 2 };

constexpr COLORREF plotColour = RGB(0, 255, 255);  // cyan
constexpr COLORREF gridColour = RGB(0, 0, 255);    // blue, every third pixel
constexpr COLORREF firstAverageColour = RGB(255, 0, 255);
constexpr COLORREF secondAverageColour = RGB(255, 0, 0);

// A polyline of more points is drawn in pieces of this many, each beginning at the last point
// of the one before, so the line stays unbroken.
constexpr int pointBufferSize = 1000;

struct Averages {
    int firstDays, secondDays;
};

// Draws `mode` for `series` into `size` (the control's client area) of `hdc`, with the shared
// small screen font selected; leaves the context as it found it.
void draw(HDC hdc, SIZE size, int mode, std::span<const SeriesPoint> series, Averages averages);

// One polyline through `points`, in pieces of pointBufferSize.
void polyline(HDC hdc, std::span<const POINT> points);

}  // namespace chart
