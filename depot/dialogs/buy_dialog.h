// The buy dialog "Kauf" (template 136): the user picks a security from the same three lists as
// the selection box, types date, quantity and price, and OK adds the position to the depot at
// currentDepotPath with the depot's trading costs.
#pragma once

#include "app/framework/dialog_base.h"
#include "app/state/security_lists.h"
#include "depot/depot_files.h"

constexpr WORD buyDialogTemplateId = 136;
constexpr DWORD buyDialogHelpContext = 294;

class BuyDialog : public DialogBase {
public:
    BuyDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;  // releases the lists' tables, for OK and Cancel alike
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template besides the lists.
    static constexpr int dateField = 3000;
    static constexpr int quantityField = 3002;
    static constexpr int priceField = 3004;

    SecurityLists lists;

private:
    void take(int id);
    void buy();
};

void registerBuyDialogTemplate(HINSTANCE instance);
