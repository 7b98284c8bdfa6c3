// The files of the quote benchmarks: a large data file, and the plain copies they measure
// against, each done with the safety of the operation it stands beside.
#pragma once

#include <vector>

#include "quotes/database/quote_types.h"

// A data file of `securities` securities "WERT 00000" ... numbered from 0 in name order, six
// markets, over `dates`, every price told apart by security and date, written to the DOS path
// `path`; the program ends when it cannot.
void writeLargeDataFile(const char* path, int securities, const std::vector<PackedDate>& dates);

// The bytes of the file `from` as the new file `to` (an old `to` removed first), in blocks of
// the data file writer's size, committed to the disk with its folder: the commits of a save.
bool committedCopy(const char* from, const char* to);

// The bytes of `from` written beside `to` ("$" for the extension's first letter), committed,
// then in place of an old `to` under its name: the steps of an archive's export. The folder is
// left to the caller, who commits it once after a run of copies.
bool copyBeside(const char* from, const char* to);
