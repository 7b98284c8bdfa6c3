// Whether the texts of a dialog's controls fit inside them as they are drawn: the face of a
// push button (its glyph beside the text, with room to the bevel), a check box or radio
// button with its mark, a static text wrapped into its rectangle, and a list's lines: whole
// rows, no ellipsis, the text after each tab whole.
#pragma once

#include <string>
#include <vector>

#include "user_control.h"
#include "win/user.h"

namespace platform::testing {

// One line per control of `dialog` whose text does not fit, naming the control, its text and
// the pixels it needs and has; empty when every text fits.
std::vector<std::string> clippedTexts(HWND dialog);

// One line per text of a traced drawing (platform::startDrawingTrace) that runs into a vertical
// line crossing its row or into another text of its row, on the same window or page: each text
// keeps `gap` pixels of room from both. Empty when every text stands in its column.
std::vector<std::string> textsOutsideTheirColumns(const DrawingTrace& drawing, int gap);

}  // namespace platform::testing
