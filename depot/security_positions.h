// When a security of the quote database is renamed or split, the depot positions of it
// follow. A position belongs to the security when its name occurs within the security's name,
// its market code within the security's market code, and its number is the security's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "quotes/database/quote_types.h"

// Gives every such position of every depot "*.qxd" in `depotFolder` (with its closing
// backslash) the new name; a depot with a renamed position is rewritten whole, its positions
// in name order again. Stops at the first depot that cannot be read or rewritten and returns
// false; the depots before it keep their renamed positions.
bool renameDepotPositions(const char* depotFolder, const char* oldName, const char* marketCode, int16_t number,
                          const char* newName);

// A split first:second of the security's prices with its depot positions: every such
// position's quantity becomes quantity x second / first (1:10 makes 50 pieces 500), held within
// 32 bits. `savePrices` saves the split prices to the data file at `dataPath`, whose row of the
// security then holds `splitRow`; the depots follow only once it has returned true. Before it
// runs, every depot to adjust gets an intent record with its adjusted bytes and `splitRow`
// (depot_intent.h): a crash before a depot is rewritten leaves it to its next load, which
// adjusts it exactly when the data file holds the split prices. False when the prices were not
// saved (no depot changed) or a depot could not be read or rewritten (that one keeps its
// quantities; the others are adjusted).
bool splitWithDepots(const char* depotFolder, const char* name, const char* marketCode, int16_t number, int first,
                     int second, const char* dataPath, const std::vector<Price>& splitRow,
                     const std::function<bool()>& savePrices);
