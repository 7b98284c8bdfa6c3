// "Börse München ": fetches the Munich exchange's quotes from the BAYERNTEXT pages 432 to 442.
//
// "Start" asks the user to tune the TV set and runs the acquisition run
// (quotes/acquisition/acquisition_run.h) with "einfach" or "zweifach": the dialog shows each of
// its steps at the top of the one-line list of its kind (requests 520 to 522, wait 526, read
// 528, reception 530), and "Abbruch" cancels it while it waits for a page. The records go to
// the parser and the quotes to the merge; when the merge returns, the dialog closes.
#pragma once

#include <cstdint>
#include <memory>

#include "app/framework/dialog_base.h"
#include "card/card_device.h"
#include "quote_merge.h"
#include "quotes/acquisition/acquisition_run.h"
#include "quotes/acquisition/quote_parser.h"

constexpr WORD acquisitionTemplateId = 102;
constexpr DWORD acquisitionHelpContext = 290;

class AcquisitionDialog : public CardDevice, public DialogBase, private RunHost {
public:
    AcquisitionDialog();
    // The page buffers go with the dialog, however it was closed.
    ~AcquisitionDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Controls of template 102.
    static constexpr int requestLists = 520;  // 520, 521, 522
    static constexpr int waitList = 526;
    static constexpr int readList = 528;
    static constexpr int receptionList = 530;
    static constexpr int singleButton = 5550;  // "einfach"
    static constexpr int doubleButton = 5552;  // "zweifach"
    static constexpr int startButton = 532;

    int16_t startRun();

    int16_t waiting = 0;  // 1 while the run waits for a page: "Abbruch" then only asks it to stop
    int16_t cancelRequested = 0;

    AcquisitionRun run{*this, *this};
    QuoteMerge merge;

private:
    void showStep(RunList list, const char* text) override;
    void tellChipFailure(const char* text, const char* caption) override;
    bool keepWaiting() override;
    void allocationFailed() override;
    void emptyLists();
};

void registerAcquisitionTemplate(HINSTANCE instance);
