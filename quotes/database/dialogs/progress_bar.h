// The green bar in an owner-drawn control that follows a long copy of price rows, with the
// hourglass cursor while it runs. It grows from the control's left edge over its full height
// and is shown at once as it grows; the control is cleared again when the bar goes.
#pragma once

#include "win/windows.h"

class ProgressBar {
public:
    ProgressBar(HWND dialog, int id);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // After `done` of `total` rows.
    void show(int done, int total);

    // The bar's right edge after `done` of `total` rows in a control `width` pixels wide: the
    // whole width once every row is done.
    static int rightEdge(int done, int total, int width);

private:
    HWND control;
    HDC dc;
    RECT client{};
    HBRUSH green;
    HGDIOBJ previousBrush;
    HCURSOR previousCursor;
    int drawnRight = -1;
};
