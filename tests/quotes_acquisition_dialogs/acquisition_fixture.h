// A scratch drive C with the Munich quote directories, the virtual clock, the templates, and
// small hand-made quote databases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "quotes/acquisition/quote_parser.h"
#include "quotes/database/data_file.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "text/text.h"
#include "user_control.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedUser;

// One security of a hand-made data file: name (up to 20), market code (4), number, the
// highest and lowest price so far, and its prices on the file's dates.
struct TestSecurity {
    std::string name;
    std::string code;
    // The number ties a security to its row of prices and its last-day price. It is independent of
    // the name order.
    int16_t number;
    Price high, low;
    std::vector<Price> prices;
};

// Base of the dialog and merge tests. Settings, clock, faults and last-day tables are shared by
// the whole process, so SetUp puts them into a known state and TearDown clears what a test may
// leave behind.
class AcquisitionTest : public kqtest::ScratchFolderTest {
protected:
    AcquisitionTest() : ScratchFolderTest("kq-acq2") {}
    void SetUp() override {
        // The base comes first, because root is used for the folders made next. The drive is
        // mapped after its folder C exists.
        ScratchFolderTest::SetUp();
        for (const char* d : {"C/kq_daten/muenchen/protokol", "config", "data"}) fs::create_directories(root / d);
        useSettingsFolders();
        mapDrives("C");
        platform::faults::reset();
        platform::clock::useVirtual();
        platform::clearRecordedWinHelpCalls();
        programInstance = 1;
        registerAcquisitionTemplate(programInstance);
        // Last-day prices are kept in memory between calls. Without this a test would compare with
        // the prices of the test before it.
        freeLastDayTables();
        const char* start[15] = {"433", "436", "441", "432", "440", "442", "435", "437",
                                 "439", "438", "434", "",    "***", "***", "***"};
        // The size of 5 leaves room for four characters and the closing zero. The table is global
        // and is filled anew for each test, as one may have changed it.
        for (int i = 0; i < 15; ++i) std::snprintf(exchangePageTable[i], 5, "%s", start[i]);
    }
    void TearDown() override {
        platform::resetWindows();
        platform::faults::reset();
        freeLastDayTables();
        ScratchFolderTest::TearDown();
    }

    // Host files by their path below drive C (not below the scratch folder).
    std::string get(const std::string& relative) { return ScratchFolderTest::get(fs::path("C") / relative); }
    bool there(const std::string& relative) { return ScratchFolderTest::there(fs::path("C") / relative); }
    // A file that is absent gives -1, which no real size can equal, so a comparison fails instead
    // of passing by chance.
    long long size(const std::string& relative) {
        std::error_code ec;
        auto n = fs::file_size(root / "C" / relative, ec);
        return ec ? -1 : (long long)n;
    }

