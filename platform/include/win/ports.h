// Byte input from the I/O ports of the ISA bus. Which card answers (the emulated teletext
// card, the real ports, or nothing) is chosen by the platform's configuration; the caller
// cannot tell them apart.
#pragma once

#include "types.h"

BYTE inp(WORD port);
