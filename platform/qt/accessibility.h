// What assistive technology learns of a window: its role and state, its accessible name from its
// text, or for a control without text of its own from the label beside or above it in its
// dialog's template.
// Internal to platform/qt.
#pragma once

#include <string>

#include "win/resources.h"
#include "window_core.h"

namespace platform::qt {

void initAccessibility();  // the roles of windows and controls, once per process

void nameAfter(Window* w, const std::string& text);  // accessible name (Windows-1252 text)

// The label for an edit field or list box, or a check box without text of its own: the static
// standing left of it on its row, or else the nearest one above it, or else the caption of the
// frame around it. Empty when there is none.
std::string labelFor(const DialogTemplate& t, const DialogItem& item);

// Names a control made from a template item, where its kind takes its name from a label.
void labelFromTemplate(Window* control, const DialogTemplate& t, const DialogItem& item);

}  // namespace platform::qt
