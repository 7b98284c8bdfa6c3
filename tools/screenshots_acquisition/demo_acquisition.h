// A whole acquisition of the demo broadcast on the virtual clock, without anybody at the
// keyboard: a scratch drive C with a Munich data file of the starter securities, the emulated
// card on the ports, and the acquisition dialog answered automatically (Start, OK to the
// television reminder, Yes to the question). Shared by the acquisition benchmark and the
// screenshot program.
#pragma once

#include <functional>
#include <string>

class AcquisitionDialog;

namespace demoacquisition {

// Makes a fresh scratch folder the drive C with the quote directories, the data file and
// the last-day table "mn" of the day before the broadcast date (1996-05-15), and the
// exchange page table as at start-up. Returns the folder.
std::string prepareDrive();
void removeDrive(const std::string& folder);

// The emulated card with the demo broadcast on the ports (virtual clock).
void installDemoCard();
void removeCard();

// Runs the dialog until it closes; `during` is called after every price row the merge
// copies, with the dialog and the row, and `waiting` whenever the run drains the queue.
// Returns the dialog's end value.
int runAcquisition(const std::function<void(AcquisitionDialog&, int row)>& during = {},
                   const std::function<void(AcquisitionDialog&)>& waiting = {});

}  // namespace demoacquisition
