// A large data file for the benchmarks: `securities` securities "WERT 00000" ... numbered from
// 0 in name order, six markets, over `dates`, every price told apart by security and date.
#pragma once

#include <vector>

#include "quotes/database/quote_types.h"

// Writes it to the DOS path `path`; the program ends when it cannot.
void writeLargeDataFile(const char* path, int securities, const std::vector<PackedDate>& dates);
