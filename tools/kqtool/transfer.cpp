/*
 * Runs one complete day transfer without a display: checks the database, receives the exchange
 * pages from the card, parses them into quotes and merges these into the data file. The engines
 * call back through two hosts, one that turns reception steps into progress lines and ends the
 * wait at a deadline, and one that answers the merge's questions from the options. What can be
 * refused is tested before reception starts, since reception may take minutes. The records live in
 * the run and the page buffers, so everything needed from them is taken before both are released.
 * A summary is then written, and the merge's outcome decides the result.
 */
#include "transfer.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "card/card_config.h"
#include "card/card_device.h"
#include "cardemu/card_backend.h"
#include "csv.h"
#include "demo/demo_card.h"
#include "pages/page_buffers.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "quotes/acquisition/acquisition_run.h"
#include "quotes/acquisition/day_transfer.h"
#include "quotes/acquisition/exchange_pages.h"
#include "quotes/database/exchange_table.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace kqtool {

namespace {

// A message of the program on one line of standard error.
void tellError(const std::string& text) {
    // The text must still be Windows-1252, as it is converted on output; text already in UTF-8
    // would be converted twice.
    std::string line = text;
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "kqtool: %s\n", csv::utf8(line).c_str());
}

// Shows the run as one line per page: the page, and how many of its subpages were read.
class ProgressHost : public RunHost {
public:
    ProgressHost(std::FILE* out, int timeoutSeconds) : out(out), deadline(GetTickCount() + timeoutSeconds * 1000u) {}

    // Reads progress out of the display texts of the run. "f1432" and at least four more
    // characters means that chapter '1' is now at page 432; each later text starting with "rs1"
    // adds one read to that chapter. When chapter '1' moves to page 433 after two reads, the line
    // "reception 1: page 432, 2 subpages" is written. Texts of other shapes are ignored.
    void showStep(RunList list, const char* text) override {
        const std::string step = text;
        if (list == RunList::reception) {
            // The open pages are written first, because their lines must still carry the old
            // reception label.
            finishAll();
            if (!step.empty()) reception = step;
        } else if (step.size() >= 9 && step[0] == 'f') {
            Chapter& c = chapters[step[1]];
            const std::string page = step.substr(2, 3);
            if (c.page != page) {
                // Must come before the new page is stored, as finish clears the whole chapter.
                finish(c);
                c.page = page;
            }
        } else if (step.size() >= 3 && step.compare(0, 2, "rs") == 0) {
            ++chapters[step[2]].reads;
        }
    }
    void tellChipFailure(const char* text, const char* caption) override {
        tellError(std::string(caption) + ": " + text);
        // Lets transfer() tell a broken card from a reception that merely ran out of time.
        chipFailed = true;
    }
    bool keepWaiting() override {
        // The signed difference stays right when the tick counter wraps at 2^32 ms. With a
        // deadline of 0x100 and a counter of 0xFFFFFF00 it is -512, so waiting goes on. This holds
        // for timeouts below 2^31 ms, about 24 days.
        if (int32_t(GetTickCount() - deadline) < 0) return true;
        timedOut = true;
        return false;
    }
    void allocationFailed() override {
        std::fprintf(stderr, "kqtool: out of memory\n");
        // Does not return to the run; 4 is main's exit code for a failure.
        std::exit(4);
    }
    void finishAll() {
        for (auto& [chapter, c] : chapters) finish(c);
    }

    bool chipFailed = false, timedOut = false;

private:
    struct Chapter {
        std::string page;
        int reads = 0;
    };
    // Writes nothing for a chapter without a page or without reads, but clears it in either case,
    // so a second call cannot repeat a line. The flush makes progress visible at once when the
    // output goes to a pipe or file.
    void finish(Chapter& c) {
        if (!c.page.empty() && c.reads > 0)
            std::fprintf(out, "reception %s: page %s, %d subpage%s\n", reception.c_str(), c.page.c_str(), c.reads,
                         c.reads == 1 ? "" : "s");
        std::fflush(out);
        c = Chapter{};
    }

    std::FILE* out;
    DWORD deadline;
    std::string reception = "1";
    std::map<char, Chapter> chapters;
};

// Answers the merge's questions with the options and writes its messages to standard error.
class OptionsHost : public TransferHost {
public:
    explicit OptionsHost(const TransferOptions& options) : options(options) {}

    void tell(TransferNotice notice, const std::string& text) override {
        // Success is left out here, because the summary on the output already reports it.
        if (notice != TransferNotice::saved) tellError(text);
    }
    // Every question other than the one about saving is taken as the offer to copy the backup
    // back. A new kind of question would therefore be answered by --restore-backup unless it gets
    // a case of its own.
    bool ask(TransferQuestion question, const std::string& text) override {
        if (question == TransferQuestion::save) return options.save;
        if (options.restoreBackup) return true;
        tellError(text);
        std::fprintf(stderr, "kqtool: refused: --restore-backup copies the backup back\n");
        return false;
    }
    void endProgram() override {}

private:
    // A reference, so the options must outlive the host.
    const TransferOptions& options;
};

