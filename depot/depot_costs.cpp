/*
 * Works out what trades cost and what a depot or an archived sale has gained. valueDepot takes
 * each position's price from currentPrice, deducts the selling costs with netSaleValue and
 * compares the result with the purchase sum stored in the position. currentPrice tries the
 * last-day table first and falls back on the stored callback, which storedExchangePrices ties to
 * the data files.
 */
#include "depot_costs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "quotes/database/data_file.h"
#include "text/text.h"

double provision(double v, const CostSettings& costs) {
    return std::max(v * costs.provisionPercent / 100, costs.provisionMinimum);
}

double purchaseTotal(double v, const CostSettings& costs) {
    return v + provision(v, costs) + v * costs.courtagePercent / 100 + costs.limitFee + costs.otherFees;
}

// The minimum provision and the fixed fees are deducted whatever v is, so a small or zero v gives
// a negative value.
double netSaleValue(double v, const CostSettings& costs) {
    return v - provision(v, costs) - v * costs.courtagePercent / 100 - costs.limitFee - costs.otherFees;
}

// Does not call provision because that would apply the minimum: 10 pieces at 282.19 with 1 % are
// charged 28.219 here, even if the minimum is 50.25.
double partCostBasis(int32_t q, double purchasePrice, const CostSettings& purchaseCosts) {
    const double v = double(q) * purchasePrice;
    return v + v * purchaseCosts.provisionPercent / 100 + v * purchaseCosts.courtagePercent / 100 +
           purchaseCosts.limitFee + purchaseCosts.otherFees;
}

double gainPercent(double gain, double purchaseSum) { return purchaseSum == 0 ? 0 : gain / purchaseSum * 100; }

namespace {

// The exchanges whose securities a depot holds, by market code and by file prefix.
constexpr const char* exchangeCodes[3] = {"MN", "BN", "FM"};
// An index means the same exchange here, in exchangeCodes and in the tables, so all three must
// keep one order.
constexpr const char* exchangePrefixes[3] = {"mn", "bn", "fm"};

}  // namespace

// The result only borrows the tables, which must outlive it.
ExchangePrices storedExchangePrices(const LastDayTable* const (&tables)[3], const ExchangeTable& exchanges) {
    ExchangePrices prices{{tables[0], tables[1], tables[2]}};
    std::vector<std::string> dataFiles(3);
    for (const ExchangeEntry& exchange : exchanges.entries)
        for (int i = 0; i < 3; ++i)
            if (nameOrder(exchange.prefix, exchangePrefixes[i]) == 0)
                dataFiles[size_t(i)] = exchangePaths(exchange).dataFile;
    // The paths are captured by value because the callback outlives this function. An exchange
    // missing from the table leaves its path empty and yields 0.
    prices.stored = [dataFiles](int exchange, int16_t number) {
        const std::string& path = dataFiles[size_t(exchange)];
        return path.empty() ? Price(0) : latestStoredPrice(path.c_str(), number);
    };
    return prices;
}

double currentPrice(const char* marketCode, int16_t securityNumber, const ExchangePrices& prices) {
    for (int i = 0; i < 3; ++i) {
        // The first code found anywhere in marketCode decides; later exchanges are not tried even
        // if this one has no price.
        if (!std::strstr(marketCode, exchangeCodes[i])) continue;
        const LastDayTable* table = prices.tables[i];
        Price price = table ? table->priceOf(securityNumber) : 0;
        if (price == 0 && prices.stored) price = prices.stored(i, securityNumber);
        return price / 100.0;
    }
    return 0.0;
}

DepotValuation valueDepot(const std::vector<DepotPosition>& positions, const CostSettings& currentCosts,
                          const ExchangePrices& prices) {
    DepotValuation d;
    for (const DepotPosition& p : positions) {
        const double price = currentPrice(p.marketCode, p.securityNumber, prices);
        const double value = netSaleValue(double(p.quantity) * price, currentCosts);
        const double gain = value - p.purchaseSum;
        d.price.push_back(price);
        d.value.push_back(value);
        d.gain.push_back(gain);
        d.gainPercent.push_back(gainPercent(gain, p.purchaseSum));
        d.totalPurchase += p.purchaseSum;
        d.totalValue += value;
        d.totalGain += gain;
    }
    // Taken from the sums, not averaged: gains of 10 on 100 and 0 on 300 make 2.5 %, not 5 %.
    d.totalGainPercent = gainPercent(d.totalGain, d.totalPurchase);
    return d;
}

double saleGain(const ArchiveRecord& record) { return record.saleProceeds - record.bought.purchaseSum; }

double saleGainPercent(const ArchiveRecord& record) { return gainPercent(saleGain(record), record.bought.purchaseSum); }

ArchiveTotals archiveTotals(const std::vector<ArchiveRecord>& records) {
    ArchiveTotals totals;
    for (const ArchiveRecord& r : records) {
        totals.purchase += r.bought.purchaseSum;
        totals.proceeds += r.saleProceeds;
        totals.gain += saleGain(r);
    }
    return totals;
}
