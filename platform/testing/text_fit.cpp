/*
 * Finds texts that do not fit, in two independent ways. One walks the child controls of a dialog
 * and compares the room each text needs with the room its control gives it, measured by a rule for
 * each kind of control. The other takes a recorded drawing and looks for texts that touch a
 * vertical line or each other. Both answer with readable descriptions, and an empty list means
 * that nothing was found.
 */
#include "text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "ansi.h"
#include "user_control.h"

namespace platform::testing {
namespace {

// The face's text keeps this far from the bevel on either side.
constexpr int faceRoom = 2;

// The style puts the glyph this far before the text.
constexpr int glyphGap = 4;

// Holds what a text needs beside what it has, in pixels; an exact match fits. The zeros of a fresh
// Fit fit as well.
struct Fit {
    int needed = 0;
    int width = 0;
    int neededHeight = 0;
    int height = 0;
    bool fits() const { return needed <= width && neededHeight <= height; }
};

Fit pushButtonFit(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The style may leave a default button a smaller face, so the flag has to be set before asking
    // for the contents rectangle.
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    const QRect face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    int label = metrics.horizontalAdvance(button->text());
    if (!button->icon().isNull()) label += button->iconSize().width() + glyphGap;
    // A label 40 pixels wide needs 44 with the room on both sides; with a 16 pixel icon it needs
    // 16 + 4 + 40 + 4 = 64.
    return Fit{label + 2 * faceRoom, face.width(), metrics.height(), face.height()};
}

Fit markedButtonFit(QAbstractButton* button) {
    // The size the style asks for the mark, its spacing and the text.
    const QSize needed = button->sizeHint();
    // The width is held against the style's full wish, but the height only against the font's
    // ascent, so a low control may cut into descenders without being reported.
    return Fit{needed.width(), button->width(), QFontMetrics(button->font()).ascent(), button->height()};
}

// A text wrapped into its rectangle fits when its widest line does and the last line stands
// inside down to its baseline (a descender may touch the edge, as on the old desktop).
Fit labelFit(QLabel* label) {
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QFontMetrics metrics(label->font());
    // The rectangle has the label's width, so lines break where the label breaks them, and ample
    // height, so none is lost. A single word too wide for the label makes the result wider than
    // the room. A laid-out height of 39 with a descent of 3 needs 36.
    const QRect laidOut = metrics.boundingRect(QRect(0, 0, room.width(), 10000), flags, label->text());
    return Fit{laidOut.width(), room.width(), laidOut.height() - metrics.descent(), room.height()};
}

std::string describe(HWND control, const QString& text, const Fit& fit) {
    return windowClassName(control) + " " + std::to_string(GetDlgCtrlID(control)) + " \"" + text.toStdString() +
           "\": needs " + std::to_string(fit.needed) + " x " + std::to_string(fit.neededHeight) + " pixels, has " +
           std::to_string(fit.width) + " x " + std::to_string(fit.height);
}

// A list shows whole rows, whole lines rather than lines shortened with an ellipsis, and the
// text after each tab of a line whole (a name may run into the right edge, as on the old desktop).
void listFit(HWND control, QListWidget* list, std::vector<std::string>& clipped) {
    const std::string name = windowClassName(control) + " " + std::to_string(GetDlgCtrlID(control));
    const int row = listRowHeight(control);
    const int shown = list->viewport()->height();
    // With rows of 16, a viewport of 48 passes and one of 50 is reported, as 2 pixels of a fourth
    // row show. A list lower than one row is left out, and so is one whose style permits partial
    // rows.
    if (row > 0 && shown >= row && shown % row != 0 && !(windowStyle(control) & LBS_NOINTEGRALHEIGHT))
        clipped.push_back(name + ": shows " + std::to_string(shown) + " pixels of rows " + std::to_string(row) +
                          " high, the last one cut");
    if (list->textElideMode() != Qt::ElideNone) clipped.push_back(name + ": shortens its lines with an ellipsis");
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
        const std::vector<ListLinePiece> pieces = listLinePieces(control, i);
        const int width = list->viewport()->width();
        // Starts at 1 because piece 0 is the text before the first tab. A later piece is reported
        // when its own width is too small or when it runs past the viewport: at x 100 and needing
        // 40, it ends at 140 and fails in a viewport of 130.
        for (size_t k = 1; k < pieces.size(); ++k)
            if (const int needed = metrics.horizontalAdvance(qt::fromAnsi(pieces[k].text));
                pieces[k].width < needed || pieces[k].x + needed > width)
                clipped.push_back(name + " line " + std::to_string(i) + " \"" + pieces[k].text + "\": ends at " +
                                  std::to_string(pieces[k].x + needed) + " pixels, shown " +
                                  std::to_string(pieces[k].width) + " of " + std::to_string(needed) +
                                  ", the list shows " + std::to_string(width));
    }
}

}  // namespace

