/*
 * Paints through a temporary device context; the old brush is selected back before the blue one is
 * deleted.
 */
#include "frame_paint.h"

void fillClientBlue(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    HDC hdc = GetDC(hwnd);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(hdc, blue);
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(hdc, old);
    DeleteObject(blue);
    ReleaseDC(hwnd, hdc);
}
