// After a security of the quote database was renamed, the depot positions of it follow.
#pragma once

#include <cstdint>

// Gives every position of every depot "*.qxd" in `depotFolder` (with its closing backslash)
// the new name when its name occurs within `oldName`, its market code within `marketCode`
// and its security number is `number`; a depot with a renamed position is rewritten whole,
// its positions in name order again. Stops at the first depot that cannot be read or
// rewritten and returns false; the depots before it keep their renamed positions.
bool renameDepotPositions(const char* depotFolder, const char* oldName, const char* marketCode, int16_t number,
                          const char* newName);
