// The exchange table the dialog tests of the quote database write: München and Berlin.
#pragma once

#include <tuple>

#include "quotes/database/exchange_table.h"
#include "records/byte_order.h"

inline ExchangeTable munichAndBerlin() {
    ExchangeTable t;
    for (auto [name, dir, prefix] : {std::tuple{"München", "muenchen", "mn"}, {"Berlin", "berlin", "bn"}}) {
        ExchangeEntry e;
        kq::bytes::setText(e.displayName, name);
        kq::bytes::setText(e.directory, dir);
        kq::bytes::setText(e.prefix, prefix);
        t.entries.push_back(e);
    }
    return t;
}