std::string jsonText(const std::string& cp1252) {
    std::string out = "\"";
    for (char c : csv::utf8(cp1252)) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Works for any record type with name and marketCode arrays, and reads all but the last byte of
// each. The results stay Windows-1252; report and jsonText convert them.
template <class Records>
std::vector<std::string> namesOf(const Records& records) {
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(csv::trimmedField(r.name, sizeof r.name - 1) + " " +
                        csv::trimmedField(r.marketCode, sizeof r.marketCode - 1));
    return names;
}

// With quoted false the items are put in as they are, so "432" and "433" give [432, 433]. That is
// valid JSON only for texts that are numbers.
std::string jsonList(const std::vector<std::string>& items, bool quoted = true) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + (quoted ? jsonText(items[i]) : items[i]);
    return out + "]";
}

// The name lists hold Windows-1252 text, while date and outcome are plain ASCII.
struct Summary {
    std::string date;
    bool saved = false, sameDay = false;
    int prices = 0, droppedSubpages = 0, droppedQuotes = 0;
    std::vector<std::string> newNames, missing, pagesNotReceived;
    std::string outcome;
};

void report(const Summary& s, bool json, std::FILE* out) {
    if (json) {
        // The outcome goes in without escaping, which works because it comes from the fixed words
        // in transfer(). The temporary strings behind the c_str() calls live until the call ends.
        std::fprintf(out,
                     "{\"date\": %s, \"outcome\": \"%s\", \"saved\": %s, \"replaces_day\": %s, \"prices\": %d, "
                     "\"new_names\": %s, \"missing\": %s, \"pages_not_received\": %s, \"dropped_subpages\": %d, "
                     "\"dropped_quotes\": %d}\n",
                     s.date.empty() ? "null" : jsonText(s.date).c_str(), s.outcome.c_str(), s.saved ? "true" : "false",
                     s.sameDay ? "true" : "false", s.prices, jsonList(s.newNames).c_str(), jsonList(s.missing).c_str(),
                     jsonList(s.pagesNotReceived, false).c_str(), s.droppedSubpages, s.droppedQuotes);
        return;
    }
    std::fprintf(out, "date: %s\n", s.date.empty() ? "-" : s.date.c_str());
    std::fprintf(out, "prices %s: %d%s\n", s.saved ? "stored" : "to store", s.prices,
                 s.sameDay ? " (in place of the day stored before)" : "");
    std::fprintf(out, "new names: %zu\n", s.newNames.size());
    for (const std::string& name : s.newNames) std::fprintf(out, "  %s\n", csv::utf8(name).c_str());
    std::fprintf(out, "missing securities: %zu\n", s.missing.size());
    std::fprintf(out, "pages not received: %s\n",
                 s.pagesNotReceived.empty() ? "none" : jsonList(s.pagesNotReceived, false).c_str());
    std::fprintf(out, "dropped subpages: %d, dropped quotes: %d\n", s.droppedSubpages, s.droppedQuotes);
    // Compares with the exact word from the outcomes list in transfer(), so both places must
    // change together.
    std::fprintf(out, "%s\n",
                 s.saved                    ? "saved"
                 : s.outcome == "not saved" ? "not saved (--save stores the day)"
                                            : s.outcome.c_str());
}

