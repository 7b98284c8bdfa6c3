// The files of the quote benchmarks: a large data file, and the plain copy they measure against.
#pragma once

#include <vector>

#include "quotes/database/quote_types.h"

// A data file of `securities` securities "WERT 00000" ... numbered from 0 in name order, six
// markets, over `dates`, every price told apart by security and date, written to the DOS path
// `path`; the program ends when it cannot.
void writeLargeDataFile(const char* path, int securities, const std::vector<PackedDate>& dates);

// The bytes of the file `from` as the new file `to`, in blocks of 64 KB; with `commit` the copy
// is committed to the disk before it is closed, as every file the program writes is.
bool plainCopy(const char* from, const char* to, bool commit);