    // Writes mn_daten.qxs with the dates and securities given (the securities are put in name
    // order, the rows in number order, as the format wants).
    void writeData(std::vector<PackedDate> dates, std::vector<TestSecurity> securities) {
        DataFile file;
        file.tables.markets.push_back({});
        kq::bytes::setText(file.tables.markets[0].name, "Alle");
        file.tables.dates = dates;
        // The list is sorted by the filled-up name plus market code, with the program's own
        // comparison. Two securities of one name are then ordered by their market: FOO in MNKM
        // before FOO in MNVI.
        std::vector<TestSecurity> byName = securities;
        std::sort(byName.begin(), byName.end(), [](const TestSecurity& a, const TestSecurity& b) {
            return nameOrder(padded(a).c_str(), padded(b).c_str()) < 0;
        });
        int16_t next = 0;
        for (const TestSecurity& s : byName) {
            SecurityEntry e;
            kq::bytes::setText(e.name, padName(s.name).c_str());
            kq::bytes::setText(e.text, "***********");
            kq::bytes::setText(e.marketCode, s.code.c_str());
            kq::bytes::setText(e.currency, "DM ");
            e.number = s.number;
            e.high = s.high;
            e.low = s.low;
            // Both extremes are dated to the first day of the file, or 0 if it has no dates. A
            // test can thus see whether a merge has moved a date.
            e.highDate = e.lowDate = dates.empty() ? 0 : dates.front();
            file.tables.securities.push_back(e);
            // Ends up one above the highest number in use, or 0 without securities, and is stored
            // below as the next free number.
            next = std::max<int16_t>(next, int16_t(s.number + 1));
        }
        std::vector<TestSecurity> byNumber = securities;
        std::sort(byNumber.begin(), byNumber.end(),
                  [](const TestSecurity& a, const TestSecurity& b) { return a.number < b.number; });
        // rowNumbers and rows are filled side by side: entry i of the one names the security whose
        // prices are entry i of the other.
        for (const TestSecurity& s : byNumber) {
            file.tables.rowNumbers.push_back(s.number);
            std::vector<Price> row = s.prices;
            // Gives each row exactly one price per date. Absent prices become 0, which stands for
            // no price, and surplus ones are cut.
            row.resize(dates.size(), 0);
            file.rows.push_back(row);
        }
        file.tables.freeNumbers = {next};
        // A failed assertion leaves only this helper. The test itself goes on, but is marked as
        // failed.
        ASSERT_TRUE(writeDataFile(dataPath, file));
    }

    static std::string padName(const std::string& name) {
        std::string n = name;
        n.resize(20, ' ');
        return n;
    }
    static std::string padded(const TestSecurity& s) { return padName(s.name) + s.code; }

    // A quote entry as the parser builds it: name to 20, market code, price text to 7.
    static QuoteEntry entry(const std::string& name, const std::string& code, const std::string& price) {
        // The slot is zeroed first and snprintf cuts what does not fit. A price of more than 7
        // characters is passed on whole, which the merge tests use on purpose.
        QuoteEntry e{};
        std::string p = price;
        if (p.size() < 7) p.insert(0, 7 - p.size(), ' ');
        std::string text = padName(name) + code + p;
        std::snprintf(e.text, sizeof e.text, "%s", text.c_str());
        return e;
    }
    // Sorts the entries as the parser would deliver them, so a test may list them in any order.
    // Nothing checks the capacity: the list must not be longer than the table. The default date is
    // the day after the one in the merge tests' data file.
    static std::unique_ptr<QuoteTable> table(std::vector<QuoteEntry> entries, const char* date = "19961223") {
        auto t = std::make_unique<QuoteTable>();
        std::sort(entries.begin(), entries.end(),
                  [](const QuoteEntry& a, const QuoteEntry& b) { return nameOrder(a.text, b.text) < 0; });
        for (const QuoteEntry& e : entries) t->entries[t->count++] = e;
        std::snprintf(t->transferDateText, sizeof t->transferDateText, "%s", date);
        return t;
    }

    // Replaces all last-day prices of this exchange. Each entry is a security number and its
    // price, with 0 for none.
    static void setLastDay(std::vector<LastDayEntry> entries) { lastDayTableFor("mn")->entries = std::move(entries); }

    // Written as the program names its files, without a drive letter. They serve for calls into
    // the program, for faults and for expected messages, while the host paths below serve the file
    // checks.
    static constexpr const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
    static constexpr const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
    static constexpr const char* lastDayPath = "\\kq_daten\\muenchen\\mn_lday.qld";
    static constexpr const char* newPath = "\\kq_daten\\muenchen\\protokol\\mn_new.qxs";
    static constexpr const char* missPath = "\\kq_daten\\muenchen\\protokol\\mn_miss.qxs";
    static constexpr const char* winnersPath = "\\kq_daten\\muenchen\\protokol\\mn_gew.qxs";
    static constexpr const char* losersPath = "\\kq_daten\\muenchen\\protokol\\mn_verl.qxs";
    // The same below the scratch root.
    static constexpr const char* dataFile = "kq_daten/muenchen/mn_daten.qxs";
    static constexpr const char* backupFile = "kq_daten/muenchen/mn_daten.baq";
};
