// The list box class ("LISTBOX"): lines that keep their exact bytes, the sorted order, tab
// stops in dialog units, whole lines in rows of the font's height, and LBN_SELCHANGE only for
// what the user chose.
#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <optional>

#include "ansi.h"
#include "controls.h"
#include "text/text.h"
#include "user_control.h"

namespace platform::qt {
namespace {

// Letters compare as their capitals, other bytes as they are: the order of sorted lists.
int nameCompare(const std::string& a, const std::string& b) { return nameOrder(a.c_str(), b.c_str()); }

// Qt shows a line as decoded Unicode text. The bytes are stored beside it, so LB_GETTEXT, sorting
// and searching never depend on converting that text back.
constexpr int lineRole = Qt::UserRole + 1;  // the exact bytes of a list line
constexpr int dataRole = Qt::UserRole + 2;  // LB_SETITEMDATA

std::string lineBytes(QListWidgetItem* item) { return item->data(lineRole).toByteArray().toStdString(); }

// The new item belongs to nobody until insertItem hands it to the list, which then deletes it with
// the others.
QListWidgetItem* makeLine(const std::string& bytes) {
    auto* item = new QListWidgetItem(fromAnsi(bytes));
    item->setData(lineRole, QByteArray(bytes.data(), int(bytes.size())));
    return item;
}

// A click notifies once, when the button comes up, also on the line already chosen.
class ListClickFilter : public QObject {
public:
    // Keeps the handle, not the Window pointer: each event looks the window up again, so an event
    // that arrives after the window has gone finds no state and is ignored.
    ListClickFilter(HWND list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        Window* w = windowOf(list_);
        ListBoxState* state = stateOf<ListBoxState>(w);
        if (!state) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // The filter sees the press before the list does, so the flag is already set when the
            // list changes its current row, and the currentRowChanged handler in makeListBox stays
            // quiet. The release then sends the single LBN_SELCHANGE.
            state->mouseSelecting = true;
        } else if (state->mouseSelecting) {
            state->mouseSelecting = false;
            auto* list = as<QListWidget>(w);
            // A click in an empty list has chosen nothing and notifies nobody.
            if (list && list->count() && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_SELCHANGE);
        }
        // The event is only watched: returning true would keep it from the list, and the click
        // would no longer select.
        return false;
    }

private:
    HWND list_;
};

// A line's row is as high as its font's cell, as the old list box made it.
int rowHeightOf(const QFont& font) { return QFontMetrics(font).height(); }

// Lines are drawn whole, clipped at the right edge rather than shortened with an ellipsis; the
// text after a tab goes to the next stop, or ends at the right edge when that stop would cut it.
class LineDelegate : public QStyledItemDelegate {
public:
    LineDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), rowHeightOf(option.font));
    }

private:
    HWND list_;
};

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                          : option.palette.text().color());
    const QString text = index.data(Qt::DisplayRole).toString();
    for (const LinePiece& piece : layOutLine(windowOf(list_), text, QFontMetrics(option.font), option.rect.width()))
        painter->drawText(QRect(option.rect.left() + piece.x, option.rect.top(), piece.width, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, piece.text);
    painter->restore();
}

// The old list box showed only whole lines: its height shrinks to the lines that fit in the
// height the program gave (unless the program asked for LBS_NOINTEGRALHEIGHT).
class WholeLines : public QObject {
public:
    WholeLines(HWND list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::StyleChange)
            fitToWholeLines(windowOf(list_));
        return QObject::eventFilter(watched, event);
    }

private:
    HWND list_;
};

// Stores the stops in pixels, so that painting need not convert them: with a base of 8, a stop at
// 20 dialog units becomes 20 * 8 / 4 = 40. A single distance is followed by -1, the pair that
// TabStopDelegate::paint recognises as repeating.
void setTabStops(Window* w, ListBoxState& state, WPARAM count, const int16_t* stops) {
    state.tabStops.clear();
    int bx = dialogBaseX(w->hwnd);
    if (count == 0) state.tabStops.push_back(32 * bx / 4);                      // every 32 dialog units
    else if (count == 1 && stops) state.tabStops.push_back(stops[0] * bx / 4);  // one distance, repeated
    else
        for (int i = 0; i < int(count) && stops; ++i) state.tabStops.push_back(stops[i] * bx / 4);
    if (count == 1) state.tabStops.push_back(-1);  // marks a repeating distance
}

