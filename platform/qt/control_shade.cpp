// The custom-controls shade ("BorShade"): a recessed area with a caption at its top left
// (style 1), or a dip or bump line across or down (styles 2 to 5).
#include <QPainter>
#include <algorithm>

#include "ansi.h"
#include "controls.h"

namespace platform::qt {
namespace {

class ShadeWidget : public QWidget {
public:
    ShadeWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HWND hwnd_;
};

void ShadeWidget::paintEvent(QPaintEvent*) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    QPainter p(this);
    const QColor dark(128, 128, 128), light(255, 255, 255);
    DWORD type = w->style & 0x0F;
    QRect r = rect();
    switch (type) {
    case 2:  // a dip: dark over light
    case 4:  // a bump: light over dark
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

}  // namespace

QWidget* makeShade(Window* w, QWidget* host) {
    auto* shade = new ShadeWidget(w->hwnd, host);
    shade->setFocusPolicy(Qt::NoFocus);
    return shade;
}

}  // namespace platform::qt
