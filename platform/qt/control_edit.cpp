// The edit class ("EDIT"): a one-line field on a QLineEdit with the edit messages, EN_CHANGE
// on every change and the field limit.
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "ansi.h"
#include "controls.h"

namespace platform::qt {
namespace {

// What a field takes when the program set no limit, as on Windows.
constexpr int defaultLimit = 30000;

// Edit fields with ES_UPPERCASE turn every typed letter into its capital.
class UppercaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

LRESULT setSelection(QLineEdit* e, LPARAM lParam) {
    int start = short(LOWORD(lParam)), end = short(HIWORD(lParam));
    int length = int(e->text().size());
    if (start < 0) {
        e->deselect();
        return 0;
    }
    if (end < 0 || end > length) end = length;
    start = std::min(start, length);
    e->setSelection(start, end - start);
    return 0;
}

}  // namespace

QWidget* makeEdit(Window* w, QWidget* host) {
    auto* edit = new QLineEdit(host);
    DWORD align = w->style & 0x03;
    edit->setAlignment(align == ES_RIGHT ? Qt::AlignRight : align == ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    if (w->style & ES_UPPERCASE) edit->setValidator(new UppercaseValidator(edit));
    if (w->style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
    if (w->style & ES_READONLY) edit->setReadOnly(true);
    edit->setMaxLength(defaultLimit);
    HWND h = w->hwnd;
    QObject::connect(edit, &QLineEdit::textChanged, [h](const QString&) { notifyParent(windowOf(h), EN_CHANGE); });
    return edit;
}

void showEditText(Window* w) {
    bool was = w->silent;
    as<QLineEdit>(w)->setText(fromAnsi(w->text));  // also clears the modified flag, as WM_SETTEXT does
    w->silent = was;
}

LRESULT editProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND h = w->hwnd;
    auto* e = as<QLineEdit>(w);
    if (!e) return DefWindowProc(h, message, wParam, lParam);
    switch (message) {
    case WM_GETTEXT: w->text = toAnsi(e->text()); return DefWindowProc(h, message, wParam, lParam);
    case WM_GETTEXTLENGTH: return e->text().size();
    case EM_GETMODIFY: return e->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY: e->setModified(wParam != 0); return 0;
    case EM_LIMITTEXT: e->setMaxLength(wParam == 0 ? defaultLimit : int(wParam)); return 0;
    case EM_GETSEL: {
        int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int end = e->hasSelectedText() ? start + int(e->selectedText().size()) : start;
        return MAKELONG(start, end);
    }
    case EM_SETSEL: return setSelection(e, lParam);
    case EM_REPLACESEL: e->insert(fromAnsi(reinterpret_cast<const char*>(lParam))); return 0;
    case EM_LINELENGTH: return e->text().size();
    case EM_GETLINECOUNT: return 1;
    default: return DefWindowProc(h, message, wParam, lParam);
    }
}

}  // namespace platform::qt
