/*
 * Carries one day's parsed quotes through to the stored database. DayTransfer is itself the
 * DayMerge that the merge steps read and fill, so run passes *this along: readDataFile loads the
 * tables, the steps build on each other's lists, and save stores the result. The protocol files
 * are written between the steps, before the save question, while the last-day file and the new
 * data file wait for a Yes. Inside the transfer, readDataFile returns TransferOutcome::notSaved as
 * the sign to go on, and any other outcome from it ends the run at once.
 */
#include "day_transfer.h"

#include <cstdio>

#include "quotes/database/exchange_table.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

ExchangePaths munichPaths() { return exchangePaths("muenchen", "mn"); }

std::string leftOutText(int droppedRecords, int droppedEntries) {
    char text[128];
    std::snprintf(text, sizeof text, "Nicht übernommen:\nUnterseiten = %d\nKurse = %d", droppedRecords, droppedEntries);
    return text;
}

// Day and month are padded with zeros to two digits, so day 5 of month 3 begins the date as 05.03.
std::string sameDayText(PackedDate date) {
    char text[128];
    std::snprintf(text, sizeof text, "Kurse vom %02d.%02d.%04d\nsind schon gespeichert:\nSpeichern ersetzt sie.",
                  dateDay(date), dateMonth(date), dateYear(date));
    return text;
}

// The counts come from the lists that matchQuotes and findMissing fill, so both must have run
// before.
std::string saveQuestion(const DayMerge& merge) {
    char text[128];
    std::snprintf(text, sizeof text, "Anzahl:\nNewcommer = %d\nFehlbestand = %d\n\nKurse Speichern ?",
                  int(merge.newNames.records.size()), int(merge.missing.records.size()));
    return text;
}

}  // namespace

// endProgram may come back, so callers must return this outcome in turn instead of carrying on.
TransferOutcome DayTransfer::endFor(const std::string& path) {
    host.tell(TransferNotice::missingFile, path);
    host.endProgram();
    return TransferOutcome::ended;
}

// A data file that is missing or not whole (a save cut off by a crash) is never merged into:
// the backup then holds the only complete copy. When the backup is whole the host may have it
// copied back and the transfer goes on with it. Returns notSaved to go on.
TransferOutcome DayTransfer::readDataFile(const std::string& path, const std::string& backupPath, bool writeFiles) {
    // Kept for the branches below: a file that could not be opened ends the program when nothing
    // replaces it, whereas one that is there but incomplete only refuses this transfer.
    const ReadResult state = checkDataFile(path.c_str());
    if (state != ReadResult::ok) {
        if (checkDataFile(backupPath.c_str()) != ReadResult::ok) {
            if (state == ReadResult::notOpened) return endFor(path);
            host.tell(TransferNotice::notWhole, path);
            return TransferOutcome::refused;
        }
        if (!writeFiles) {  // copying the backup back is a write
            host.tell(TransferNotice::notWhole, path);
            return TransferOutcome::refused;
        }
        const std::string question = path + (state == ReadResult::notOpened ? "\nfehlt." : "\nist unvollständig.") +
                                     "\n\nVollständige Sicherung\n" + backupPath + "\nzurückholen?";
        if (!host.ask(TransferQuestion::restoreBackup, question)) {
            if (state != ReadResult::notOpened) return TransferOutcome::refused;
            host.endProgram();
            return TransferOutcome::ended;
        }
        if (!restoreFromBackup(path.c_str(), backupPath.c_str())) {
            host.tell(TransferNotice::missingFile, path);
            return TransferOutcome::failed;
        }
    }
    DataFileReader reader;
    // Opened afresh, since the path may by now hold the copied backup instead of the file checked
    // above.
    if (reader.open(path.c_str()) != ReadResult::ok) {
        host.tell(TransferNotice::missingFile, path);
        return TransferOutcome::failed;
    }
    tables = reader.tables();
    reader.close();
    return TransferOutcome::notSaved;
}

