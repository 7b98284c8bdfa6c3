// The transfer of a day's quote table into the Munich exchange's quote database, without any
// window: the steps of quotes/acquisition/day_merge.h in order, the transfer protocol files
// (\kq_daten\muenchen\protokol: new names, missing securities, winners, losers) between them,
// and on a Yes to the save question the last-day file and a new data file with one more date
// column (the previous one kept as backup mn_daten.baq). The acquisition dialog (QuoteMerge)
// and kqtool's transfer run it; what it tells and asks goes through its TransferHost.
//
// A missing data file without a whole backup, or a new-names, missing-securities or last-day
// file that cannot be written, ends the transfer: the day's data could not be kept consistent.
// A data file that is missing or not whole (a save cut off by a crash) is never written over:
// with a whole backup the host is asked whether to copy it back first, and the backup is never
// deleted while the data file is not whole. Whoever writes holds the exchange folder's lock
// (dos::lockdir) from the first read to the last write: a second writer, the program
// or kqtool, is refused before it reads anything.
#pragma once

#include <string>
#include <vector>

#include "quotes/acquisition/day_merge.h"
#include "quotes/acquisition/quote_parser.h"

// What the transfer tells; each has its own caption and icon in the program.
enum class TransferNotice {
    missingFile,   // a file that could not be read or written (the text is its path)
    notWhole,      // the data file is not whole (its path)
    leftOut,       // subpages and quotes that found no room
    sameDay,       // the day is saved already: saving replaces it
    notDeleted,    // the old backup could not be deleted (its path)
    notRenamed,    // the data file could not be renamed to the backup (its path)
    dataInBackup,  // the day's data stays in the backup
    saved,         // "Kurse erfolgreich\ngespeichert"
    busy,          // another program writes into the exchange's folder
};

// What the transfer asks.
enum class TransferQuestion {
    restoreBackup,  // the data file is missing or not whole: copy the whole backup back?
    save,           // "Kurse Speichern ?" with the counts of new names and missing securities
};

// How a transfer ended.
enum class TransferOutcome { saved, notSaved, refused, failed, ended };

class TransferHost {
public:
    virtual void tell(TransferNotice notice, const std::string& text) = 0;
    // True for Yes.
    virtual bool ask(TransferQuestion question, const std::string& text) = 0;
    // The day's data cannot be kept consistent: the program ends (the transfer returns
    // TransferOutcome::ended should this return).
    virtual void endProgram() = 0;
    // Stage 1 (new names written), 2 (missing securities written), 3 (last-day file written).
    virtual void stageDone(int) {}
    // The new last-day prices, once their file is written.
    virtual void lastDaySaved(const std::vector<LastDayEntry>&) {}
    // The save of the data file: its start, each price row copied, its end.
    virtual void savingStarts() {}
    virtual void rowSaved(int /*row*/, int /*rows*/) {}
    virtual void beforeRename() {}
    virtual void afterRename() {}
    virtual void savingEnds(bool /*saved*/) {}

protected:
    ~TransferHost() = default;
};

// The transfer with its working data (kept after it for whoever reports on it).
class DayTransfer : public DayMerge {
public:
    explicit DayTransfer(TransferHost& host) : host(host) {}

    // The whole transfer of `table` against the last-day prices `lastDay` (nullptr: none).
    // `droppedRecords` subpages of the reception and the table's dropped entries found no
    // room; the host is told how many before the question to save, since their securities
    // show up as missing. With `writeFiles` false nothing is written (no protocol either) and
    // nothing is asked: the transfer only works out what it would store.
    TransferOutcome run(const QuoteTable& table, int droppedRecords, const LastDayTable* lastDay,
                        bool writeFiles = true);

    // The day is already the data file's latest: the save replaces it.
    bool sameDay = false;

private:
    TransferOutcome readDataFile(const std::string& path, const std::string& backupPath, bool writeFiles);
    TransferOutcome endFor(const std::string& path);
    TransferOutcome save(const std::string& dataPath, const std::string& backupPath, const std::string& lastDayPath);

    TransferHost& host;
};

// The notice for a second writer.
constexpr const char* busyText = quoteDatabaseBusyText;
