/*
 * Shows the current security's figures beside its chart and switches the chart mode. InitDialog
 * fills the fields once from currentSecurity and the two average day counts; DrawItem passes the
 * series and chartMode to chart::draw at each full redraw. chartMode is not a member of the
 * window, so a mode chosen with the right button outlives it.
 */
#include "chart_window.h"

#include <string>

#include "analysis/chart_series.h"
#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/config.h"
#include "app/state/handover.h"
#include "chart_drawing.h"

namespace {

void insert(HWND dialog, int id, const std::string& text) {
    SendDlgItemMessage(dialog, id, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// What the drawing shows, for assistive technology: the security and the chart mode, named as
// the menu names it.
void describeChart(HWND dialog) {
    const char* mode = chartMode == chart::weekly     ? "Wochenkurse"
                       : chartMode == chart::combined ? "Kombigrafik"
                                                      : "Tageskurse";
    std::string text = currentSecurity.name;
    // For a name of blanks alone find_last_not_of gives npos, npos + 1 wraps to 0 and the whole
    // name goes.
    text.erase(text.find_last_not_of(' ') + 1);  // the name fills its field with blanks
    text += std::string(": ") + mode;
    SetHwndPropStr(GetDlgItem(dialog, ChartWindow::chartControl), OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                   text.c_str());
}

}  // namespace

ChartWindow::ChartWindow() : DialogBase(chartWindowTemplateId) {}

int16_t ChartWindow::InitDialog() {
    SetWindowText(hwnd, currentSecurity.name);
    insert(hwnd, highestField, analysis::priceField(currentSecurity.highestPrice));
    insert(hwnd, lowestField, analysis::priceField(currentSecurity.lowestPrice));
    insert(hwnd, lastField, analysis::priceField(currentSecurity.lastPrice));
    insert(hwnd, highestDateField, analysis::dateField(currentSecurity.highestDate));
    insert(hwnd, lowestDateField, analysis::dateField(currentSecurity.lowestDate));
    insert(hwnd, lastDateField, analysis::dateField(currentSecurity.lastDate));
    insert(hwnd, firstDaysField, analysis::dayCountField(averageDaysX));
    insert(hwnd, secondDaysField, analysis::dayCountField(averageDaysY));
    // Until this is set chartId is 0, and DrawItem passes over requests for the chart control.
    chartId = chartControl;
    nameDrawing(hwnd, chartControl, "Chart");
    describeChart(hwnd);
    return 1;
}

int16_t ChartWindow::DrawItem(DRAWITEMSTRUCT* item) {
    // Focus and selection changes alter nothing in the picture, so only requests for a full redraw
    // are answered.
    if (int(item->CtlID) != chartId || item->itemAction != ODA_DRAWENTIRE) return 1;
    const SIZE size{item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top};
    // Without a series the span is empty whatever the count says, and the chart shows its axes
    // without prices.
    const std::span<const SeriesPoint> series(currentSecurity.series,
                                              currentSecurity.series ? size_t(currentSecurity.seriesCount) : 0);
    chart::draw(item->hDC, size, chartMode, series, {averageDaysX, averageDaysY});
    return 1;
}

int16_t ChartWindow::RButtonDown(LPARAM) {
    // Goes 0, 1, 2 and back to 0; a value above 2 also returns to daily. The description is
    // renewed as well, since it names the mode.
    chartMode = int16_t(chartMode >= chart::combined ? chart::daily : chartMode + 1);
    describeChart(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    return 1;
}

int16_t ChartWindow::Command(WORD id, LPARAM) {
    switch (id) {
    case IDOK: EndDialog(hwnd, dialogOk); return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    case IDHELP:
        showHelp(chartMode == chart::weekly     ? weeklyChartHelpContext
                 : chartMode == chart::combined ? combinedChartHelpContext
                                                : dailyChartHelpContext);
        return 1;
    default: return 1;
    }
}
