// The dialogs of the teletext pages: the page dialog and the stored page texts.
#pragma once

#include <span>

#include "app/framework/dialog_registry.h"

std::span<const DialogEntry> pagesDialogs();
