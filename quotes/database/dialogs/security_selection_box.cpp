/*
 * Runs the selection box on top of SecurityLists: InitDialog starts the lists, and both ways out
 * release them through Ok before the box closes.
 */
#include "security_selection_box.h"

#include "app/state/handover.h"
#include "win/dos.h"

namespace {

// Without the exchange table there is nothing to choose from.
constexpr int missingExchangeTableExitStatus = 1;

}  // namespace

SecuritySelectionBox::SecuritySelectionBox() : DialogBase(selectionBoxTemplateId) {}

int16_t SecuritySelectionBox::InitDialog() {
    if (!lists.start(hwnd)) dos::exit(missingExchangeTableExitStatus);
    return 1;
}

int16_t SecuritySelectionBox::Ok() {
    lists.release();
    return 1;
}

int16_t SecuritySelectionBox::Command(WORD id, LPARAM lParam) {
    // The lists see each command first; only what they decline reaches the two buttons.
    if (lists.command(id, HIWORD(lParam))) return 1;
    switch (id) {
    case IDOK:
        // Set on OK alone; Cancel leaves it as it was.
        currentSecurity.restoreChoice = 1;
        if (Ok()) EndDialog(hwnd, dialogOk);
        return 1;
    case IDCANCEL:
        if (Ok()) EndDialog(hwnd, dialogCancel);
        return 1;
    default: return 1;
    }
}