// A scroll bar painted again only when it looks different: a list that grows by a line changes
// its range, but once the thumb has its least length at the top it stays as it is.
class ListScrollBar : public QScrollBar {
public:
    explicit ListScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void sliderChange(SliderChange change) override {
        if ((change == SliderRangeChange || change == SliderStepsChange) && shown && *shown == look()) return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override {
        shown = look();
        QScrollBar::paintEvent(event);
        // The style paints all of it, so nothing beneath is painted first; it is said here, as
        // the style's polish takes the mark away.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

private:
    // What the picture depends on besides size and state: the thumb, and either end reached.
    struct Look {
        QRect thumb;
        bool atStart, atEnd, scrollable;
        bool operator==(const Look&) const = default;
    };
    Look look() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum(), minimum() < maximum()};
    }
    std::optional<Look> shown;
};

// The list box's widget lays out lines added a moment ago when asked, marking them for painting.
// A line added alone since the last layout moves the picture of the lines below it down a row
// and paints only itself, as the old list box scrolled its window; Qt would paint every line.
class ListWidget : public QListWidget {
public:
    explicit ListWidget(QWidget* parent) : QListWidget(parent) {
        auto* bar = new ListScrollBar(this);
        setVerticalScrollBar(bar);
        // The view follows the scroll bar through these; a new scroll bar has to be told.
        disconnect(bar, &QScrollBar::actionTriggered, this, &ListWidget::verticalScrollbarAction);
        disconnect(bar, &QScrollBar::valueChanged, this, &ListWidget::verticalScrollbarValueChanged);
        connect(bar, &QScrollBar::actionTriggered, this, &ListWidget::verticalScrollbarAction);
        connect(bar, &QScrollBar::valueChanged, this, &ListWidget::verticalScrollbarValueChanged);
        QAbstractItemModel* lines = model();
        connect(lines, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            if (addedRow < 0 && first == last) addedRow = first;
            else otherChange = true;
        });
        auto other = [this] { otherChange = true; };
        connect(lines, &QAbstractItemModel::rowsRemoved, this, other);
        connect(lines, &QAbstractItemModel::rowsMoved, this, other);
        connect(lines, &QAbstractItemModel::dataChanged, this, other);
        connect(lines, &QAbstractItemModel::layoutChanged, this, other);
        connect(lines, &QAbstractItemModel::modelReset, this, other);
    }
    // The lines are cleared by QListWidget's destructor, after this part of the object is gone:
    // their signals must not reach it then.
    ~ListWidget() override { model()->disconnect(this); }
    void layOutNewLines() { executeDelayedItemsLayout(); }  // nothing when no line is waiting
    void doItemsLayout() override;

private:
    int addedRow = -1;         // the line added since the last layout
    bool otherChange = false;  // lines removed, moved or changed, or more than one added
};

void ListWidget::doItemsLayout() {
    const int added = otherChange ? -1 : addedRow;
    addedRow = -1;
    otherChange = false;
    QWidget* view = viewport();
    if (added < 0 || !view->isVisible() || view->testAttribute(Qt::WA_UpdatesDisabled)) {
        QListWidget::doItemsLayout();
        return;
    }
    const QSize size = view->size();
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Qt's layout marks every line for painting; what changed is marked here instead.
    view->setAttribute(Qt::WA_UpdatesDisabled, true);
    QListWidget::doItemsLayout();
    view->setAttribute(Qt::WA_UpdatesDisabled, false);
    const QRect row = visualItemRect(item(added));
    const bool moved =
        view->size() != size || scrolled != QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (moved || row.top() < 0) view->update();  // the lines shown are others than before
    else if (row.top() < view->height())
        view->scroll(0, row.height(), QRect(0, row.top(), view->width(), view->height() - row.top()));
}

}  // namespace

