// A whole acquisition of the demo broadcast on the virtual clock, without anybody at the
// keyboard: a scratch drive C with a Munich data file of the starter securities, the emulated
// card on the ports, and the acquisition dialog answered automatically (Start, OK to the
// television reminder, Yes to the question). Shared by the acquisition benchmark, the
// screenshot program and the acquisition run tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

class AcquisitionDialog;
namespace cardemu {
class PacketSource;
}

namespace demoacquisition {

// Makes a fresh scratch folder the drive C with the quote directories, the data file and
// the last-day table "mn" of the day before the broadcast date (1996-05-15), and the
// exchange page table as at start-up. Returns the folder.
std::string prepareDrive();
void removeDrive(const std::string& folder);

// The local time of the virtual clock, for broadcasts that carry the date of the run.
std::tm virtualLocalTime(uint64_t micros);

// The emulated card with the broadcast of `source` on the ports (virtual clock); every port
// read takes a little time, as on the ISA bus, so the broadcast moves on while the program
// polls the chip.
void installCard(std::unique_ptr<cardemu::PacketSource> source);
// The same with the demo broadcast.
void installDemoCard();
void removeCard();

// Runs the dialog until it closes; `during` is called after every price row the merge
// copies, with the dialog and the row, `waiting` whenever the run drains the queue, and
// `boxShown` with each message box while it stands on the screen, before it is answered.
// Returns the dialog's end value.
int runAcquisition(const std::function<void(AcquisitionDialog&, int row)>& during = {},
                   const std::function<void(AcquisitionDialog&)>& waiting = {},
                   const std::function<void(const std::string& text)>& boxShown = {});

}  // namespace demoacquisition
