// Painting: invalid areas and the order in which windows are painted, erasing, and the calls
// InvalidateRect, ValidateRect and UpdateWindow.
#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <set>

#include "controls.h"
#include "surface.h"
#include "window_core.h"
#include "window_paint.h"

namespace platform::qt {
namespace {

// Collects what needs repainting and hands it out window by window. invalidate widens a window's
// pending area, sets its flags and enters its handle in the set below; nextInvalidWindow picks
// from that set, while paintNow and UpdateWindow deliver the paint. Clearing the flags, as
// takeUpdateRegion and ValidateRect do, leaves the handle in the set, so the flag in the Window
// decides and the set only lists candidates.
std::set<HWND>& invalidWindows() {
    static std::set<HWND> set;
    return set;
}

}  // namespace

void invalidate(Window* w, const QRect* area, bool erase, bool children) {
    if (!w) return;
    QRect all = w->surface.rect();
    QRect part = area ? area->intersected(all.isNull() ? *area : all) : all;
    w->invalid = true;
    w->erase = w->erase || erase;
    w->invalidArea = w->invalidArea.isNull() ? part : w->invalidArea.united(part);
    invalidWindows().insert(w->hwnd);
    // The MDI client erases at once, as a moved or uncovered child does on Windows, so that
    // what the frame paints into it afterwards stays.
    if (w->kind == Kind::MdiClient && w->erase) {
        eraseSurface(w, w->invalidArea);
        w->erase = false;
    }
    // The picture has not changed yet: the widget is told when painting changes it.
    if (!children || (w->style & WS_CLIPCHILDREN)) return;
    for (HWND c : w->children) {
        Window* child = windowOf(c);
        if (!child || !child->widget) continue;
        if (area) {
            QRect r = *area;
            QRect g = child->widget->geometry();
            if (!r.intersects(g)) continue;
        }
        invalidate(child, nullptr, erase, true);
    }
}

Window* nextInvalidWindow(HWND filter) {
    auto& set = invalidWindows();
    // Handles are tried in ascending order, and dead or already painted windows are dropped on the
    // way. A hidden window stays in the set, so it can still be found once it is shown.
    for (auto it = set.begin(); it != set.end();) {
        Window* w = windowOf(*it);
        if (!w || !w->invalid) {
            it = set.erase(it);
            continue;
        }
        bool mine = filter == 0;
        for (Window* p = w; p && !mine; p = windowOf(p->parent)) mine = p->hwnd == filter;
        if (mine && IsWindowVisible(w->hwnd)) return w;
        ++it;
    }
    return nullptr;
}

void eraseSurface(Window* w, const QRect& area) {
    if (w->surface.isNull()) return;
    const QRgb colour =
        w->kind == Kind::Dialog || w->kind == Kind::OwnerDraw ? qRgb(192, 192, 192) : qRgb(255, 255, 255);
    const QRect part = area.intersected(w->surface.rect());
    // Only the pixels that are not the colour yet change, and only they are shown again: a
    // dialog erased under its controls stays as it was.
    QRect changed;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(w->surface.scanLine(y));
        QRgb* begin = row + part.left();
        QRgb* end = row + part.right() + 1;
        QRgb* first = std::find_if(begin, end, [colour](QRgb p) { return p != colour; });
        if (first == end) continue;
        QRgb* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), [colour](QRgb p) {
                         return p != colour;
                     }).base();
        std::fill(first, last, colour);
        changed |= QRect(int(first - row), y, int(last - first), 1);
    }
    if (!changed.isEmpty()) surfaceChanged(w->hwnd, changed);
}

void paintNow(Window* w) {
    if (!w || !w->invalid) return;
    HWND h = w->hwnd;
    switch (w->kind) {
    case Kind::Generic:
    case Kind::Frame:
    case Kind::Dialog:
        SendMessage(h, WM_PAINT, 0, 0);
        if ((w = windowOf(h)) && w->invalid) {
            // A procedure that does not validate would be asked again forever.
            w->invalid = false;
            w->erase = false;
            w->invalidArea = QRect();
        }
        break;
    case Kind::OwnerDraw: drawOwnerDrawn(w); break;
    case Kind::MdiClient: SendMessage(h, WM_PAINT, 0, 0); break;
    default:
        // A Qt control keeps its own picture and repaints itself when it changes.
        w->invalid = false;
        w->erase = false;
        w->invalidArea = QRect();
        break;
    }
}

QRect invalidAreaOf(const Window* w) { return w->invalidArea.isNull() ? w->surface.rect() : w->invalidArea; }

BOOL takeUpdateRegion(HWND hwnd, RECT* area, BOOL* erase) {
    Window* w = windowOf(hwnd);
    if (area) *area = RECT{0, 0, 0, 0};
    if (erase) *erase = FALSE;
    if (!w || !w->invalid) return FALSE;
    // A null area on an invalid window stands for the whole surface.
    QRect r = w->invalidArea.isNull() ? w->surface.rect() : w->invalidArea;
    // QRect's right and bottom are the last pixels inside, RECT's the first outside: an area 100
    // wide from 0 has right() 99 and gives 100. InvalidateRect takes off the same 1 on the way in.
    if (area) *area = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    if (erase) *erase = w->erase ? TRUE : FALSE;
    w->invalid = false;
    w->erase = false;
    w->invalidArea = QRect();
    return TRUE;
}

}  // namespace platform::qt

using namespace platform::qt;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == 0) {
        for (HWND top : topLevelWindows()) InvalidateRect(top, rect, erase);
        return;
    }
    Window* w = windowOf(hwnd);
    if (!w) return;
    if (rect) {
        QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
        invalidate(w, &r, erase != 0, true);
    } else {
        invalidate(w, nullptr, erase != 0, true);
    }
}

void ValidateRect(HWND hwnd, const RECT*) {
    Window* w = windowOf(hwnd);
    if (!w) return;
    w->invalid = false;
    w->erase = false;
    w->invalidArea = QRect();
}

namespace {

void paintTree(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    paintNow(w);
    std::vector<HWND> children = w->children;
    for (HWND c : children) paintTree(c);
    if ((w = windowOf(hwnd)) && w->kind == Kind::ListBox) showLinesNow(w);
}

}  // namespace

void UpdateWindow(HWND hwnd) {
    paintTree(hwnd);
    // What painting changed reaches the screen now, in one pass over the window: each widget
    // once, in the area that changed.
    Window* w = windowOf(hwnd);
    if (w && w->widget) QCoreApplication::sendPostedEvents(w->widget->window(), QEvent::UpdateRequest);
}
