// Everything of the Windows 3.1 programming interface that the system's code uses.
#pragma once

#include "types.h"
#include "user.h"
#if __has_include("gdi.h")
#include "gdi.h"
#endif
#include "bwcc.h"
#include "kernel.h"
#include "oleacc.h"
#include "ports.h"
#include "resources.h"
