// The depot's money arithmetic: trading costs, current prices from the last-day tables and the
// valuation of a depot. All values are DM in doubles, never rounded; rounding happens only
// where a value is shown or printed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "depot_files.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"

// v is the traded value: quantity x price per piece.
double provision(double v, const CostSettings& costs);  // max(percent of v, minimum)
double purchaseTotal(double v, const CostSettings& costs);
double netSaleValue(double v, const CostSettings& costs);
// The cost basis of q pieces of a position: no minimum provision, the full fixed fees.
double partCostBasis(int32_t q, double purchasePrice, const CostSettings& purchaseCosts);
// gain / purchaseSum x 100, and 0 when the purchase sum is 0.
double gainPercent(double gain, double purchaseSum);

// The last-day tables of the exchanges "mn", "bn" and "fm", in this order; a table missing
// (nullptr) or empty counts as empty. `stored` gives, for an exchange (0 to 2) and a security
// number, its latest stored price other than 0 (in the exchange's data file), for the
// securities whose last-day price is 0; optional.
struct ExchangePrices {
    const LastDayTable* tables[3] = {};
    std::function<Price(int exchange, int16_t number)> stored = {};
};

// The prices of "mn", "bn" and "fm" for `tables` (in this order), with the latest stored price
// taken from each exchange's data file as the exchange table names it.
ExchangePrices storedExchangePrices(const LastDayTable* const (&tables)[3], const ExchangeTable& exchanges);

// The security's current price in DM: its last-day price, or where that is 0 (no price in the
// latest transfer) its latest stored price; 0 when its market code names none of "MN", "BN",
// "FM" (tested in this order) or neither has a price for its number.
double currentPrice(const char* marketCode, int16_t securityNumber, const ExchangePrices& prices);

// The depot window's results, one element per position in file order.
struct DepotValuation {
    std::vector<double> price, value, gain, gainPercent;
    double totalPurchase = 0, totalValue = 0, totalGain = 0, totalGainPercent = 0;
};

// Values every position at its current price with the depot's current costs (not the
// position's purchase costs).
DepotValuation valueDepot(const std::vector<DepotPosition>& positions, const CostSettings& currentCosts,
                          const ExchangePrices& prices);

// A sale of the archive: its proceeds less its pieces' purchase sum, and that as a percentage
// of the purchase sum (0 when the purchase sum is 0).
double saleGain(const ArchiveRecord& record);
double saleGainPercent(const ArchiveRecord& record);

// The archive window's and statement's totals over its records: purchase sums, proceeds and
// gains.
struct ArchiveTotals {
    double purchase = 0, proceeds = 0, gain = 0;
};
ArchiveTotals archiveTotals(const std::vector<ArchiveRecord>& records);
