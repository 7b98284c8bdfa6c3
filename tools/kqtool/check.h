// kqtool check: reads every file of the quote database and the depots on the current drive
// and reports every promise of their formats that a file breaks, one finding a line:
//   - a file whose length is not what its header's counts say (data files, backups, archives,
//     last-day, protocol, depot and archive files, the exchange table);
//   - a data file's tables: securities not in name order (equal names by market code), row
//     numbers not ascending, a security without a row or a row without a security, a number
//     both used and free, a released number not below the next new one, dates not ascending
//     or no dates at all;
//   - last-day entries not ascending or without a security in the data file;
//   - depot positions whose security the data file of their exchange does not hold;
//   - files a cut-off replace, export, join or installation left beside their names.
// With `settle`, what the program itself settles is settled through its own code first: the
// depots' cut-off replaces and intent records, an export's side files, a data file cut short
// whose backup is whole (copied back as the selection box does on Yes).
#pragma once

#include <string>
#include <vector>

namespace kqtool {

struct Finding {
    std::string file;  // DOS path
    std::string problem;
};

std::vector<Finding> checkDatabase(bool settle);

}  // namespace kqtool
