// The system's own icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION,
// IDI_ASTERISK): 32 × 32 pictures in the 16 colours of the old display, drawn without
// smoothing so that every pixel is one of them. Internal to platform/qt.
#pragma once

#include <QImage>

#include "win/types.h"

namespace platform::qt {

QImage systemIconImage(WORD id);  // a null image for an id that is no system icon

}  // namespace platform::qt
