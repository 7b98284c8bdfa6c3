#include "analysis_dialogs.h"

#include "average_settings_dialog.h"
#include "chart_window.h"
#include "winners_losers_dialog.h"

namespace {

// The chart window's topic follows its mode (0 here: its test checks each).
constexpr DialogEntry dialogs[] = {
    dialogEntry<AverageSettingsDialog>(averageSettingsTemplateId, 0, registerAverageSettingsTemplate),
    dialogEntry<ChartWindow>(chartWindowTemplateId, 0, registerChartWindowTemplate),
    dialogEntry<WinnersLosersDialog>(winnersLosersTemplateId, winnersLosersHelpContext, registerWinnersLosersTemplate),
};

}  // namespace

std::span<const DialogEntry> analysisDialogs() { return dialogs; }
