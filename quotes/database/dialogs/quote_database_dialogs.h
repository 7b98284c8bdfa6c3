// The dialogs of the quote database: the selection box, the correction, the protocol review
// and the yearly archives.
#pragma once

#include <span>

#include "app/framework/dialog_registry.h"

std::span<const DialogEntry> quoteDatabaseDialogs();
