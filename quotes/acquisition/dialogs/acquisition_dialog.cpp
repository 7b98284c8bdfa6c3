/*
 * Runs the reception of the quote pages from a dialog and hands the result to the merge. The start
 * button leads through Command to startRun, which receives the records, parses them into a
 * QuoteTable and passes that to merge. Messages are let in during the wait by keepWaiting, so a
 * cancel in that time arrives as a flag and not as a closed dialog. The page buffers live from
 * InitDialog until the dialog ends.
 */
#include "acquisition_dialog.h"

#include <new>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/framework/scan_peek.h"
#include "app/state/config.h"
#include "pages/page_buffers.h"
#include "win/windows.h"

namespace {

template <class T>
std::unique_ptr<T[]> allocateOrEnd(size_t count) {
    for (;;) {
        // The trailing parentheses value-initialize the elements. On failure new gives null here
        // instead of throwing, so the loop tries again whenever retryAllocationOrEnd returns.
        std::unique_ptr<T[]> block(new (std::nothrow) T[count]());
        if (block) return block;
        retryAllocationOrEnd();
    }
}

}  // namespace

AcquisitionDialog::AcquisitionDialog() : DialogBase(acquisitionTemplateId) {}

// Ok and a finished run have freed the buffers already, so freePageBuffers must bear being called
// twice.
AcquisitionDialog::~AcquisitionDialog() { freePageBuffers(); }

int16_t AcquisitionDialog::InitDialog() {
    nameDrawing(hwnd, progressArea, "Fortschritt");
    waiting = 0;
    cancelRequested = 0;
    while (!allocatePageBuffers()) retryAllocationOrEnd();
    CheckRadioButton(hwnd, singleButton, doubleButton, singleButton);
    return 1;
}

int16_t AcquisitionDialog::Ok() {
    freePageBuffers();
    return 1;
}

int16_t AcquisitionDialog::Command(WORD id, LPARAM) {
    switch (id) {
    case IDCANCEL:
        // waiting is 1 only while keepWaiting drains messages, with the run still on the call
        // stack. Closing the dialog now would free the page buffers underneath it.
        if (waiting == 1) {
            cancelRequested = 1;  // the waiting run notices it
            return 1;
        }
        busStop();
        Ok();
        EndDialog(hwnd, dialogOk);
        return 1;
    case startButton:
        EnableWindow(GetDlgItem(hwnd, singleButton), FALSE);
        EnableWindow(GetDlgItem(hwnd, doubleButton), FALSE);
        // 1 means the dialog is done, even when no quote page came in; 0 means reception failed or
        // was cancelled, and the choice is opened again for another try.
        if (startRun() == 1) {
            freePageBuffers();
            EndDialog(hwnd, dialogOk);
            return 1;
        }
        showMessage("Abbruch\nder Übertragung", defaultCaption, MB_ICONSTOP);
        EnableWindow(GetDlgItem(hwnd, singleButton), TRUE);
        EnableWindow(GetDlgItem(hwnd, doubleButton), TRUE);
        return 1;
    case IDHELP: showHelp(acquisitionHelpContext); return 1;
    default: return 1;
    }
}

// Each step shows at the top of its list at once: no message loop runs during most of the run.
void AcquisitionDialog::showStep(RunList list, const char* text) {
    // Indexed by the value of RunList, so the order here must match its enumerators.
    static constexpr int lists[] = {requestLists, requestLists + 1, requestLists + 2,
                                    waitList,     readList,         receptionList};
    const int listId = lists[int(list)];
    SendDlgItemMessage(hwnd, listId, LB_INSERTSTRING, 0, LPARAM(text));
    HWND control = GetDlgItem(hwnd, listId);
    if (!control) return;
    InvalidateRect(control, nullptr, TRUE);
    // Paints at once; InvalidateRect alone would leave the painting to a message loop.
    UpdateWindow(control);
}

void AcquisitionDialog::tellChipFailure(const char* text, const char* caption) {
    showMessage(text, caption, MB_ICONSTOP);
}

bool AcquisitionDialog::keepWaiting() {
    waiting = 1;
    drainMessages();  // the only place where "Abbruch" gets through
    waiting = 0;
    if (cancelRequested != 1) return true;
    // Cleared as it is reported, so that one cancel does not also stop the next run.
    cancelRequested = 0;
    return false;
}

void AcquisitionDialog::allocationFailed() { retryAllocationOrEnd(); }

void AcquisitionDialog::emptyLists() {
    for (int id : {waitList, requestLists, requestLists + 1, requestLists + 2, readList, receptionList})
        SendDlgItemMessage(hwnd, id, LB_RESETCONTENT, 0, 0);
}

int16_t AcquisitionDialog::startRun() {
    EnableWindow(GetDlgItem(hwnd, startButton), FALSE);
    showMessage("Fernseher auf\n BAYERNTEXT \neinstellen!", defaultCaption, MB_OK);
    if (run.receive(exchangePageTable, IsDlgButtonChecked(hwnd, doubleButton) != 0)) {
        auto table = allocateOrEnd<QuoteTable>(1);
        QuoteParser parser(run.records(), run.count(), table[0]);
        const bool received = parser.parseQuotePages();
        // Read before release, as is everything the parser takes from the run's records.
        const int dropped = run.droppedRecords;
        run.release();
        if (!received) {
            // Merging nothing would save a day of zeros and value every depot position at 0.
            showMessage("keine Börsenseite\nempfangen!", defaultCaption, MB_ICONSTOP);
            return 1;
        }
        merge.dialog = hwnd;
        merge.mergeQuotes(table[0], dropped);
        return 1;
    }
    EnableWindow(GetDlgItem(hwnd, startButton), TRUE);
    emptyLists();
    return 0;
}
