/*
 * Books purchases and sales by loading or receiving whole record lists, changing them in memory
 * and replacing the files. A purchase touches the depot alone. A sale prepares the new bytes of
 * archive and depot first, stores both in an intent record, then replaces the archive and after it
 * the depot. Each failure exit either drops that record or leaves it for a later load to finish,
 * so the order of these steps must stay as it is.
 */
#include "trading.h"

#include <algorithm>
#include <cstring>

#include "depot_costs.h"
#include "depot_intent.h"
#include "text/text.h"
#include "win/dos.h"

BuyResult appendPosition(const char* path, DepotPosition position) {
    DepotFileHeader header;
    CostSettings fileCosts;
    std::vector<DepotPosition> positions;
    if (!loadDepot(path, header, fileCosts, positions)) return BuyResult::notRead;
    // Terminated before the search below, because nameOrder reads the name as a string.
    position.name[sizeof position.name - 1] = '\0';
    position.purchaseCosts = fileCosts;
    position.purchaseSum = purchaseTotal(double(position.quantity) * position.purchasePrice, fileCosts);
    // The search relies on the loaded positions already being in name order.
    auto at =
        std::upper_bound(positions.begin(), positions.end(), position,
                         [](const DepotPosition& a, const DepotPosition& b) { return nameOrder(a.name, b.name) < 0; });
    positions.insert(at, position);
    return rewriteDepot(path, header, fileCosts, positions) ? BuyResult::bought : BuyResult::notWritten;
}

ArchiveRecord saleRecord(const DepotPosition& position, const SaleOrder& order, const CostSettings& fileCosts) {
    ArchiveRecord r;
    r.bought = position;
    r.bought.quantity = order.quantity;
    // The cost basis covers just the pieces sold and uses the costs stored at purchase, whereas
    // the proceeds below use the depot's current cost block.
    r.bought.purchaseSum = partCostBasis(order.quantity, position.purchasePrice, position.purchaseCosts);
    r.saleCosts = fileCosts;
    r.salePrice = order.salePrice;
    r.saleProceeds = netSaleValue(double(order.quantity) * order.salePrice, fileCosts);
    std::memcpy(r.saleDate, order.saleDate, sizeof r.saleDate);
    r.saleDate[sizeof r.saleDate - 1] = '\0';
    return r;
}

SaleResult sellPosition(const char* depotPath, const DepotFileHeader& header, const CostSettings& fileCosts,
                        std::vector<DepotPosition> positions, const SaleOrder& order) {
    if (order.index < 0 || size_t(order.index) >= positions.size()) return SaleResult::nothingSold;
    DepotPosition& held = positions[size_t(order.index)];
    if (order.quantity <= 0 || order.quantity > held.quantity) return SaleResult::nothingSold;

    const std::string archivePath = archivePathOf(depotPath);
    // Settling comes before the existence check and the load, so both see the archive as settling
    // leaves it.
    if (!settleDepotFiles(depotPath)) return SaleResult::archiveFailed;
    const bool archiveExisted = dos::access(archivePath.c_str(), 0) == 0;
    DepotFileHeader archiveHeader;
    std::vector<ArchiveRecord> records;
    if (archiveExisted && !loadArchive(archivePath.c_str(), archiveHeader, records)) return SaleResult::archiveFailed;
    if (records.size() >= size_t(maxArchiveRecords)) return SaleResult::archiveFull;

    // The untouched records are kept for putting the archive back if the depot cannot be replaced.
    std::vector<ArchiveRecord> withSale = records;
    // The record must be built before the branch below, which reduces the held quantity or erases
    // the position that `held` refers to.
    withSale.push_back(saleRecord(held, order, fileCosts));
    if (order.quantity == held.quantity) {
        positions.erase(positions.begin() + order.index);
    } else {
        // Selling 30 of 100 pieces leaves 70, whose cost basis is computed afresh from the
        // purchase price and costs.
        held.quantity -= order.quantity;
        held.purchaseSum = partCostBasis(held.quantity, held.purchasePrice, held.purchaseCosts);
    }
    DepotIntent sale;
    sale.archive = archiveBytes(archiveHeader, withSale);
    sale.depot = depotBytes(header, fileCosts, positions);
    // Must succeed before either file is replaced, since a crash after the archive's replace can
    // be completed only from this record.
    if (!writeIntent(depotPath, sale)) return SaleResult::archiveFailed;

    if (!replaceWholeFile(archivePath.c_str(), *sale.archive)) {
        // Without this, a later load could finish a sale that was reported as failed.
        dropIntent(depotPath);
        return SaleResult::archiveFailed;
    }
    if (replaceWholeFile(depotPath, *sale.depot)) {
        dropIntent(depotPath);
        return SaleResult::sold;
    }
    // Only with the archive as it was may the record go; else the next load finishes the sale.
    const bool archiveBack = archiveExisted ? rewriteArchive(archivePath.c_str(), archiveHeader, records)
                                            : dos::unlink(archivePath.c_str()) == 0;
    if (archiveBack) dropIntent(depotPath);
    return SaleResult::depotFailed;
}

bool removeArchiveRecord(const char* path, int index) {
    DepotFileHeader header;
    std::vector<ArchiveRecord> records;
    if (!loadArchive(path, header, records)) return false;
    if (index < 0 || size_t(index) >= records.size()) return false;
    records.erase(records.begin() + index);
    return rewriteArchive(path, header, records);
}
