/*
 * Turns change records into list lines: byNumber orders the security table, movers joins the
 * records to it by binary search, sortMovers arranges the result and moverLine formats one entry.
 * The functions share no state, but movers depends on a table already ordered by number.
 */
#include "winners_losers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/text.h"

namespace analysis {

std::vector<SecurityEntry> byNumber(std::vector<SecurityEntry> securities) {
    // Stable, so among entries with the same number the first one of the input stays first and is
    // the one movers finds.
    std::stable_sort(securities.begin(), securities.end(),
                     [](const SecurityEntry& a, const SecurityEntry& b) { return a.number < b.number; });
    return securities;
}

std::vector<Mover> movers(const std::vector<SecurityEntry>& securities, const ChangeFile& changes) {
    std::vector<Mover> list;
    for (const ChangeRecord& r : changes.records) {
        auto it = std::lower_bound(securities.begin(), securities.end(), r.number,
                                   [](const SecurityEntry& s, int16_t number) { return s.number < number; });
        // lower_bound stops at the first number not below the one sought: with securities 3 and 7,
        // record 5 lands on 7 and must be skipped.
        if (it == securities.end() || it->number != r.number) continue;
        Mover m{};
        std::memcpy(m.name, it->name, sizeof m.name);
        // At most 20 characters of a name survive, and moverLine can rely on the terminator.
        m.name[sizeof m.name - 1] = '\0';
        m.change = r.change;
        list.push_back(m);
    }
    return list;
}

void sortMovers(std::vector<Mover>& list, MoverOrder order, bool winners) {
    if (order == MoverOrder::name) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Mover& a, const Mover& b) { return nameOrder(a.name, b.name) < 0; });
    } else if (winners) {
        std::stable_sort(list.begin(), list.end(), [](const Mover& a, const Mover& b) { return a.change > b.change; });
    } else {
        std::stable_sort(list.begin(), list.end(), [](const Mover& a, const Mover& b) { return a.change < b.change; });
    }
}

std::string moverLine(const Mover& mover) {
    char text[64];
    std::snprintf(text, sizeof text, "%s\t%4.2f", mover.name, mover.change / 100.0);
    return text;
}

}  // namespace analysis
