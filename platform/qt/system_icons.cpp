#include "system_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace platform::qt {
namespace {

const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0), yellow(255, 255, 0), navy(0, 0, 128),
    blue(0, 0, 255), grey(128, 128, 128);

// A speech balloon with its tail at the bottom left: the frame of the question and the note.
void balloon(QPainter& p) {
    p.setPen(black);
    p.setBrush(white);
    p.drawPolygon(QPolygon({QPoint(6, 22), QPoint(3, 30), QPoint(13, 25)}));
    p.drawEllipse(QRect(1, 1, 29, 25));
    p.setPen(Qt::NoPen);
    p.drawRect(QRect(7, 21, 6, 4));
}

void glyph(QPainter& p, const QString& text, const QColor& colour, QRect area) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(20);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(area, Qt::AlignCenter, text);
}

}  // namespace

QImage systemIconImage(WORD id) {
    if (id < 32512 || id > 32516) return QImage();
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (id) {
    case 32513: {  // the hand: a red stop sign with a white bar across
        QPolygon octagon({QPoint(10, 1), QPoint(21, 1), QPoint(30, 10), QPoint(30, 21), QPoint(21, 30), QPoint(10, 30),
                          QPoint(1, 21), QPoint(1, 10)});
        p.setPen(black);
        p.setBrush(red);
        p.drawPolygon(octagon);
        p.fillRect(QRect(6, 13, 20, 6), white);
        break;
    }
    case 32514:  // the question: a question mark in a balloon
        balloon(p);
        glyph(p, QStringLiteral("?"), navy, QRect(1, 1, 30, 25));
        break;
    case 32515: {  // the exclamation: an exclamation mark in a yellow triangle
        p.setPen(black);
        p.setBrush(yellow);
        p.drawPolygon(QPolygon({QPoint(15, 1), QPoint(16, 1), QPoint(30, 29), QPoint(1, 29)}));
        p.fillRect(QRect(14, 9, 4, 12), black);
        p.fillRect(QRect(14, 23, 4, 4), black);
        break;
    }
    case 32516:  // the note: a lower-case i in a balloon
        balloon(p);
        p.fillRect(QRect(14, 5, 4, 4), blue);
        p.fillRect(QRect(14, 11, 4, 11), blue);
        p.fillRect(QRect(12, 11, 2, 2), blue);
        p.fillRect(QRect(12, 20, 8, 2), blue);
        break;
    default: {  // the application: a window with a blue caption
        p.setPen(black);
        p.setBrush(white);
        p.drawRect(QRect(2, 4, 27, 23));
        p.fillRect(QRect(3, 5, 26, 5), navy);
        p.fillRect(QRect(3, 10, 26, 1), grey);
        break;
    }
    }
    return image;
}

}  // namespace platform::qt
