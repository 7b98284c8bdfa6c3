// The chart window: the chosen security's daily, weekly or combined chart on control 600, with
// its highest, lowest and last price and the two moving-average day counts beside it. The right
// mouse button turns to the next chart mode at once; OK asks for the next security, Cancel ends
// the charts.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"

constexpr WORD chartWindowTemplateId = 124;
constexpr DWORD dailyChartHelpContext = 264;
constexpr DWORD weeklyChartHelpContext = 265;
constexpr DWORD combinedChartHelpContext = 272;

class ChartWindow : public DialogBase {
public:
    ChartWindow();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;
    int16_t DrawItem(DRAWITEMSTRUCT* item) override;
    int16_t RButtonDown(LPARAM lParam) override;

    static constexpr int chartControl = 600;
    static constexpr int highestField = 2100, highestDateField = 2106;
    static constexpr int lowestField = 2102, lowestDateField = 2108;
    static constexpr int lastField = 2104, lastDateField = 2110;
    static constexpr int firstDaysField = 2500, secondDaysField = 2502;
    static constexpr int legendButton = 110;  // shows bitmap 1110, the legend of the two averages

    int chartId = 0;
};

void registerChartWindowTemplate(HINSTANCE instance);
