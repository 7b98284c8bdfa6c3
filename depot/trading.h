// Buying into and selling out of a depot file, and removing a record from its archive.
//
// Every change goes through whole-file replaces (depot_files.h), so a count always equals the
// records behind it. A sale puts down its intent record (depot_intent.h), writes the archive
// first and the depot second, and removes the record; when the depot cannot be rewritten, the
// archive is put back as it was, and a crash in between leaves the record to the depot's next
// load, which finishes the sale. So the position sold is never in both files nor in neither.
#pragma once

#include <cstdint>
#include <vector>

#include "depot_files.h"

enum class BuyResult {
    bought,
    notRead,     // the depot could not be opened or read; nothing was written
    notWritten,  // the depot could not be rewritten; it is as it was
};

// Adds the position the buy dialog filled in (name, market code, number, quantity, price per
// piece, date) to the depot at `path`: its purchase costs are the depot file's cost block and
// its purchase sum the purchase total of quantity x price with them. The positions stay in
// name order (nameOrder); one of equal name goes behind those already there.
BuyResult appendPosition(const char* path, DepotPosition position);

struct SaleOrder {
    int index = 0;           // of the position in the depot's file order
    int32_t quantity = 0;    // pieces to sell
    double salePrice = 0;    // per piece
    char saleDate[11] = {};  // as typed
};

enum class SaleResult {
    sold,
    nothingSold,    // more pieces than held, none, or no such position: no file was touched
    archiveFull,    // the archive holds maxArchiveRecords: no file was touched
    archiveFailed,  // the archive could not be read or written: no file changed
    depotFailed,    // the depot could not be rewritten: archive and depot are as they were (or,
                    // when the archive could not be put back, the next load finishes the sale)
};

// The archive record of selling `order.quantity` pieces of `position` with the depot's costs.
ArchiveRecord saleRecord(const DepotPosition& position, const SaleOrder& order, const CostSettings& fileCosts);

// Sells from the depot at `depotPath` as loaded into header, fileCosts and positions: the
// record goes to the end of the archive (created when missing), then the depot is rewritten
// without the pieces sold. A part sale leaves the position with the cost basis of the pieces
// kept (partCostBasis).
SaleResult sellPosition(const char* depotPath, const DepotFileHeader& header, const CostSettings& fileCosts,
                        std::vector<DepotPosition> positions, const SaleOrder& order);

// Removes record `index` from the archive at `path`, keeping the order of the others. False,
// with the file as it was, when it cannot be read or rewritten or has no such record.
bool removeArchiveRecord(const char* path, int index);
