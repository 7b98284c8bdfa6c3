/*
 * Sits as an event filter on the application object, so a paint event passes through eventFilter
 * on its way to a widget and is tallied in a map keyed by the receiving object. The readers answer
 * from that map alone, with zero or an empty region for a widget that has no entry. Two free
 * functions at the end take pictures of a widget's place in its window, one off the screen and one
 * from a fresh painting.
 */
#include "paint_count.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

#include "user_control.h"

namespace platform::testing {

PaintCount::PaintCount() {
    platform::ensureQtApplication();
    QApplication::instance()->installEventFilter(this);
}

PaintCount::~PaintCount() { QApplication::instance()->removeEventFilter(this); }

void PaintCount::clear() { paints_.clear(); }

int PaintCount::events(const QWidget* widget) const {
    auto found = paints_.find(widget);
    return found == paints_.end() ? 0 : found->second.events;
}

QRegion PaintCount::area(const QWidget* widget) const {
    auto found = paints_.find(widget);
    return found == paints_.end() ? QRegion() : found->second.area;
}

std::vector<const QWidget*> PaintCount::painted() const {
    std::vector<const QWidget*> list;
    for (const auto& [object, paints] : paints_) list.push_back(static_cast<const QWidget*>(object));
    return list;
}

int PaintCount::total() const {
    int n = 0;
    for (const auto& [object, paints] : paints_) n += paints.events;
    return n;
}

std::vector<std::string> PaintCount::names() const {
    std::vector<std::string> list;
    for (const auto& [object, paints] : paints_) list.push_back(paints.name);
    return list;
}

bool PaintCount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        // The first paint creates the entry and copies the name into it, so names() has no need to
        // touch a widget that may be gone by then.
        Paints& p = paints_[watched];
        if (!p.events)
            p.name = std::string(watched->metaObject()->className()) + " " + watched->objectName().toStdString();
        ++p.events;
        // The areas are united: painting the same 10 x 10 square twice gives 2 events and still an
        // area of 100 pixels.
        p.area += static_cast<QPaintEvent*>(event)->region();
    }
    // False passes the event on; true would keep the widget from painting.
    return false;
}

QImage shownPicture(const QWidget* widget) {
    const QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage wholePicture(const QWidget* widget) {
    QWidget* top = widget->window();
    return top->grab(QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform::testing
