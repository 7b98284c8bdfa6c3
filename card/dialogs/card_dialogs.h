// The card's dialogs: its setup and its test.
#pragma once

#include <span>

#include "app/framework/dialog_registry.h"

std::span<const DialogEntry> cardDialogs();
