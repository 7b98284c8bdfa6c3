#include "cost_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "text/text.h"

namespace {

struct CostField {
    int id;
    double CostSettings::*field;
    const char* format;
};

// show() and take() both run over this table, so a further setting needs an entry here as well as
// its control in the template. The percentages show three decimals, as 0.06 becomes "0.060".
constexpr CostField fields[] = {
    {CostDialog::provisionField, &CostSettings::provisionPercent, "%5.3f"},
    {CostDialog::minimumField, &CostSettings::provisionMinimum, "%5.2f"},
    {CostDialog::courtageField, &CostSettings::courtagePercent, "%5.3f"},
    {CostDialog::limitFeeField, &CostSettings::limitFee, "%5.3f"},
    {CostDialog::otherFeesField, &CostSettings::otherFees, "%5.3f"},
};

}  // namespace

CostDialog::CostDialog()
    : DialogBase(costDialogTemplateId),
      openForm(costDialogMode == openedDepotMode || depotOpenMode == openedDepotMode) {}

int16_t CostDialog::InitDialog() {
    if (openForm) {
        DepotFileHeader header;
        std::vector<DepotPosition> positions;
        CostSettings costs;
        if (loadDepot(currentDepotPath, header, costs, positions)) {
            currentCosts = costs;
            show();
        }
    }
    return 1;
}

void CostDialog::show() {
    for (const CostField& f : fields) {
        char text[32];
        std::snprintf(text, sizeof text, f.format, currentCosts.*f.field);
        SetDlgItemText(hwnd, f.id, text);
    }
}

// An id that is not in the table changes nothing. The extra 1 is for the terminating zero, so
// characters must stay below the 16 bytes of text.
void CostDialog::take(int id, int characters, CostSettings& costs) {
    char text[16] = {};
    GetDlgItemText(hwnd, id, text, characters + 1);
    for (const CostField& f : fields)
        if (f.id == id) costs.*f.field = readDecimal(text);
}

int16_t CostDialog::Command(WORD id, LPARAM lParam) {
    if (isFieldLeft(lParam)) {
        if (changedFieldLeft(hwnd, LOWORD(lParam))) take(id, typedCharacters, currentCosts);
        return 1;
    }
    switch (id) {
    case IDOK: ok(); return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    case IDHELP: showHelp(costDialogHelpContext); return 1;
    default: return 1;
    }
}

void CostDialog::ok() {
    if (openForm) {
        CostSettings costs = currentCosts;
        for (const CostField& f : fields) take(f.id, okCharacters, costs);
        if (writeCosts(currentDepotPath, costs)) currentCosts = costs;
    } else {
        // Return does not move the focus, so the field typed last is taken as leaving it would.
        for (const CostField& f : fields)
            if (SendDlgItemMessage(hwnd, f.id, EM_GETMODIFY, 0, 0)) take(f.id, typedCharacters, currentCosts);
    }
    EndDialog(hwnd, dialogOk);
}
