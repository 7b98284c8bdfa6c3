// Message boxes (the system's and the custom-controls library's, with the same arguments)
// and the help entry point.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <cstdio>

#include "ansi.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "window_core.h"

namespace platform::qt {
namespace {

platform::MessageBoxHook& messageBoxHook() {
    static platform::MessageBoxHook hook;
    return hook;
}

struct WinHelpState {
    platform::WinHelpHandler handler;
    std::vector<platform::WinHelpCall> calls;
};
WinHelpState& winHelp() {
    static WinHelpState state;
    return state;
}

std::string toAnsiLocal(const std::string& bytes) { return fromAnsi(bytes).toLocal8Bit().toStdString(); }

struct Choice {
    const char* text;
    int id;
};

std::vector<Choice> buttonsFor(UINT type) {
    switch (type) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Abbrechen", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"Abbrechen", IDABORT}, {"Wiederholen", IDRETRY}, {"Ignorieren", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"Ja", IDYES}, {"Nein", IDNO}, {"Abbrechen", IDCANCEL}};
    case MB_YESNO: return {{"Ja", IDYES}, {"Nein", IDNO}};
    case MB_RETRYCANCEL: return {{"Wiederholen", IDRETRY}, {"Abbrechen", IDCANCEL}};
    default: return {{"OK", IDOK}};
    }
}

int showBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, bool custom) {
    ensureApplication();
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Fehler";
    std::vector<Choice> choices = buttonsFor(flags & MB_TYPEMASK);
    size_t defaultIndex = std::min<size_t>((flags & MB_DEFMASK) >> 8, choices.size() - 1);

    QMessageBox box;
    box.setWindowTitle(fromAnsi(title));
    box.setText(fromAnsi(body));
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleName(fromAnsi(title));
    box.setAccessibleDescription(fromAnsi(body));
    box.setObjectName(custom ? QStringLiteral("BWCCMessageBox") : QStringLiteral("MessageBox"));
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    int answer = 0;
    std::vector<QPushButton*> buttons;
    QPushButton* escape = nullptr;
    for (const Choice& c : choices) {
        // Action roles throughout: Esc answers only where Windows lets it (Cancel, or a lone OK).
        QPushButton* b = box.addButton(fromAnsi(c.text), QMessageBox::ActionRole);
        b->setObjectName(QStringLiteral("id%1").arg(c.id));
        b->setAccessibleName(fromAnsi(c.text));
        int id = c.id;
        QObject::connect(b, &QPushButton::clicked, [&answer, id] { answer = id; });
        if (c.id == IDCANCEL || (choices.size() == 1 && c.id == IDOK)) escape = b;
        buttons.push_back(b);
    }
    box.setDefaultButton(buttons[defaultIndex]);
    box.setEscapeButton(escape);
    QObject::connect(&box, &QMessageBox::finished, [&answer, escape, &choices](int) {
        if (answer == 0 && escape) answer = choices.size() == 1 ? IDOK : IDCANCEL;
    });

    HWND top = owner ? topLevelOf(owner) : GetActiveWindow();
    HWND focusBefore = GetFocus();
    bool disabled = top && IsWindowEnabled(top);
    if (disabled) EnableWindow(top, FALSE);
    if (Window* t = windowOf(top); t && t->widget && t->widget->windowHandle()) {
        box.winId();
        if (box.windowHandle()) box.windowHandle()->setTransientParent(t->widget->windowHandle());
    }
    box.show();
    box.activateWindow();
    QApplication::setActiveWindow(&box);

    if (messageBoxHook()) {
        platform::MessageBoxInfo info{owner, body, title, flags, custom, choices[defaultIndex].id};
        int planned = messageBoxHook()(info);
        if (planned) {
            // An answer the box does not offer presses its default button.
            size_t pick = defaultIndex;
            for (size_t i = 0; i < choices.size(); ++i)
                if (choices[i].id == planned) pick = i;
            buttons[pick]->click();
        }
    }
    if (!answer && !messageBoxHook() && noPersonCanAnswer()) {
        // Nobody can see an offscreen box: waiting would hang the run for ever.
        std::fprintf(stderr, "kq: Meldung ohne Antwort (offscreen): %s: %s\n", toAnsiLocal(title).c_str(), toAnsiLocal(body).c_str());
        buttons[defaultIndex]->click();
    }
    while (answer == 0) {
        MSG msg;
        if (takeMessage(&msg, 0, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));
                break;
            }
            DispatchMessage(&msg);
            continue;
        }
        if (answer) break;
        bool scripted = runIdleHooks(true);
        if (answer) break;
        if (takeMessage(&msg, 0, 0, 0, false)) continue;
        if (!scripted) waitForInput();
    }
    box.hide();
    if (disabled && windowOf(top)) EnableWindow(top, TRUE);
    if (Window* t = windowOf(top); t && t->widget) {
        t->widget->activateWindow();
        QApplication::setActiveWindow(t->widget);
    }
    if (windowOf(focusBefore)) SetFocus(focusBefore);
    return answer ? answer : choices[defaultIndex].id;
}

}  // namespace
}  // namespace platform::qt

using namespace platform::qt;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) { return showBox(owner, text, caption, flags, false); }

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) { return showBox(owner, text, caption, flags, true); }

void MessageBeep(UINT) {
    ensureApplication();
    QApplication::beep();
}

BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, DWORD data) {
    WinHelpState& s = winHelp();
    if (s.handler) return s.handler(hwnd, file, command, data);
    s.calls.push_back(platform::WinHelpCall{hwnd, file ? file : "", command, data});
    return TRUE;
}

namespace platform {

void setMessageBoxHook(MessageBoxHook hook) { messageBoxHook() = std::move(hook); }
void setWinHelpHandler(WinHelpHandler handler) { winHelp().handler = std::move(handler); }
const std::vector<WinHelpCall>& recordedWinHelpCalls() { return winHelp().calls; }
void clearRecordedWinHelpCalls() { winHelp().calls.clear(); }

}  // namespace platform
