// Whether the texts of a dialog's controls fit inside them as they are drawn: the face of a
// push button (its glyph beside the text, with room to the bevel), a check box or radio
// button with its mark, a static text wrapped into its rectangle, and a list's lines: whole
// rows, no ellipsis, the text after each tab whole.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace platform::testing {

// One line per control of `dialog` whose text does not fit, naming the control, its text and
// the pixels it needs and has; empty when every text fits.
std::vector<std::string> clippedTexts(HWND dialog);

}  // namespace platform::testing