// The card's port base and bus wait from kq_card.ini, as the program reads them.
void readCardSettings() {
    char text[8] = {};
    GetPrivateProfileString("kq_card", "Adresse", "300", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    // The address is hexadecimal: "300" gives 0x300. A text without a hexadecimal number, or zero,
    // falls back to the same base.
    const unsigned long base = std::strtoul(text, nullptr, 16);
    portBase = uint16_t(base ? base : 0x300);
    GetPrivateProfileString("kq_card", "Warten", "1", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    waitCount = int16_t(std::atoi(text));
}

// Why the database cannot take a transfer (before the card is asked for anything), or "".
std::string databaseProblem(const TransferOptions& options) {
    const ExchangePaths paths = exchangePaths("muenchen", "mn");
    const ReadResult data = checkDataFile(paths.dataFile.c_str());
    // With neither file whole there is nothing to restore, so the options cannot help. If the
    // backup is whole, the next test lets the run go on when both --save and --restore-backup are
    // given.
    if (data != ReadResult::ok && checkDataFile(paths.backupFile.c_str()) != ReadResult::ok)
        return paths.dataFile + (data == ReadResult::notOpened ? ": wo ist die Datei?" : ": Datei unvollständig!");
    if (data != ReadResult::ok && !(options.save && options.restoreBackup))
        return paths.dataFile + (data == ReadResult::notOpened ? " fehlt." : " ist unvollständig.") +
               " Vollständige Sicherung " + paths.backupFile + " zurückholen? (--save --restore-backup)";
    if (options.save) {
        // Takes the lock and gives it back at once, to report a busy database before a long
        // reception. Without --save this test is skipped.
        const int probe = dos::lockdir(paths.directory.c_str());  // the merge takes it for good
        dos::unlockdir(probe);
        if (probe == dos::lockBusy) return busyText;
    }
    return "";
}

}  // namespace

TransferResult transfer(const TransferOptions& options, std::FILE* out) {
    char pages[pageTableSlots][5];
    startPageTableInto(pages);
    for (int page : options.locks)
        if (!lockExchangePage(pages, page)) {
            std::fprintf(stderr, "kqtool: %d is no exchange page (432 to 442) or locked twice\n", page);
            return TransferResult::refused;
        }
    if (const std::string problem = databaseProblem(options); !problem.empty()) {
        tellError(problem);
        return TransferResult::refused;
    }

    // The source option travels through the environment, so it is set before the card is
    // configured. It replaces a value already there; an empty option leaves that value in force.
    if (!options.source.empty()) setenv("KQ_CARD_SOURCE", options.source.c_str(), 1);
    demo::registerDemoCard();
    readCardSettings();
    // The test for a source applies to the emulated card alone; with any other port configuration
    // the run starts without it.
    if (platform::ports::configure() == "emulated") {
        const auto card = cardemu::currentCard();
        if (!card || !card->hasSource()) {
            std::fprintf(stderr, "kqtool: no broadcast from the card source \"%s\"\n",
                         cardemu::cardSettingsFromConfig().source.c_str());
            return TransferResult::refused;
        }
    }
    if (!allocatePageBuffers()) {
        std::fprintf(stderr, "kqtool: out of memory\n");
        return TransferResult::failed;
    }

    CardDevice card;
    ProgressHost progress(out, options.timeoutSeconds);
    AcquisitionRun run(card, progress);
    const bool received = run.receive(pages, options.twice);
    // The last page of each chapter has no following page that would trigger its line.
    progress.finishAll();
    Summary summary;
    if (!received) {
        freePageBuffers();
        if (progress.chipFailed) return TransferResult::failed;
        std::fprintf(stderr, "kqtool: not every page received within %d s\n", options.timeoutSeconds);
        return TransferResult::nothingReceived;
    }
    // Collects the page numbers, the first three characters of each record key, while the run
    // still holds its records. The set merges the subpages of a page into one entry.
    std::set<std::string> receivedPages;
    for (int i = 0; i < run.count(); ++i) receivedPages.insert(std::string(run.records()[i].key, 3));
    for (int slot = 0; slot < pageTableSlots; ++slot)
        if (findExchangePage(std::atoi(pages[slot])) && !receivedPages.count(pages[slot]))
            summary.pagesNotReceived.push_back(pages[slot]);

    auto table = std::make_unique<QuoteTable>();
    const bool parsed = parseQuotePages(run.records(), run.count(), *table);
    summary.droppedSubpages = run.droppedRecords;
    summary.droppedQuotes = table->dropped;
    // From here on the records are gone; parsing and both drop counts had to come first.
    run.release();
    freePageBuffers();
    if (!parsed) {
        tellError("keine Börsenseite\nempfangen!");
        return TransferResult::nothingReceived;
    }

    LastDayTable lastDay;
    readLastDayFile(exchangePaths("muenchen", "mn").lastDayFile.c_str(), lastDay);  // none: no changes
    OptionsHost host(options);
    DayTransfer merge(host);
    const TransferOutcome outcome = merge.run(*table, summary.droppedSubpages, &lastDay, options.save);
    summary.date = csv::isoDate(merge.transferDate);
    summary.saved = outcome == TransferOutcome::saved;
    summary.sameDay = merge.sameDay;
    summary.prices = int(merge.todaysQuotes.size());
    summary.newNames = namesOf(merge.newNames.records);
    summary.missing = namesOf(merge.missing.records);
    // Indexed by the numeric value of TransferOutcome, so the words must follow the order of that
    // enum, and a new value needs an entry here.
    static constexpr const char* outcomes[] = {"saved", "not saved", "refused", "failed", "failed"};
    summary.outcome = outcomes[int(outcome)];
    report(summary, options.json, out);
    switch (outcome) {
    case TransferOutcome::saved:
    // A day worked out but not stored counts as done, since that is what a run without --save is
    // for.
    case TransferOutcome::notSaved: return TransferResult::done;
    case TransferOutcome::refused: return TransferResult::refused;
    default: return TransferResult::failed;
    }
}

}  // namespace kqtool
