// The cost dialog "Depot " (template 140): the five trading-cost settings of a depot. In its
// open form it shows the depot file's settings and writes them back on OK; in its new form
// (a depot still to be created) it only edits currentCosts, which the depot window writes
// into the new file. Once a new depot's file exists (after its first buy dialog), the dialog
// works in its open form, so that a change reaches the file instead of being read over.
#pragma once

#include "app/framework/dialog_base.h"
#include "depot/depot_files.h"

constexpr WORD costDialogTemplateId = 140;
constexpr DWORD costDialogHelpContext = 274;

class CostDialog : public DialogBase {
public:
    CostDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // The five edits, in the order of CostSettings.
    static constexpr int provisionField = 2500;
    static constexpr int minimumField = 2502;
    static constexpr int courtageField = 2504;
    static constexpr int limitFeeField = 2506;
    static constexpr int otherFeesField = 2508;

    static constexpr int typedCharacters = 6;  // taken over on leaving a field
    static constexpr int okCharacters = 9;     // read again by OK in the open form

private:
    void show();
    void take(int id, int characters, CostSettings& costs);
    void ok();
    bool openForm;
};

void registerCostDialogTemplate(HINSTANCE instance);
