// Painting: invalid areas and the order in which windows are painted, erasing, and the calls
// InvalidateRect, ValidateRect and UpdateWindow.
#include <QPainter>
#include <set>

#include "controls.h"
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
    // A window without a surface yet takes the area unclipped; otherwise whatever lies outside the
    // surface is cut off.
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
    if (w->widget) w->widget->update();
    if (!children || (w->style & WS_CLIPCHILDREN)) return;
    for (HWND c : w->children) {
        Window* child = windowOf(c);
        if (!child || !child->widget) continue;
        if (area) {
            QRect r = *area;
            QRect g = child->widget->geometry();
            if (!r.intersects(g)) continue;
        }
        // A touched child is marked whole, not just where it overlaps, and passes the mark on to
        // its own children.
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
    QColor colour = Qt::white;
    if (w->kind == Kind::Dialog || w->kind == Kind::OwnerDraw) colour = QColor(192, 192, 192);
    QPainter p(&w->surface);
    p.fillRect(area, colour);
    p.end();
    if (w->client) w->client->update();
}

void paintNow(Window* w) {
    if (!w || !w->invalid) return;
    HWND h = w->hwnd;
    switch (w->kind) {
    case Kind::Generic:
    case Kind::Frame:
    case Kind::Dialog:
        SendMessage(h, WM_PAINT, 0, 0);
        // The procedure may have destroyed the window, so it is looked up again by handle.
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
        w->invalid = false;
        w->erase = false;
        w->invalidArea = QRect();
        if (w->widget) w->widget->repaint();
        break;
    }
}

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

void UpdateWindow(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    paintNow(w);
    // A copy, since a paint procedure may create or destroy children while the loop runs.
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateWindow(c);
    if (!(w = windowOf(hwnd)) || !w->widget) return;
    if (w->kind == Kind::ListBox) showLinesNow(w);
    w->widget->repaint();
}
