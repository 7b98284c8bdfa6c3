// The starter set: the files a fresh installation begins with, made from the project's own
// invented data (the fictional Munich securities of the demo broadcast, and two more
// exchanges). Everything is a pure function of that data, so every run writes the same bytes.
#pragma once

#include <string>

#include "quotes/database/quote_types.h"

namespace starter {

// The quotes cover the trading days (weekdays but the exchange holidays) of the ten years
// up to the last trading day before the day the drive is prepared, on the price model of the
// demo broadcast, so that the first transfer continues the history.
constexpr int historyYears = 10;

// The local date of the platform clock.
PackedDate today();

// The last trading day before `day`: the last date of a starter set prepared on `day`.
PackedDate lastTradingDayBefore(PackedDate day);

// Creates the directory tree on `drive` ('C'...) and writes every starter file into it:
//   \kq_syst\kq_card.ini
//   \kq_daten\bp_daten.qxs
//   \kq_daten\<dir>\<xx>_daten.qxs, <xx>_lday.qld, protokol\ four empty protocol files,
//     for muenchen/mn, berlin/bn and frankfur/fm (each also with an empty archiv\)
//   \kq_daten\depot\erstes.qxd and erstes.qxa
//   \kq_daten\kq_seite\1010000.pag and 1140000.pag, \kq_daten\kq_text\ (empty)
// Existing files are replaced. On failure returns false and names the path in `failed`.
// The set is the same for the same preparation date (today when none is given).
bool writeStarterSet(char drive, std::string* failed = nullptr);
bool writeStarterSet(char drive, PackedDate preparedOn, std::string* failed = nullptr);

// What `make run` does before the program starts: writes the starter set onto `drive` when it
// has no \kq_syst\kq_card.ini yet, and otherwise touches nothing. `written` tells which.
bool prepareDrive(char drive, bool* written = nullptr, std::string* failed = nullptr);

// Writes the files of the installation set flat into the DOS directory `directory`
// ("A:\kq_inst\kq_in", which must exist), under the names the installer copies from:
// kq_card.ini, bp_daten.qxs, mn_daten.qxs, mn_lday.qld, erstes.qxd, erstes.qxa, 1010000.pag,
// 1140000.pag; its exchange table lists München alone. Files the installer expects compressed are written plain; compressing them is
// the installation build's part.
bool writeInstallationFiles(const std::string& directory, std::string* failed = nullptr);
bool writeInstallationFiles(const std::string& directory, PackedDate preparedOn, std::string* failed = nullptr);

}  // namespace starter
