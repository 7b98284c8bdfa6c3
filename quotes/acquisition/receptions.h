// The page records of a reception: ordered by key, and two receptions ("zweifach") merged
// character by character into one.
#pragma once

#include "quotes/acquisition/quote_parser.h"

// Orders the records by key (nameOrder), records of equal key in the order received.
void sortByKey(PageRecord* records, int count);

// Merges two receptions, each sorted by key, into `out` (room for pageRecordCapacity): records
// of the same key are merged character by character, the second winning wherever it has a
// character other than a blank that differs; a record that only one reception has is kept as
// it is. Returns the number of records in `out`.
int mergeReceptions(const PageRecord* first, int firstCount, const PageRecord* second, int secondCount,
                    PageRecord* out);
