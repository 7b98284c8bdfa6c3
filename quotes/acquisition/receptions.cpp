/*
 * Orders page records and merges two receptions in a single pass over both, so each input must
 * already be in the order sortByKey gives.
 */
#include "receptions.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

void sortByKey(PageRecord* records, int count) {
    std::stable_sort(records, records + count,
                     [](const PageRecord& a, const PageRecord& b) { return nameOrder(a.key, b.key) < 0; });
}

int mergeReceptions(const PageRecord* first, int firstCount, const PageRecord* second, int secondCount,
                    PageRecord* out) {
    int i = 0, j = 0, n = 0;
    while ((i < firstCount || j < secondCount) && n < pageRecordCapacity) {
        // A used-up side counts as having the greater key, so the rest of the other is copied
        // unchanged.
        const int order = i >= firstCount ? 1 : j >= secondCount ? -1 : nameOrder(first[i].key, second[j].key);
        if (order < 0) {
            out[n++] = first[i++];
        } else if (order > 0) {
            out[n++] = second[j++];
        } else {
            PageRecord merged = first[i++];
            const PageRecord& later = second[j++];
            const size_t length = strnlen(merged.text, pageRecordTextSize);
            // A blank or zero never overwrites: "12 4" merged with "1 35" gives "1235".
            for (size_t k = 0; k < length && k < sizeof later.text; ++k)
                if (merged.text[k] != later.text[k] && later.text[k] != ' ' && later.text[k] != '\0')
                    merged.text[k] = later.text[k];
            out[n++] = merged;
        }
    }
    return n;
}
