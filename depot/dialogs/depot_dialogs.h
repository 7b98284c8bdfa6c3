// The dialogs of the portfolios: the file dialogs, the depot and archive windows, buying,
// selling, the costs, deleting and printing archive records.
#pragma once

#include <span>

#include "app/framework/dialog_registry.h"

std::span<const DialogEntry> depotDialogs();
