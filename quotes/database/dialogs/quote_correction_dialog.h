// "Korrektur Kurse": the stored prices of the security chosen in the selection box, day by
// day; the price of one day changed, or a split applied to every price up to a day. Each
// change is written at once into the data file, the last-day file and, after a split, the
// quantities of the depots.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"

constexpr WORD quoteCorrectionTemplateId = 114;
constexpr DWORD quoteCorrectionHelpContext = 260;

class QuoteCorrectionDialog : public DialogBase {
public:
    QuoteCorrectionDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int dateList = 2102;
    static constexpr int chosenDate = 2103;
    static constexpr int priceField = 2104;
    static constexpr int changeMode = 2112;
    static constexpr int splitMode = 2114;
    static constexpr int lockButton = 2116;
    static constexpr int dateLabel = 2126;
    static constexpr int priceLabel = 2128;
    static constexpr int splitDay = 2200;
    static constexpr int firstRatio = 2202;
    static constexpr int secondRatio = 2204;
    static constexpr int startButton = 2210;
    static constexpr int splitLabels[4] = {4000, 4002, 4004, 4006};

private:
    void fillDateList();
    void toggleLock();
    void chooseChange();
    void chooseSplit();
    void chooseLine();
    bool checkField(int id);  // false when a character other than digits and points reset it
    void changePrice();
    void split();
    bool ratioOf(int id, int& value);
    bool save();
    void updateLastDay();
    void enableSplitGroup(bool on);

    int16_t chosenPoint = 0;
    int16_t firstListed = 0;
    bool unlocked = false, changing = false, splitting = false;
};

void registerQuoteCorrectionTemplate(HINSTANCE instance);