std::vector<std::string> clippedTexts(HWND dialog) {
    std::vector<std::string> clipped;
    // Visits direct children only; controls nested inside another control are not measured.
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        QWidget* widget = widgetOf(control);
        QString text;
        Fit fit;
        // The push button comes first because it is an abstract button too. Of the other abstract
        // buttons only check boxes and radio buttons are measured, and controls of any further
        // kind keep an empty text and are passed over below.
        if (auto* push = qobject_cast<QPushButton*>(widget)) {
            text = push->text();
            fit = pushButtonFit(push);
        } else if (auto* marked = qobject_cast<QAbstractButton*>(widget);
                   qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            text = marked->text();
            fit = markedButtonFit(marked);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            listFit(control, list, clipped);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            fit = labelFit(label);
        }
        // A list leaves the text empty, since listFit() has already added its own findings.
        if (!text.isEmpty() && !fit.fits()) clipped.push_back(describe(control, text, fit));
    }
    return clipped;
}

namespace {

// True for an empty text too; a tab or any other character makes it count as visible.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string placed(const TracedText& t) {
    return "\"" + t.text + "\" (" + std::to_string(t.left) + ".." + std::to_string(t.right) + ", " +
           std::to_string(t.top) + ")";
}

}  // namespace

std::vector<std::string> textsOutsideTheirColumns(const DrawingTrace& drawing, int gap) {
    std::vector<std::string> outside;
    for (size_t i = 0; i < drawing.texts.size(); ++i) {
        const TracedText& t = drawing.texts[i];
        if (blank(t.text)) continue;
        for (const TracedLine& l : drawing.lines) {
            // Only exactly vertical lines on the same drawing target count, and they must reach
            // into the text's height; one that ends right at its top or bottom does not. The ends
            // may come in either order, hence min and max.
            const bool crossesRow =
                l.target == t.target && l.x1 == l.x2 && std::min(l.y1, l.y2) < t.bottom && std::max(l.y1, l.y2) > t.top;
            // With a text from 100 to 150 and a gap of 2, lines at x 98 to 151 are reported, those
            // at 97 and 152 are not.
            if (crossesRow && l.x1 >= t.left - gap && l.x1 < t.right + gap)
                outside.push_back(placed(t) + " touches the line at x " + std::to_string(l.x1));
        }
        // Looks only at later texts, so a pair is reported once.
        for (size_t k = i + 1; k < drawing.texts.size(); ++k) {
            const TracedText& o = drawing.texts[k];
            // Two texts share a row when they overlap by more than half the first one's height.
            // For a text from 0 to 16, one from 4 to 20 overlaps by 12 and counts; one from 10 to
            // 26 overlaps by 6 and does not.
            const bool sameRow = std::min(t.bottom, o.bottom) - std::max(t.top, o.top) > (t.bottom - t.top) / 2;
            // The gap is required whichever text stands on the left: after a text ending at 50
            // with a gap of 2, a neighbour starting at 51 is reported and one at 52 passes.
            if (!blank(o.text) && o.target == t.target && sameRow && t.left < o.right + gap && o.left < t.right + gap)
                outside.push_back(placed(t) + " runs into " + placed(o));
        }
    }
    return outside;
}

}  // namespace platform::testing
