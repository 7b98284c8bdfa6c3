// The seam between the window manager and GDI inside the Qt implementation.
//
// Every window and every owner-drawn control keeps its picture in a retained image (its
// surface). GDI draws into a surface at any time; the window manager shows it and asks for
// repaints. This header is internal to platform/qt and never seen by the system's code.
#pragma once

#include "win/types.h"

class QImage;
class QPaintDevice;
class QRect;

namespace platform::qt {

// Provided by the window manager (user side).
QImage* surfaceOf(HWND hwnd);  // client-area image of a window or control, sized to it; nullptr for no window
void surfaceChanged(HWND hwnd, const QRect& area);  // the picture changed there: show it

// Provided by GDI.
HDC createSurfaceDC(HWND hwnd,
                    QImage* surface);  // a display context drawing into the image (MM_TEXT, stock objects selected)
void releaseSurfaceDC(HDC hdc);        // ends drawing; reports the changed area through surfaceChanged
void surfaceGone(HWND hwnd);           // the window is destroyed: its contexts draw nothing from now on

}  // namespace platform::qt
