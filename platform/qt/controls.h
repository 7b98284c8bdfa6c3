// The control classes of the window manager, one file each: the widget a control is made of,
// how its text shows, the messages it answers and its notifications. user_widgets.cpp hands
// each window to its class. Internal to platform/qt.
#pragma once

#include <QFontMetrics>
#include <QWidget>
#include <vector>

#include "window_core.h"

namespace platform::qt {

// The control's widget as the Qt class it is (nullptr when it is another).
template <class T>
T* as(Window* w) {
    return qobject_cast<T*>(w->widget.data());
}

// "BUTTON" and the custom-controls buttons "BorBtn", "BorCheck", "BorRadio": push buttons,
// check boxes, radio buttons, group boxes and owner-drawn buttons (control_button.cpp).
QWidget* makeButton(Window* w, QWidget* host);
void showButtonText(Window* w);
LRESULT buttonProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
void drawOwnerDrawn(Window* w);  // WM_DRAWITEM to the parent, into the button's surface
void clickRadio(Window* radio);  // the automatic radio button rule
bool isAutoButton(Window* w);
// The face of a custom-controls button with a standard id and no text ("OK", "Abbrechen",
// "Ja", "Nein", "Hilfe", ...), nullptr for other ids.
const char* buttonFace(int id);

// "EDIT" (control_edit.cpp).
QWidget* makeEdit(Window* w, QWidget* host);
void showEditText(Window* w);
LRESULT editProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

// "STATIC" and "BorStatic" (control_static.cpp).
QWidget* makeStatic(Window* w, QWidget* host);
void showStaticText(Window* w);

// "LISTBOX" (control_listbox.cpp).
QWidget* makeListBox(Window* w, QWidget* host);
LRESULT listBoxProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
void showLinesNow(Window* w);  // lines added a moment ago are laid out and drawn at once
// A list line as it is drawn: its pieces between tabs, each at x from the row's left edge and
// shown `width` pixels wide (less than the text where the piece after it cuts it).
struct LinePiece {
    QString text;
    int x, width;
};
std::vector<LinePiece> layOutLine(Window* w, const QString& text, const QFontMetrics& metrics, int width);
void fitToWholeLines(Window* w);  // the list takes the whole-line height of what the program gave

// "SCROLLBAR" (control_scrollbar.cpp, with SetScrollPos and its relatives).
QWidget* makeScrollBar(Window* w, QWidget* host);

// "BorShade": a framed area with caption, or a separating line (control_shade.cpp).
QWidget* makeShade(Window* w, QWidget* host);

}  // namespace platform::qt
