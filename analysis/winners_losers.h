// The lists of the day's winners and losers: the change records of the latest transfer's
// protocol files, named from the exchange's security table, sorted by name or by change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"

namespace analysis {

// One line of a list: the security's name and its change in hundredths of a percent.
struct Mover {
    char name[21];
    int32_t change;
};

// The securities in order of their numbers, for the lookups of movers().
std::vector<SecurityEntry> byNumber(std::vector<SecurityEntry> securities);

// A line per change record whose security is still in the table (`securities` by number); the
// records of deleted securities are left out.
std::vector<Mover> movers(const std::vector<SecurityEntry>& securities, const ChangeFile& changes);

enum class MoverOrder { name, value };

// By name (nameOrder, ascending), or by value: winners largest change first, losers largest
// loss first. The whole 32-bit change is compared, so a change beyond 327.67 % stands where
// its value puts it.
void sortMovers(std::vector<Mover>& list, MoverOrder order, bool winners);

// The list line: name, a tab, the change in percent with two decimals ("12.34", "-0.50").
std::string moverLine(const Mover& mover);

}  // namespace analysis