std::vector<LinePiece> layOutLine(Window* w, const QString& text, const QFontMetrics& metrics, int width) {
    constexpr int margin = 2;
    ListBoxState* state = stateOf<ListBoxState>(w);
    const bool tabs = state && (w->style & LBS_USETABSTOPS);
    const QStringList parts = tabs ? text.split(QLatin1Char('\t')) : QStringList{text};
    const std::vector<int> none;
    const std::vector<int>& stops = state ? state->tabStops : none;
    const bool repeating = stops.empty() || (stops.size() == 2 && stops[1] == -1);
    const int every = stops.empty() ? dialogBaseX(w->hwnd) * 32 / 4 : std::max(1, stops[0]);
    std::vector<LinePiece> pieces;
    int x = 0;  // from the left margin
    for (int i = 0; i < parts.size(); ++i) {
        const int advance = metrics.horizontalAdvance(parts[i]);
        if (i > 0) {
            const int column = i - 1;
            const int end = x;
            int stop;
            if (repeating) stop = (end / every + 1) * every;
            else if (column < int(stops.size())) stop = std::max(stops[size_t(column)], end);
            else stop = end + metrics.horizontalAdvance(QLatin1Char(' '));
            x = stop;
            // A stop that would cut the text gives way to the right edge; the text before it is
            // cut a blank before it rather than the text after the tab.
            const int room = width - 2 * margin;
            if (x + advance > room) {
                x = std::max(0, room - advance);
                const int cut = margin + x - metrics.horizontalAdvance(QLatin1Char(' '));
                for (LinePiece& before : pieces) before.width = std::clamp(cut - before.x, 0, before.width);
            }
        }
        pieces.push_back(LinePiece{parts[i], margin + x, advance});
        x += advance;
    }
    return pieces;
}

void fitToWholeLines(Window* w) {
    ListBoxState* state = stateOf<ListBoxState>(w);
    auto* list = w ? as<QListWidget>(w) : nullptr;
    if (!state || !list || state->fitting) return;
    if (state->requestedHeight < 0 || list->height() != state->fittedHeight) state->requestedHeight = list->height();
    int height = state->requestedHeight;
    if (!(w->style & LBS_NOINTEGRALHEIGHT)) {
        const int frame = 2 * list->frameWidth();
        const int row = rowHeightOf(list->font());
        const int lines = std::max(1, (state->requestedHeight - frame) / row);
        height = std::min(state->requestedHeight, frame + lines * row);
        if (state->requestedHeight - frame < row) height = state->requestedHeight;
    }
    state->fittedHeight = height;
    if (height == list->height()) return;
    state->fitting = true;
    list->resize(list->width(), height);
    state->fitting = false;
}

QWidget* makeListBox(Window* w, QWidget* host) {
    w->state = ListBoxState{};
    HWND h = w->hwnd;
    auto* list = new ListWidget(host);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setItemDelegate(new LineDelegate(h, list));
    list->installEventFilter(new WholeLines(h, list));
    QObject::connect(list, &QListWidget::currentRowChanged, [h](int) {
        Window* self = windowOf(h);
        ListBoxState* state = stateOf<ListBoxState>(self);
        if (state && (self->style & LBS_NOTIFY) && !state->mouseSelecting) notifyParent(self, LBN_SELCHANGE);
    });
    list->viewport()->installEventFilter(new ListClickFilter(h, list));
    QObject::connect(list, &QListWidget::itemDoubleClicked, [h](QListWidgetItem*) {
        Window* self = windowOf(h);
        if (self && (self->style & LBS_NOTIFY)) notifyParent(self, LBN_DBLCLK);
    });
    return list;
}

void showLinesNow(Window* w) {
    // Qt lays out new lines later, from the event loop; a program that works on at once would
    // otherwise show them only afterwards.
    if (auto* list = dynamic_cast<ListWidget*>(w->widget.data())) list->layOutNewLines();
}

