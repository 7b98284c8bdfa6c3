#include "window_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ansi.h"
#include "window_core.h"

namespace platform::qt {
namespace {

LPARAM pointParam(const QPoint& p) { return MAKELPARAM(WORD(short(p.x())), WORD(short(p.y()))); }

WPARAM buttonState(const QMouseEvent* e) {
    WPARAM keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= 0x0001;    // MK_LBUTTON
    if (e->buttons() & Qt::RightButton) keys |= 0x0002;   // MK_RBUTTON
    if (e->modifiers() & Qt::ShiftModifier) keys |= 0x0004;
    if (e->modifiers() & Qt::ControlModifier) keys |= 0x0008;
    return keys;
}

}  // namespace

SurfaceWidget::SurfaceWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Window* w = windowOf(hwnd_);
    if (!w) return;
    if (!w->surface.isNull()) p.drawImage(w->border, w->border, w->surface);
    if (w->border) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    if (w->kind == Kind::OwnerDraw && hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    Window* w = windowOf(hwnd_);
    if (!w || w->client != this) return;
    resizeSurface(w);
    invalidate(w, nullptr, true, false);
    if (w->kind == Kind::Generic || w->kind == Kind::Frame || w->kind == Kind::MdiClient)
        SendMessage(hwnd_, WM_SIZE, 0, MAKELPARAM(w->surface.width(), w->surface.height()));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    if (w->kind == Kind::OwnerDraw) {
        if (e->button() == Qt::LeftButton) {
            pressed_ = true;
            if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
            return;
        }
        // Other buttons go on to the dialog under the control.
        e->ignore();
        return;
    }
    if (e->button() == Qt::LeftButton) PostMessage(hwnd_, WM_LBUTTONDOWN, buttonState(e), pointParam(at));
    else if (e->button() == Qt::RightButton) PostMessage(hwnd_, WM_RBUTTONDOWN, buttonState(e), pointParam(at));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    if (w->kind == Kind::OwnerDraw) {
        if (e->button() == Qt::LeftButton && pressed_) {
            pressed_ = false;
            if (rect().contains(e->position().toPoint())) notifyParent(w, BN_CLICKED);
            return;
        }
        e->ignore();
        return;
    }
    if (e->button() == Qt::LeftButton) PostMessage(hwnd_, WM_LBUTTONUP, buttonState(e), pointParam(at));
    else if (e->button() == Qt::RightButton) PostMessage(hwnd_, WM_RBUTTONUP, buttonState(e), pointParam(at));
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    if (w->kind == Kind::OwnerDraw) {
        if (e->button() == Qt::LeftButton) notifyParent(w, BN_DOUBLECLICKED);
        else e->ignore();
        return;
    }
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    bool dbl = w->cls && (w->cls->wc.style & CS_DBLCLKS);
    if (e->button() == Qt::LeftButton)
        PostMessage(hwnd_, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, buttonState(e), pointParam(at));
    else if (e->button() == Qt::RightButton)
        PostMessage(hwnd_, WM_RBUTTONDOWN, buttonState(e), pointParam(at));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w || w->kind == Kind::OwnerDraw) return;
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    PostMessage(hwnd_, WM_MOUSEMOVE, buttonState(e), pointParam(at));
}

void SurfaceWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    Window* w = windowOf(hwnd_);
    if (!w || !IsWindowEnabled(hwnd_)) return;
    if (w->kind == Kind::Dialog)
        // The close box of a dialog is its Cancel.
        SendMessage(hwnd_, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hwnd_, IDCANCEL), BN_CLICKED));
    else
        SendMessage(hwnd_, WM_CLOSE, 0, 0);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* e) { e->ignore(); }

FrameWidget::FrameWidget(HWND hwnd) : QWidget(nullptr), hwnd_(hwnd) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    client_ = new SurfaceWidget(hwnd, this);
    client_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_);
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    // A disabled window (a dialog stands over it) cannot be closed, as on Windows.
    if (windowOf(hwnd_) && IsWindowEnabled(hwnd_)) SendMessage(hwnd_, WM_CLOSE, 0, 0);
}

ShadeWidget::ShadeWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

void ShadeWidget::paintEvent(QPaintEvent*) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    QPainter p(this);
    const QColor dark(128, 128, 128), light(255, 255, 255);
    DWORD type = w->style & 0x0F;
    QRect r = rect();
    switch (type) {
    case 2:   // a dip: dark over light
    case 4:   // a bump: light over dark
    {
        int y = r.height() / 2;
        p.setPen(type == 2 ? dark : light);
        p.drawLine(0, y - 1 < 0 ? 0 : y - 1, r.width() - 1, y - 1 < 0 ? 0 : y - 1);
        p.setPen(type == 2 ? light : dark);
        p.drawLine(0, y, r.width() - 1, y);
        break;
    }
    case 3:
    case 5: {
        int x = r.width() / 2;
        p.setPen(type == 3 ? dark : light);
        p.drawLine(std::max(0, x - 1), 0, std::max(0, x - 1), r.height() - 1);
        p.setPen(type == 3 ? light : dark);
        p.drawLine(x, 0, x, r.height() - 1);
        break;
    }
    default: {
        // A recessed area with the caption at its top left.
        QString caption = fromAnsi(withoutMnemonics(w->text));
        int top = 0;
        if (!caption.isEmpty()) top = fontMetrics().height() / 2;
        QRect box = r.adjusted(0, top, -1, -1);
        p.setPen(dark);
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(light);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
        if (!caption.isEmpty()) {
            QRect text = fontMetrics().boundingRect(caption).adjusted(-2, 0, 2, 0);
            text.moveTopLeft(QPoint(8, 0));
            p.fillRect(text, QColor(192, 192, 192));
            p.setPen(Qt::black);
            p.drawText(text, Qt::AlignCenter, caption);
        }
        break;
    }
    }
}

TabStopDelegate::TabStopDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Window* w = windowOf(list_);
    QString text = index.data(Qt::DisplayRole).toString();
    if (!w || !(w->style & LBS_USETABSTOPS) || !text.contains(QLatin1Char('\t'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    painter->save();
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                           : option.palette.text().color());
    std::vector<int> stops = w->tabStops;
    Window* dialog = dialogOf(list_);
    int every = (dialog ? dialog->baseX : 4) * 32 / 4;
    bool repeating = stops.empty() || (stops.size() == 2 && stops[1] == -1);
    if (!stops.empty() && repeating) every = std::max(1, stops[0]);
    QStringList parts = text.split(QLatin1Char('\t'));
    int x = option.rect.left() + 2;
    int column = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            int nextStop;
            if (repeating) nextStop = (((x - option.rect.left() - 2) / every) + 1) * every;
            else if (column < int(stops.size())) nextStop = stops[size_t(column)];
            else nextStop = x - option.rect.left() - 2 + painter->fontMetrics().horizontalAdvance(QLatin1Char(' '));
            x = option.rect.left() + 2 + std::max(nextStop, x - option.rect.left() - 2);
            ++column;
        }
        painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
        x += painter->fontMetrics().horizontalAdvance(parts[i]);
    }
    painter->restore();
}

}  // namespace platform::qt
