// "Gleitende Durchschnitte": the day counts of the two moving averages of the charts, kept in
// averageDaysX and averageDaysY for the run and in the profile for the next start.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"

constexpr WORD averageSettingsTemplateId = 122;

class AverageSettingsDialog : public DialogBase {
public:
    AverageSettingsDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    static constexpr int firstDaysField = 2200;   // averageDaysX, "x_Tage"
    static constexpr int secondDaysField = 2202;  // averageDaysY, "y_Tage"

private:
    bool checkField(int id);  // false when it had to be reset
    bool changedFieldsPass();
    int16_t store(int id, const char* key);
};

void registerAverageSettingsTemplate(HINSTANCE instance);