LRESULT listBoxProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND h = w->hwnd;
    auto* list = as<QListWidget>(w);
    ListBoxState* state = stateOf<ListBoxState>(w);
    if (!list || !state) return DefWindowProc(h, message, wParam, lParam);
    int count = list->count();
    int index = short(wParam);
    bool inRange = index >= 0 && index < count;
    // Changes the program makes notify nobody.
    auto quiet = [&](auto&& change) {
        bool was = w->silent;
        w->silent = true;
        list->blockSignals(true);
        change();
        list->blockSignals(false);
        w->silent = was;
    };
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        int at;
        if (message == LB_ADDSTRING) {
            at = count;
            if (w->style & LBS_SORT) {
                at = 0;
                while (at < count && nameCompare(lineBytes(list->item(at)), text) <= 0) ++at;
            }
        } else {
            at = index == -1 ? count : index;
            if (at < 0 || at > count) return LB_ERR;
        }
        quiet([&] { list->insertItem(at, makeLine(text)); });
        return at;
    }
    case LB_DELETESTRING:
        if (!inRange) return LB_ERR;
        quiet([&] { delete list->takeItem(index); });
        return count - 1;
    case LB_RESETCONTENT:
        // An emptied list shows its next lines from the first, as the top index goes back to 0.
        quiet([&] {
            list->clear();
            list->scrollToTop();
        });
        return 0;
    case LB_SETCURSEL:
        if (index >= count) return LB_ERR;
        quiet([&] {
            if (index < 0) {
                list->setCurrentRow(-1);
                list->clearSelection();
            } else {
                list->setCurrentRow(index);
                list->scrollToItem(list->item(index));
            }
        });
        return index < 0 ? LB_ERR : index;
    case LB_GETCURSEL: {
        int row = list->currentRow();
        if (row < 0 || !list->item(row)->isSelected()) return LB_ERR;
        return row;
    }
    case LB_GETSEL:
        if (!inRange) return LB_ERR;
        return list->item(index)->isSelected() ? 1 : 0;
    case LB_GETTEXT: {
        if (!inRange || !lParam) return LB_ERR;
        std::string text = lineBytes(list->item(index));
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return LRESULT(text.size());
    }
    case LB_GETTEXTLEN:
        if (!inRange) return LB_ERR;
        return LRESULT(lineBytes(list->item(index)).size());
    case LB_GETCOUNT: return count;
    case LB_FINDSTRING:
    case LB_SELECTSTRING: {
        std::string prefix = lParam ? reinterpret_cast<const char*>(lParam) : "";
        int start = index < -1 || index >= count ? -1 : index;
        for (int n = 0; n < count; ++n) {
            int i = (start + 1 + n) % count;
            std::string line = lineBytes(list->item(i));
            if (nameCompare(line.substr(0, prefix.size()), prefix) == 0) {
                if (message == LB_SELECTSTRING) quiet([&] { list->setCurrentRow(i); });
                return i;
            }
        }
        return LB_ERR;
    }
    case LB_SETTABSTOPS:
        setTabStops(w, *state, wParam, reinterpret_cast<const int16_t*>(lParam));
        list->viewport()->update();
        return TRUE;
    case LB_GETTOPINDEX: return count ? std::max(0, list->indexAt(QPoint(1, 1)).row()) : 0;
    case LB_SETTOPINDEX:
        if (!inRange) return LB_ERR;
        list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETITEMDATA:
        if (!inRange) return LB_ERR;
        return LRESULT(list->item(index)->data(dataRole).toLongLong());
    case LB_SETITEMDATA:
        if (!inRange) return LB_ERR;
        list->item(index)->setData(dataRole, qlonglong(lParam));
        return 0;
    case LB_DIR: return LB_ERR;
    default: return DefWindowProc(h, message, wParam, lParam);
    }
}

}  // namespace platform::qt

namespace platform {

std::vector<ListLinePiece> listLinePieces(HWND list, int index) {
    using namespace platform::qt;
    Window* w = windowOf(list);
    auto* widget = w ? as<QListWidget>(w) : nullptr;
    if (!widget || index < 0 || index >= widget->count()) return {};
    const QRect row = widget->visualItemRect(widget->item(index));
    std::vector<ListLinePiece> pieces;
    for (const LinePiece& piece : layOutLine(w, widget->item(index)->text(), QFontMetrics(widget->font()), row.width()))
        pieces.push_back({toAnsi(piece.text), row.left() + piece.x, piece.width});
    return pieces;
}

int listRowHeight(HWND list) {
    qt::Window* w = qt::windowOf(list);
    auto* widget = w ? qt::as<QListWidget>(w) : nullptr;
    return widget ? qt::rowHeightOf(widget->font()) : 0;
}

}  // namespace platform
