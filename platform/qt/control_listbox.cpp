// The list box class ("LISTBOX"): lines that keep their exact bytes, the sorted order, tab
// stops in dialog units, and LBN_SELCHANGE only for what the user chose.
#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

#include "ansi.h"
#include "controls.h"
#include "text/text.h"

namespace platform::qt {
namespace {

// Letters compare as their capitals, other bytes as they are: the order of sorted lists.
int nameCompare(const std::string& a, const std::string& b) { return nameOrder(a.c_str(), b.c_str()); }

constexpr int lineRole = Qt::UserRole + 1;  // the exact bytes of a list line
constexpr int dataRole = Qt::UserRole + 2;  // LB_SETITEMDATA

std::string lineBytes(QListWidgetItem* item) { return item->data(lineRole).toByteArray().toStdString(); }

QListWidgetItem* makeLine(const std::string& bytes) {
    auto* item = new QListWidgetItem(fromAnsi(bytes));
    item->setData(lineRole, QByteArray(bytes.data(), int(bytes.size())));
    return item;
}

// A click notifies once, when the button comes up, also on the line already chosen.
class ListClickFilter : public QObject {
public:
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
            state->mouseSelecting = true;
        } else if (state->mouseSelecting) {
            state->mouseSelecting = false;
            auto* list = as<QListWidget>(w);
            if (list && list->count() && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_SELCHANGE);
        }
        return false;
    }

private:
    HWND list_;
};

// Draws list box lines with their tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    HWND list_;
};

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Window* w = windowOf(list_);
    ListBoxState* state = stateOf<ListBoxState>(w);
    QString text = index.data(Qt::DisplayRole).toString();
    if (!state || !(w->style & LBS_USETABSTOPS) || !text.contains(QLatin1Char('\t'))) {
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
    const std::vector<int>& stops = state->tabStops;
    int every = dialogBaseX(list_) * 32 / 4;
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

void setTabStops(Window* w, ListBoxState& state, WPARAM count, const int16_t* stops) {
    state.tabStops.clear();
    int bx = dialogBaseX(w->hwnd);
    if (count == 0) state.tabStops.push_back(32 * bx / 4);                      // every 32 dialog units
    else if (count == 1 && stops) state.tabStops.push_back(stops[0] * bx / 4);  // one distance, repeated
    else
        for (int i = 0; i < int(count) && stops; ++i) state.tabStops.push_back(stops[i] * bx / 4);
    if (count == 1) state.tabStops.push_back(-1);  // marks a repeating distance
}

// The list box's widget lays out lines added a moment ago when asked, marking them for painting.
class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    void layOutNewLines() { executeDelayedItemsLayout(); }  // nothing when no line is waiting
};

}  // namespace

QWidget* makeListBox(Window* w, QWidget* host) {
    w->state = ListBoxState{};
    HWND h = w->hwnd;
    auto* list = new ListWidget(host);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new TabStopDelegate(h, list));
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
    case LB_RESETCONTENT: quiet([&] { list->clear(); }); return 0;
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
