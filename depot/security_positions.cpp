#include "security_positions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "depot_files.h"
#include "depot_intent.h"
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

bool splitWithDepots(const char* depotFolder, const char* name, const char* marketCode, int16_t number, int first,
                     int second, const char* dataPath, const std::vector<Price>& splitRow,
                     const std::function<bool()>& savePrices) {
    if (first == 0) return false;
    const Security security{name, marketCode, number};
    const std::string folder = depotFolder;
    bool allAdjusted = true;
    std::vector<std::string> waiting;
    for (const std::string& file : depotFiles(folder)) {
        const std::string path = folder + file;
        DepotFileHeader header;
        CostSettings costs;
        std::vector<DepotPosition> positions;
        if (!loadDepot(path.c_str(), header, costs, positions)) {
            allAdjusted = false;
            continue;
        }
        bool held = false;
        for (DepotPosition& p : positions)
            if (security.holds(p)) {
                p.quantity =
                    int32_t(std::clamp<long long>((long long)p.quantity * second / first, INT32_MIN, INT32_MAX));
                held = true;
            }
        if (!held) continue;
        DepotIntent adjustment;
        adjustment.depot = depotBytes(header, costs, positions);
        adjustment.dataPath = dataPath;
        adjustment.securityNumber = number;
        adjustment.splitPrices = splitRow;
        if (writeIntent(path.c_str(), adjustment)) waiting.push_back(path);
        else allAdjusted = false;
    }
    const bool saved = savePrices();
    // The same step as the next load after a crash: each depot adjusted when the prices are saved.
    for (const std::string& path : waiting) {
        if (!saved) dropIntent(path.c_str());
        else if (!finishIntent(path.c_str())) allAdjusted = false;
    }
    return saved && allAdjusted;
}
