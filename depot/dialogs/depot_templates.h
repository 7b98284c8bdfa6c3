// Registers the templates of every portfolio dialog.
#pragma once

#include "win/windows.h"

void registerDepotTemplates(HINSTANCE instance);
