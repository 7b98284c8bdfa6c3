// The sell dialog "Verkauf" (template 138): sells pieces of one position of the depot at
// currentDepotPath into its archive, at the price and on the date typed.
#pragma once

#include <vector>

#include "app/framework/dialog_base.h"
#include "depot/depot_files.h"
#include "depot/trading.h"

constexpr WORD sellDialogTemplateId = 138;
constexpr DWORD sellDialogHelpContext = 295;

class SellDialog : public DialogBase {
public:
    SellDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int positionList = 104;
    static constexpr int choiceList = 1108;
    static constexpr int dateField = 1100;
    static constexpr int quantityField = 1102;
    static constexpr int priceField = 1104;

    DepotFileHeader header;
    CostSettings fileCosts;
    std::vector<DepotPosition> positions;
    SaleOrder order;

private:
    void choose();
    void take(int id);
    bool quantityHeld();
    void sell();
};

void registerSellDialogTemplate(HINSTANCE instance);
