/*
 * Gives menu bars and menus a fixed look that does not follow the host's theme. useOldLook() puts
 * three things on a widget: one style object shared by all of them, a font and a palette. The
 * style paints the bar, the panels and the items itself and hands whatever it does not handle to
 * QProxyStyle. Titles and menu items both end in drawItem(), which alone decides between normal,
 * highlighted and grey. enterMenuBar() draws nothing but relies on the style's keyboard hint.
 */
#include "menu_style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "font_mapper.h"

namespace platform::qt {
namespace {

// Used by the style's painting and by the palette in useOldLook(), so a change here reaches both.
const QColor face(255, 255, 255), ink(0, 0, 0), highlight(0, 0, 128), highlightInk(255, 255, 255), grey(128, 128, 128);

class OldMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // Without this hint QMenuBar ignores a lone Alt, and enterMenuBar() would have no effect.
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        if (hint == SH_UnderlineShortcut) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_MenuBarPanelWidth:
        case PM_MenuBarVMargin:
        case PM_MenuBarHMargin: return 0;
        case PM_MenuBarItemSpacing: return 0;
        // One pixel, the width of the frame drawn for PE_PanelMenu.
        case PM_MenuPanelWidth: return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin: return 1;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_PanelMenuBar:
            p->fillRect(option->rect, face);
            p->setPen(ink);
            p->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
            return;
        case PE_PanelMenu:
        case PE_FrameMenu:
            p->fillRect(option->rect, face);
            p->setPen(ink);
            // A one-pixel pen draws drawRect() one pixel wider and higher than its rectangle. For
            // a menu 100 wide the rectangle is cut to 99, so the right edge falls on column 99,
            // still inside.
            p->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return;
        default: QProxyStyle::drawPrimitive(element, option, p, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        switch (element) {
        case CE_MenuBarEmptyArea:
            p->fillRect(option->rect, face);
            p->setPen(ink);
            // The same line as under PE_PanelMenuBar, so it runs on unbroken beside the titles.
            p->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
            return;
        case CE_MenuBarItem:
            // One row short at the bottom, so that a title's background does not paint over the
            // line under the bar.
            if (item) drawItem(p, *item, option->rect.adjusted(0, 0, 0, -1), Qt::AlignCenter);
            return;
        case CE_MenuItem:
            if (!item) return;
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                p->fillRect(option->rect, face);
                // The line runs through the middle and stops a pixel short of each side.
                int y = option->rect.center().y();
                p->setPen(ink);
                p->drawLine(option->rect.left() + 1, y, option->rect.right() - 1, y);
                return;
            }
            drawItem(p, *item, option->rect, Qt::AlignLeft | Qt::AlignVCenter, 16);
            return;
        case CE_MenuEmptyArea: p->fillRect(option->rect, face); return;
        default: QProxyStyle::drawControl(element, option, p, widget);
        }
    }

private:
    // One title or item: inverted while highlighted, grey when disabled; "Text\tKey" shows the
    // key at the right.
    void drawItem(QPainter* p, const QStyleOptionMenuItem& item, QRect r, Qt::Alignment align, int indent = 0) const {
        const bool enabled = item.state & State_Enabled;
        const bool lit =
            (item.state & State_Selected) && (item.state & (State_Sunken | State_HasFocus | State_Selected));
        p->fillRect(r, lit ? highlight : face);
        // Grey is tested first: a disabled item under the highlight keeps grey text on the dark
        // blue.
        p->setPen(!enabled ? grey : lit ? highlightInk : ink);
        p->setFont(item.font);
        QString text = item.text, key;
        int tab = text.indexOf(QLatin1Char('\t'));
        // "Open\tCtrl+O" becomes the text "Open" and the key "Ctrl+O"; without a tab the key stays
        // empty and is not drawn.
        if (tab >= 0) {
            key = text.mid(tab + 1);
            text = text.left(tab);
        }
        // TextShowMnemonic underlines the letter after "&" instead of printing the "&".
        const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
        p->drawText(r.adjusted(indent, 0, 0, 0), int(align) | flags, text);
        if (!key.isEmpty()) p->drawText(r.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter | flags, key);
    }
};

QStyle* oldMenuStyle() {
    // setStyle() does not take ownership, so one object can serve every menu. The first call
    // should come while the QApplication exists, since that becomes its owner.
    static QStyle* style = [] {
        auto* s = new OldMenuStyle();
        s->setParent(qApp);  // goes with the application
        return s;
    }();
    return style;
}

QFont menuFont() {
    QFont font;
    font.setFamilies(familiesOf(FontClass::Sans));
    font.setPixelSize(13);
    return font;
}

void useOldLook(QWidget* widget) {
    widget->setStyle(oldMenuStyle());
    widget->setFont(menuFont());
    // Starts from the widget's own palette, so roles not named here keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightInk);
    // The calls without a group set all groups at once, so the disabled greys must come after them
    // or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    widget->setPalette(palette);
}

}  // namespace

void styleMenuBar(QMenuBar* bar) { useOldLook(bar); }

void styleMenu(QMenu* menu) { useOldLook(menu); }

void enterMenuBar(QMenuBar* bar) {
    // The menu bar's own keyboard mode begins as a lone Alt does: pressed and let go.
    QWidget* window = bar->window();
    // Goes to the window, not the bar, because QMenuBar watches its window's key events.
    // sendEvent() returns after delivery, so events on the stack are enough.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
}

}  // namespace platform::qt
