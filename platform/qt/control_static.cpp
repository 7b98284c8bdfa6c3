// The static class ("STATIC", and the custom-controls "BorStatic"): texts aligned left, centred
// or right, and the black, grey and white rectangles and frames.
#include <QLabel>

#include "accessibility.h"
#include "ansi.h"
#include "controls.h"

namespace platform::qt {

QWidget* makeStatic(Window* w, QWidget* host) {
    auto* label = new QLabel(host);
    DWORD type = w->style & 0x1F;
    if (type == SS_CENTER) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    else if (type == SS_RIGHT) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    else label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(type <= SS_RIGHT);
    if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
        QColor c = type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? QColor(128, 128, 128) : Qt::white;
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, c);
        label->setPalette(pal);
    } else if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

void showStaticText(Window* w) {
    // SS_NOPREFIX shows "&" as it stands; otherwise it marks a mnemonic.
    std::string shown = (w->style & SS_NOPREFIX) ? w->text : withoutMnemonics(w->text);
    as<QLabel>(w)->setText(fromAnsi(shown));
    nameAfter(w, shown);
}

}  // namespace platform::qt
