// When a security of the quote database is renamed or split, the depot positions of it
// follow. A position belongs to the security when its name occurs within the security's name,
// its market code within the security's market code, and its number is the security's.
#pragma once

#include <cstdint>

// Gives every such position of every depot "*.qxd" in `depotFolder` (with its closing
// backslash) the new name; a depot with a renamed position is rewritten whole, its positions
// in name order again. Stops at the first depot that cannot be read or rewritten and returns
// false; the depots before it keep their renamed positions.
bool renameDepotPositions(const char* depotFolder, const char* oldName, const char* marketCode, int16_t number,
                          const char* newName);

// After a split first:second of the security's prices, every such position's quantity becomes
// quantity x second / first (1:10 makes 50 pieces 500), held within 32 bits. Stops and returns
// false as above.
bool splitDepotQuantities(const char* depotFolder, const char* name, const char* marketCode, int16_t number, int first,
                          int second);
