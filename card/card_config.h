// Process-wide card settings, read once at start-up from the "kq_card" section of the
// program's configuration: the I/O base of the card (0 while no valid address is known)
// and the count of the bus delay loop ("Warten").
#pragma once

#include <cstdint>

extern uint16_t portBase;
extern int16_t waitCount;
