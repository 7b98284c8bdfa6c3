// The menus as the old desktop drew them, whatever the host's theme: a white menu bar and white
// menus with black text in the dialog font, the highlighted item inverted (white on dark blue),
// disabled items grey; and the menu bar reachable from the keyboard (a lone Alt or F10).
// Internal to platform/qt.
#pragma once

class QMenu;
class QMenuBar;

namespace platform::qt {

void styleMenuBar(QMenuBar* bar);
void styleMenu(QMenu* menu);

// F10 or a lone Alt: the focus goes to the menu bar, its first title highlighted.
void enterMenuBar(QMenuBar* bar);

}  // namespace platform::qt
