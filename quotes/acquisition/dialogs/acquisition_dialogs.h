// The dialogs of the quote acquisition: the transfer of the exchange pages and their locks.
#pragma once

#include <span>

#include "app/framework/dialog_registry.h"

std::span<const DialogEntry> acquisitionDialogs();
