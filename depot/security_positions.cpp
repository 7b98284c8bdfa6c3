#include "security_positions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "depot_files.h"
#include "records/byte_order.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

struct Security {
    const char* name;
    const char* marketCode;
    int16_t number;
    bool holds(const DepotPosition& p) const {
        return p.securityNumber == number && std::strstr(name, p.name) && std::strstr(marketCode, p.marketCode);
    }
};

// The depots, after settling the folder: a depot that a crash left only under its replace's
// "~" name is back under its own, and must not miss a rename or split that the user runs again.
std::vector<std::string> depotFiles(const std::string& folder) {
    settleDepotFolder(folder.c_str());
    std::vector<std::string> names;
    dos::ffblk found;
    for (int done = dos::findfirst((folder + "*.qxd").c_str(), &found, 0); !done; done = dos::findnext(&found))
        names.push_back(found.ff_name);
    return names;
}

// Changes the security's positions in every depot; a depot is rewritten only when one of its
// positions changed, in name order when `resort` says the change may move a position.
bool changePositions(const char* depotFolder, const Security& security,
                     const std::function<void(DepotPosition&)>& change, bool resort) {
    const std::string folder = depotFolder;
    for (const std::string& name : depotFiles(folder)) {
        const std::string path = folder + name;
        DepotFileHeader header;
        CostSettings costs;
        std::vector<DepotPosition> positions;
        if (!loadDepot(path.c_str(), header, costs, positions)) return false;
        bool changed = false;
        for (DepotPosition& position : positions)
            if (security.holds(position)) {
                change(position);
                changed = true;
            }
        if (!changed) continue;
        if (resort)
            std::stable_sort(positions.begin(), positions.end(), [](const DepotPosition& a, const DepotPosition& b) {
                return nameOrder(a.name, b.name) < 0;
            });
        if (!rewriteDepot(path.c_str(), header, costs, positions)) return false;
    }
    return true;
}

}  // namespace

bool renameDepotPositions(const char* depotFolder, const char* oldName, const char* marketCode, int16_t number,
                          const char* newName) {
    return changePositions(
        depotFolder, {oldName, marketCode, number}, [&](DepotPosition& p) { kq::bytes::setText(p.name, newName); },
        true);
}

bool splitDepotQuantities(const char* depotFolder, const char* name, const char* marketCode, int16_t number, int first,
                          int second) {
    if (first == 0) return false;
    return changePositions(
        depotFolder, {name, marketCode, number},
        [&](DepotPosition& p) {
            p.quantity = int32_t(std::clamp<long long>((long long)p.quantity * second / first, INT32_MIN, INT32_MAX));
        },
        false);
}
