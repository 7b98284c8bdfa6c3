// Message boxes (the system's and the custom-controls library's, with the same arguments):
// dialogs like every other, with the grey face and the dialog font, the icon of their flags,
// the German buttons (plain ones for MessageBox, the library's faces for BWCCMessageBox), sized
// to their text and centred over their owner; and the help entry point.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <map>

#include "ansi.h"
#include "controls.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "window_core.h"

namespace platform::qt {
namespace {

platform::MessageBoxHook& messageBoxHook() {
    static platform::MessageBoxHook hook;
    return hook;
}

// Calls are recorded only while no handler is set; with one, WinHelp passes them on and keeps
// nothing.
struct WinHelpState {
    platform::WinHelpHandler handler;
    std::vector<platform::WinHelpCall> calls;
};
WinHelpState& winHelp() {
    static WinHelpState state;
    return state;
}

std::string toLocal(const std::string& bytes) { return fromAnsi(bytes).toLocal8Bit().toStdString(); }

struct Choice {
    const char* text;
    int id;
};

// The order is the order on screen, left to right, and also what the default-button number counts.
// Unknown types get a lone OK, so the list is never empty; showBox relies on that when it
// subtracts 1 from the size.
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

// A null result also makes the layout leave out the room for an icon.
LPCSTR iconOf(UINT flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONINFORMATION: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// What a box answers: the id of a button pressed, and for Esc (IDCANCEL) Cancel itself or a
// lone OK, as on Windows; nothing else ends it.
struct Answers {
    std::vector<int> ids;
    // 0 means Esc does nothing, as in a box with only Ja and Nein.
    int escape = 0;
};
// It must be a container whose references survive insertion, as std::map is: showBox holds one to
// its entry while its loop runs, and another box opened meanwhile adds an entry.
std::map<HWND, Answers>& answersOf() {
    static std::map<HWND, Answers> boxes;
    return boxes;
}

// Attached once the box is shown. Commands with ids the box does not offer are swallowed without
// ending it.
BOOL boxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    auto found = answersOf().find(box);
    if (found == answersOf().end()) return TRUE;
    int id = int(LOWORD(wParam));
    for (int answer : found->second.ids)
        if (answer == id) EndDialog(box, id);
    // For a lone OK, Esc arrives as IDCANCEL, which is not among the ids, and ends the box with
    // IDOK.
    if (id == IDCANCEL && found->second.escape) EndDialog(box, found->second.escape);
    return TRUE;
}

constexpr int margin = 12, gap = 8, iconSize = 32;

// A window manager draws the caption in its bold title font between the window's icon and its
// three title buttons: a box must be at least that wide, or its caption shows as "M...".
constexpr int titleIconRoom = 24, titleButtonsRoom = 3 * 24, titlePadding = 2 * 8;

// The fixed parts come to 24 + 72 + 16 = 112 pixels, which even an empty caption needs.
int titleBarWidth(const QString& caption) {
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(caption) + titleIconRoom + titleButtonsRoom + titlePadding;
}

struct Layout {
    QRect icon, text;
    std::vector<QRect> buttons;
    QSize client;
};

// Computes all places in client pixels before any control exists. Text wraps at 420 pixels; it
// starts at x 12, or at 12 + 32 + 12 = 56 beside an icon.
Layout layOut(const QFontMetrics& fm, const QString& text, const std::vector<Choice>& choices, bool icon, bool custom,
              const QString& caption) {
    Layout l;
    QRect measured = fm.boundingRect(QRect(0, 0, 420, 4000), Qt::TextWordWrap | Qt::AlignLeft, text);
    int textX = margin + (icon ? iconSize + margin : 0);
    int contentHeight = std::max(icon ? iconSize : 0, measured.height());
    l.icon = QRect(margin, margin, iconSize, iconSize);
    // Text lower than the icon is centred against it: 16 pixels high beside the 32 of the icon, it
    // starts at 12 + 8 = 20.
    l.text = QRect(textX, margin + (contentHeight - measured.height()) / 2, measured.width() + 4, measured.height());
    const int height = custom ? 28 : 24;
    // Starting at minus one gap cancels the gap added after the last button: two buttons of 72
    // give -8 + 80 + 80 = 152.
    int row = -gap;
    std::vector<int> widths;
    for (const Choice& c : choices) {
        int w = std::max(custom ? 80 : 72, fm.horizontalAdvance(fromAnsi(c.text)) + (custom ? 40 : 20));
        widths.push_back(w);
        row += w + gap;
    }
    // The widest of text, button row and caption decides. The 1 is there because QRect::right() is
    // the last pixel inside, one less than x plus width.
    int width = std::max({l.text.right() + 1 + margin, row + 2 * margin, titleBarWidth(caption)});
    int x = (width - row) / 2, y = margin + contentHeight + margin;
    for (int w : widths) {
        l.buttons.push_back(QRect(x, y, w, height));
        x += w + gap;
    }
    // Without an icon and with text 16 high, plain buttons start at y 40 and the client is 40 + 24
    // + 12 = 76 high.
    l.client = QSize(width, y + height + margin);
    return l;
}

// For a child window the menu argument carries the control id, by which GetDlgItem finds the
// buttons later.
HWND makeChild(HWND box, const char* className, const char* text, DWORD style, int id, const QRect& r) {
    return CreateWindow(className, text, style | WS_CHILD | WS_VISIBLE, r.x(), r.y(), r.width(), r.height(), box,
                        HMENU(id), 0, nullptr);
}

// The box stands centred over its owner, or over the screen when it has none.
void centre(QWidget* box, HWND owner) {
    QRect over;
    // An owner without a widget counts as none, and the screen is used.
    if (Window* o = windowOf(owner); o && o->widget) over = o->widget->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen()) over = s->availableGeometry();
    QRect g = box->geometry();
    g.moveCenter(over.center());
    box->setGeometry(g);
}

// Builds the box complete but leaves showing it to runModal. The dialog has to come first, because
// the text is measured in the font it ends up with. Returns 0 if it could not be created.
HWND makeBox(HWND owner, const std::string& body, const std::string& title, UINT flags, bool custom,
             const std::vector<Choice>& choices, size_t defaultIndex) {
    // The size of 10 by 10 is a placeholder until the layout is known, and the template lists no
    // controls because they are made by hand below.
    const DialogTemplate t{0,
                           title.c_str(),
                           "Helv",
                           8,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                           0,
                           0,
                           10,
                           10,
                           {},
                           custom ? "BorDlg" : "#32770"};
    HWND box = createDialog(0, t, owner);
    Window* w = windowOf(box);
    if (!w) return 0;
    const QFont font = stateOf<DialogState>(w)->font;
    const QString text = fromAnsi(body);
    LPCSTR icon = iconOf(flags);
    Layout l = layOut(QFontMetrics(font), text, choices, icon != nullptr, custom, fromAnsi(title));
    sizeTopLevel(w, w->widget, l.client);
    resizeSurface(w);
    // Centring uses the box's own geometry, so it has to follow the sizing.
    centre(w->widget, owner);
    w->widget->setObjectName(custom ? QStringLiteral("BWCCMessageBox") : QStringLiteral("MessageBox"));
    w->widget->setAccessibleDescription(text);

    if (icon) {
        // Icon and text share the id 0xFFFF, which is none of the answers.
        HWND h = makeChild(box, "STATIC", "", SS_ICON, 0xFFFF, l.icon);
        if (auto* label = as<QLabel>(windowOf(h))) label->setPixmap(iconPixmap(LoadIcon(0, icon)));
    }
    // SS_NOPREFIX keeps an ampersand in the message as a character instead of an underline.
    HWND message = makeChild(box, "STATIC", body.c_str(), SS_LEFT | SS_NOPREFIX, 0xFFFF, l.text);
    for (size_t i = 0; i < choices.size(); ++i) {
        // Only the first button opens a group, so all buttons belong to one.
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // The library's faces carry their own text and glyph.
        const char* text = custom && buttonFace(choices[i].id) ? "" : choices[i].text;
        makeChild(box, custom ? "BorBtn" : "BUTTON", text, style, choices[i].id, l.buttons[i]);
    }
    // The children must use the font the layout was measured with, or texts would no longer fit
    // their rectangles.
    for (HWND c : windowOf(box)->children) windowOf(c)->widget->setFont(font);
    (void)message;
    return box;
}

// Returns the id of the chosen button. The default button's id stands in when the box cannot be
// created or its loop ends without an answer, so callers never see 0.
int showBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, bool custom) {
    ensureApplication();
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Fehler";
    std::vector<Choice> choices = buttonsFor(flags & MB_TYPEMASK);
    // The default-button bits count in steps of 0x100: 0x200 means index 2, which is cut to 1 in a
    // box of two buttons.
    size_t defaultIndex = std::min<size_t>((flags & MB_DEFMASK) >> 8, choices.size() - 1);
    const int defaultAnswer = choices[defaultIndex].id;

    // The owner is raised to its top-level window, since that is what runModal disables and later
    // activates.
    HWND top = owner ? topLevelOf(owner) : GetActiveWindow();
    HWND box = makeBox(top, body, title, flags, custom, choices, defaultIndex);
    if (!box) return defaultAnswer;
    // This reference is used by run.begin too, so the entry must not be erased before runModal
    // returns.
    Answers& answers = answersOf()[box];
    for (const Choice& c : choices) answers.ids.push_back(c.id);
    if (choices.size() == 1 && choices[0].id == IDOK) answers.escape = IDOK;
    for (const Choice& c : choices)
        if (c.id == IDCANCEL) answers.escape = IDCANCEL;

    ModalRun run;
    run.window = box;
    run.owner = top;
    // runModal calls this once, after showing the box and before taking the first message.
    run.begin = [=, &answers] {
        stateOf<DialogState>(windowOf(box))->proc = &boxProc;
        SetFocus(GetDlgItem(box, defaultAnswer));
        if (!messageBoxHook()) return;
        platform::MessageBoxInfo info{owner, body, title, flags, custom, defaultAnswer};
        // A hook that returns 0 leaves the box open, to be answered in the usual way.
        int planned = messageBoxHook()(info);
        if (!planned) return;
        // An answer the box does not offer presses its default button.
        bool offered = std::find(answers.ids.begin(), answers.ids.end(), planned) != answers.ids.end();
        // The real button is clicked instead of ending the dialog directly, so a planned answer
        // takes the same way as a user's click.
        HWND button = GetDlgItem(box, offered ? planned : defaultAnswer);
        if (auto* b = as<QAbstractButton>(windowOf(button))) b->click();
    };
    run.unattended = [=] {
        // Nobody can see an offscreen box: waiting would hang the run for ever.
        std::fprintf(stderr, "kq: Meldung ohne Antwort (offscreen): %s: %s\n", toLocal(title).c_str(),
                     toLocal(body).c_str());
        // runModal would otherwise end the box with IDCANCEL, which some boxes do not offer.
        EndDialog(box, defaultAnswer);
    };
    int answer = runModal(run);
    answersOf().erase(box);
    // runModal gives 0 when WM_QUIT or the loss of the window broke off the loop.
    return answer ? answer : defaultAnswer;
}

}  // namespace
}  // namespace platform::qt

