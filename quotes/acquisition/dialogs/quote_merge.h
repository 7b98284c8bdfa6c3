// The merge of a day's quote table into the Munich exchange's quote database: matching the
// parsed quotes against \kq_daten\muenchen\mn_daten.qxs, the transfer protocol (new names,
// missing securities, winners, losers), the question whether to save, and on Yes the last-day
// file, the in-memory last-day table "mn" and a new data file with one more date column (the
// previous one kept as backup mn_daten.baq).
//
// The steps themselves are the window-free engine of quotes/acquisition/day_merge.h; this
// class runs them, writes the protocol files, asks and tells. It reports into the acquisition
// dialog: "1.Stufe" (580), "2.Stufe" (582) and
// "3.Stufe" (584) are enabled as the protocol and last-day files are written, and a green bar
// in the "Text" area (600) follows the copy of the price rows. The price matrix is never held
// in memory: the rows go one at a time from the backup to the new file.
//
// A missing data file without a whole backup, or a new-names, missing-securities or last-day
// file that cannot be written, ends the program after its message: the day's data could not be
// kept consistent. A data file that is missing or not whole (a save cut off by a crash) is
// never written over: with a whole backup the user is offered to have it copied back first,
// and the backup is never deleted while the data file is not whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quotes/acquisition/day_merge.h"
#include "quotes/acquisition/quote_parser.h"
#include "win/windows.h"

constexpr int firstStageText = 580;
constexpr int secondStageText = 582;
constexpr int thirdStageText = 584;
constexpr int progressArea = 600;

// Exit status of the program when the merge cannot go on.
constexpr int mergeExitStatus = 1;

// The merge with its working data (freed at its end).
class QuoteMerge : public DayMerge {
public:
    // `dialog` is the window whose controls show the progress (0: none).
    explicit QuoteMerge(HWND dialog = 0) : dialog(dialog) {}

    // The whole merge of `table`. `droppedRecords` subpages of the reception and the table's
    // dropped entries found no room; the user is told how many before the question to save,
    // since their securities show up as missing.
    void mergeQuotes(const QuoteTable& table, int droppedRecords = 0);

    // The progress bar after row `row` of `rows`: x position of its right edge in an area
    // `width` pixels wide.
    static int progressRight(int left, int row, int rows, int width);

    // For whoever follows the copy of the price rows (after each row and its bar), e.g. a
    // picture of the dialog while it saves.
    std::function<void(int row)> rowCopied;

    HWND dialog;

private:
    bool readDataFile(const std::string& path, const std::string& backupPath);
    void tellLeftOut(int droppedRecords, int droppedEntries);
    void tellSameDay();
    bool askToSave();
    void saveLastDay(const std::string& path);
    void replaceData(const std::string& dataPath, const std::string& backupPath);
    void enableStage(int id);
    void tellDataInBackup(const std::string& backupPath);
    void release();
};

// The program ends after a message whose text is `path` (caption "wo ist die Datei?").
[[noreturn]] void endForMissingFile(const std::string& path);
