// kqtool export: an exchange's price history, and a depot's positions or its archive's sales,
// as CSV (csv.h) for spreadsheets and portfolio programs.
//
// Price history, one record per security and date, securities in the data file's order (by
// name), dates oldest first:
//   Date,Exchange,Market,Name,Number,Price
//   1996-12-06,München,MNAM,ALPENBANK,7,139.47
// Price in DM with a point; empty on a date without a price.
//
// Depot positions, in the depot's order, valued as the depot window values them (the latest
// stored price; the depot's current costs):
//   Name,Market,Number,Quantity,Purchase date,Purchase price,Purchase value,Current price,
//   Current value,Gain,Gain %
// Sales of the depot's archive, in the order of sale:
//   Name,Market,Number,Quantity,Purchase date,Purchase price,Purchase value,Sale date,
//   Sale price,Proceeds,Gain,Gain %
// Dates typed as dd.mm.yyyy are given as YYYY-MM-DD, others as typed.
#pragma once

#include <cstdio>
#include <string>

#include "quotes/database/quote_types.h"

namespace kqtool {

struct PriceSelection {
    std::string exchange = "mn";  // file prefix or display name
    std::string security;         // empty: all; a number, or a name (every market it is listed in)
    PackedDate since = 0, until = 99999999;
};

// What went wrong, as one line for standard error; empty when the export was written.
std::string exportPrices(const PriceSelection& selection, std::FILE* out);
std::string exportDepot(const std::string& depotName, std::FILE* out);
std::string exportSales(const std::string& depotName, std::FILE* out);

}  // namespace kqtool