TransferOutcome DayTransfer::save(const std::string& dataPath, const std::string& backupPath,
                                  const std::string& lastDayPath) {
    LastDayTable written;
    // computeChanges has sorted perSecurity by number; a security without a usable quote today
    // goes into the file with price 0.
    written.entries = perSecurity;
    if (!writeLastDayFile(lastDayPath.c_str(), written)) return endFor(lastDayPath);
    host.lastDaySaved(perSecurity);
    host.stageDone(3);

    // From here every case of the switch leads to exactly one savingEnds, so a host can undo there
    // what it set up in savingStarts.
    host.savingStarts();
    SaveProgress progress;
    progress.rowCopied = [this](int row, int rows) { host.rowSaved(row, rows); };
    progress.beforeRename = [this] { host.beforeRename(); };
    progress.afterRename = [this] { host.afterRename(); };
    const ReplaceResult result = saveDay(dataPath.c_str(), backupPath.c_str(), *this, progress);
    switch (result) {
    case ReplaceResult::busy:  // not while the transfer holds the lock itself; told as a second writer
        host.tell(TransferNotice::busy, busyText);
        host.savingEnds(false);
        return TransferOutcome::refused;
    case ReplaceResult::dataNotWhole:
        host.tell(TransferNotice::notWhole, dataPath);
        host.savingEnds(false);
        return TransferOutcome::refused;
    case ReplaceResult::backupNotDeleted:
        host.tell(TransferNotice::notDeleted, backupPath);
        host.savingEnds(false);
        return TransferOutcome::failed;
    case ReplaceResult::notRenamed:
        host.tell(TransferNotice::notRenamed, dataPath);
        host.savingEnds(false);
        return TransferOutcome::failed;
    case ReplaceResult::backupNotOpened:
    case ReplaceResult::notCreated:
        host.tell(TransferNotice::missingFile, result == ReplaceResult::backupNotOpened ? backupPath : dataPath);
        // Rather than leave the program without a data file at its next start, the previous
        // data goes back under its own name.
        if (!renameBackupBack(dataPath.c_str(), backupPath.c_str()))
            host.tell(TransferNotice::dataInBackup, backupPath + "\nenthält jetzt die Kurse!");
        break;
    case ReplaceResult::failed:
        // The half-written file was removed and the backup renamed back.
        host.tell(TransferNotice::missingFile, dataPath);
        break;
    case ReplaceResult::notRestored:
        host.tell(TransferNotice::missingFile, dataPath);
        host.tell(TransferNotice::dataInBackup, backupPath + "\nenthält jetzt die Kurse!");
        break;
    case ReplaceResult::ok: break;
    }
    host.savingEnds(true);
    if (result != ReplaceResult::ok) return TransferOutcome::failed;
    host.tell(TransferNotice::saved, "Kurse erfolgreich\ngespeichert");
    return TransferOutcome::saved;
}

TransferOutcome DayTransfer::run(const QuoteTable& table, int droppedRecords, const LastDayTable* lastDay,
                                 bool writeFiles) {
    // The steps append to the lists of the DayMerge base, so a second run on the same object would
    // otherwise add to the first one's results. sameDay lies outside that base and is reset
    // separately.
    static_cast<DayMerge&>(*this) = DayMerge{};
    sameDay = false;
    const ExchangePaths paths = munichPaths();
    // Must be set before takeOutSameDay, which compares it with the file's latest date, and before
    // matchQuotes, which dates new highs and lows with it.
    transferDate = readNumber(table.transferDateText);
    struct DirectoryLock {
        // The destructor releases the folder on every return below, early ones included. A run
        // that writes nothing takes no lock and carries -1.
        int handle;
        ~DirectoryLock() { dos::unlockdir(handle); }
    } lock{writeFiles ? dos::lockdir(paths.directory.c_str()) : -1};  // held until the transfer returns
    if (lock.handle == dos::lockBusy) {
        host.tell(TransferNotice::busy, busyText);
        return TransferOutcome::refused;
    }

    const TransferOutcome read = readDataFile(paths.dataFile, paths.backupFile, writeFiles);
    if (read != TransferOutcome::notSaved) return read;
    LastDayTable previousDay;
    // Has to come before matchQuotes, which only ever raises highs and lowers lows. With a high of
    // 120 from the day's first transfer and 110 as the best earlier price, the high goes back to
    // 110, and a second quote of 115 then becomes the high; without this step 120 would stay.
    sameDay = takeOutSameDay(paths.dataFile.c_str(), *this, previousDay);
    matchQuotes(table, *this);

    newNames.transferDate = transferDate;
    if (writeFiles) {
        if (!writeNewNamesFile(paths.newNamesFile.c_str(), newNames)) return endFor(paths.newNamesFile);
        host.stageDone(1);
    }

    // Needs the leftOut marks and todaysQuotes of matchQuotes, and fills perSecurity, from which
    // computeChanges and save work.
    findMissing(table, *this);
    if (writeFiles) {
        if (!writeMissingFile(paths.missingFile.c_str(), missing)) return endFor(paths.missingFile);
        host.stageDone(2);
    }

    // On a repeated day the last-day table may already hold that day's own prices. With 100 the
    // day before and 125 in both transfers, comparing with 125 would give 0, while previousDay
    // gives 2500, that is 25 %.
    computeChanges(sameDay ? &previousDay : lastDay, *this);
    if (writeFiles) {
        // Unlike the two files above, a list of winners or losers that cannot be written is only
        // reported, and the transfer goes on.
        if (!writeChangeFile(paths.winnersFile.c_str(), winners))
            host.tell(TransferNotice::missingFile, paths.winnersFile);
        if (!writeChangeFile(paths.losersFile.c_str(), losers))
            host.tell(TransferNotice::missingFile, paths.losersFile);
    }

    if (droppedRecords > 0 || table.dropped > 0)
        host.tell(TransferNotice::leftOut, leftOutText(droppedRecords, table.dropped));
    if (sameDay) host.tell(TransferNotice::sameDay, sameDayText(transferDate));
    // The order of the tests matters: without writeFiles the host is never asked.
    if (!writeFiles || !host.ask(TransferQuestion::save, saveQuestion(*this))) return TransferOutcome::notSaved;
    // Nothing of the day is written unless the data file can take it.
    if (checkDataFile(paths.dataFile.c_str()) != ReadResult::ok) {
        host.tell(TransferNotice::notWhole, paths.dataFile);
        return TransferOutcome::refused;
    }
    return save(paths.dataFile, paths.backupFile, paths.lastDayFile);
}
