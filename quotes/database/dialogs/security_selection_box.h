// "Wahl Box": the user picks an exchange, one of its markets and a security of that market.
// The choice, with its quote series, stays in currentSecurity for the next dialog of the
// chain; the box itself holds the exchange's tables only while it is open.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"
#include "app/state/security_lists.h"

constexpr WORD selectionBoxTemplateId = 112;

class SecuritySelectionBox : public DialogBase {
public:
    SecuritySelectionBox();

    int16_t InitDialog() override;
    int16_t Ok() override;  // releases the lists' tables, for OK and Cancel alike
    int16_t Command(WORD id, LPARAM lParam) override;

    SecurityLists lists;
};

void registerSelectionBoxTemplate(HINSTANCE instance);
