// The dialogs of the analysis: the moving averages' settings, the chart window, winners and
// losers.
#pragma once

#include <span>

#include "app/framework/dialog_registry.h"

std::span<const DialogEntry> analysisDialogs();
