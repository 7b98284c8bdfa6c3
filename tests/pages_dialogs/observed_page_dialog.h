// The page dialog as its tests drive it.
#pragma once

#include <cstdint>

#include "pages/dialogs/page_dialog.h"

// The dialog as the user meets it, counting how deep its command handler runs: while a
// fetch or a print is under way the handler is entered and the queue drained inside it.
class ObservedPageDialog : public PageDialog {
public:
    int16_t Command(WORD id, LPARAM lParam) override {
        ++depth;
        int16_t result = PageDialog::Command(id, lParam);
        --depth;
        return result;
    }
    int depth = 0;
};
