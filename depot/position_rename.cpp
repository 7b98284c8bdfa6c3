/*
 * Carries a new security name into the depots of a folder, one file after another. Each depot is
 * loaded whole, changed in memory and rewritten only if a position matched, so the others stay
 * untouched on disk. The first failure ends the run.
 */
#include "position_rename.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "depot_files.h"
#include "quotes/database/byte_order.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

std::vector<std::string> depotFiles(const std::string& folder) {
    std::vector<std::string> names;
    dos::ffblk found;
    // The names are gathered before any depot is rewritten, so rewriting cannot disturb the
    // search. They come without the folder.
    for (int done = dos::findfirst((folder + "*.qxd").c_str(), &found, 0); !done; done = dos::findnext(&found))
        names.push_back(found.ff_name);
    return names;
}

bool renameIn(const std::string& path, const char* oldName, const char* marketCode, int16_t number,
              const char* newName) {
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
    if (!loadDepot(path.c_str(), header, costs, positions)) return false;
    bool changed = false;
    for (DepotPosition& position : positions) {
        // The stored name may be shorter than the old one: "ABC" is found in "ABC AG", but not the
        // other way round.
        if (position.securityNumber != number || !std::strstr(oldName, position.name) ||
            !std::strstr(marketCode, position.marketCode))
            continue;
        kq::bytes::setText(position.name, newName);
        changed = true;
    }
    // A depot without a match counts as success, so the run goes on.
    if (!changed) return true;
    // Stable, so positions of equal name keep their order.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const DepotPosition& a, const DepotPosition& b) { return nameOrder(a.name, b.name) < 0; });
    return rewriteDepot(path.c_str(), header, costs, positions);
}

}  // namespace

bool renameDepotPositions(const char* depotFolder, const char* oldName, const char* marketCode, int16_t number,
                          const char* newName) {
    const std::string folder = depotFolder;
    for (const std::string& name : depotFiles(folder))
        if (!renameIn(folder + name, oldName, marketCode, number, newName)) return false;
    return true;
}