using namespace platform::qt;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return showBox(owner, text, caption, flags, false);
}

// Differs from MessageBox only in the last argument, which selects the library's dialog and button
// classes and the larger button sizes.
int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return showBox(owner, text, caption, flags, true);
}

void MessageBeep(UINT) {
    ensureApplication();
    QApplication::beep();
}

// A handler's result goes straight to the caller; without one the call is noted, a null file as an
// empty string, and reported as successful.
BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, DWORD data) {
    WinHelpState& s = winHelp();
    if (s.handler) return s.handler(hwnd, file, command, data);
    s.calls.push_back(platform::WinHelpCall{hwnd, file ? file : "", command, data});
    return TRUE;
}

namespace platform {

// True from the moment showBox has registered the finished box until its loop has returned.
bool isMessageBox(HWND hwnd) { return platform::qt::answersOf().count(hwnd) != 0; }

void setMessageBoxHook(MessageBoxHook hook) { messageBoxHook() = std::move(hook); }
void setWinHelpHandler(WinHelpHandler handler) { winHelp().handler = std::move(handler); }
// This is the live list, not a copy: later WinHelp calls and clearing change it under the caller.
const std::vector<WinHelpCall>& recordedWinHelpCalls() { return winHelp().calls; }
void clearRecordedWinHelpCalls() { winHelp().calls.clear(); }

}  // namespace platform
