// The card setup "KQ_Setup": the working drive of the data files, the card's address and
// its bus delay, stored in \kq_syst\kq_card.ini by OK.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"

constexpr WORD cardSetupTemplateId = 106;

class CardSetupDialog : public DialogBase {
public:
    CardSetupDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int workDriveFrame = 2001;
    static constexpr int addressField = 2000;
    static constexpr int waitField = 2002;
    static constexpr int firstDriveButton = 5000;  // button 5000 + n is drive n (0 = A)
    static constexpr int lastDriveButton = 5011;

    int16_t chosenDrive = 0;  // 0 = A

private:
    bool checkAddress();         // false after resetting a wrong address
    bool checkWait();            // false after resetting an empty text or one with a non-digit
    bool changed(int id) const;  // the user typed into the field
};

void registerCardSetupTemplate(HINSTANCE instance);
