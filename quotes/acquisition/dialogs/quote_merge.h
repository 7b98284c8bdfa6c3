// The merge of a day's quote table into the Munich exchange's quote database, as the
// acquisition dialog shows it: the window-free transfer of quotes/acquisition/day_transfer.h
// with its questions and notices as message boxes. "1.Stufe" (580), "2.Stufe" (582) and
// "3.Stufe" (584) are enabled as the protocol and last-day files are written, and a green bar
// in the "Text" area (600) follows the copy of the price rows. The price matrix is never held
// in memory: the rows go one at a time from the backup to the new file.
//
// A missing data file without a whole backup, or a new-names, missing-securities or last-day
// file that cannot be written, ends the program after its message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quotes/acquisition/day_transfer.h"
#include "quotes/acquisition/quote_parser.h"
#include "win/windows.h"

constexpr int firstStageText = 580;
constexpr int secondStageText = 582;
constexpr int thirdStageText = 584;
constexpr int progressArea = 600;

// Exit status of the program when the merge cannot go on.
constexpr int mergeExitStatus = 1;

// The merge, shown in `dialog`.
class QuoteMerge : private TransferHost {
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
    // The working data of the merge while it runs (nullptr otherwise).
    const DayMerge* working = nullptr;

private:
    void tell(TransferNotice notice, const std::string& text) override;
    bool ask(TransferQuestion question, const std::string& text) override;
    void endProgram() override;
    void stageDone(int stage) override;
    void lastDaySaved(const std::vector<LastDayEntry>& entries) override;
    void savingStarts() override;
    void rowSaved(int row, int rows) override;
    void beforeRename() override;
    void afterRename() override;
    void savingEnds(bool erase) override;

    // The drawing of the bar while the data file is saved.
    HWND area = 0;
    HDC dc = 0;
    RECT client{};
    HBRUSH green = 0;
    HGDIOBJ previousBrush = 0;
    HCURSOR previousCursor = 0;
    bool cursorSet = false;
};

// The program ends after a message whose text is `path` (caption "wo ist die Datei?").
[[noreturn]] void endForMissingFile(const std::string& path);
