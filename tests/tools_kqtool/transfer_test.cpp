// kqtool transfer on the demo broadcast and a fresh starter drive: with --save it stores what
// the acquisition dialog stores for the same broadcast, byte for byte; without --save nothing
// changes; bad input (an unknown source, no database, a data file not whole, a second writer)
// is refused with a message and touches nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/framework/dialog_base.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "card/card_config.h"
#include "demo_acquisition.h"
#include "kqtool_drive.h"
#include "other_program_lock.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "quotes/acquisition/dialogs/acquisition_dialogs.h"
#include "quotes/acquisition/exchange_pages.h"
#include "tools/kqtool/csv.h"
#include "tools/kqtool/transfer.h"
#include "tools/starter/starter_set.h"
#include "win/dos.h"

namespace {

namespace fs = std::filesystem;

// Relative to drive C and without a closing slash, so file names are joined with "/".
const std::string munich = "kq_daten/muenchen";

// Compares and guards transfers on the Munich folder. Transfers made in this process see the
// virtual clock; a program started with run is a process of its own and inherits only the
// environment variables set here.
class KqtoolTransfer : public kqtest::KqtoolDrive {
protected:
    KqtoolTransfer() : KqtoolDrive("kq-transfer") {}
    void SetUp() override {
        KqtoolDrive::SetUp();
        // The virtual clock has to be in place before setTheEvening sets its time.
        platform::clock::useVirtual(1000);
        setTheEvening();
        // Chosen through the environment, so that transfers in this process and programs started
        // with run get the same demo broadcast. The last argument overwrites a value already set.
        setenv("KQ_CARD_PORT", "emulated", 1);
        setenv("KQ_CARD_SOURCE", "demo", 1);
    }
    // The evening after the starter history ends, on the virtual clock.
    static void setTheEvening() {
        // tm_year counts from 1900 and tm_mon from 0, so 96, 11 and 24 mean 24 December 1996, the
        // day after preparedOn. Minutes and seconds stay 0.
        std::tm day{};
        day.tm_year = 96;
        day.tm_mon = 11;
        day.tm_mday = 24;
        day.tm_hour = 18;
        platform::clock::setLocalTime(day);
    }
    void TearDown() override {
        // Done here and not at the end of a test, so that it also happens when a fatal assertion
        // ends the test early.
        platform::ports::install(nullptr);
        KqtoolDrive::TearDown();
    }

    // Every file below the Munich folder with its bytes.
    std::map<std::string, std::string> munichFiles() {
        // Keyed by the path relative to drive C. Comparing two such maps shows a file added,
        // removed or changed alike; folders themselves are not recorded.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(driveC() / munich))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), driveC()).string()] = bytes(fs::relative(entry.path(), driveC()));
        return files;
    }

    // kqtool transfer in this process (on the virtual clock); its exit value and standard output.
    kqtool::TransferResult transfer(kqtool::TransferOptions options, std::string* output = nullptr) {
        std::FILE* out = std::tmpfile();
        const kqtool::TransferResult result = kqtool::transfer(options, out);
        std::rewind(out);
        std::string text;
        // c is an int, so that a byte of 0xFF in the output is not taken for EOF.
        for (int c; (c = std::fgetc(out)) != EOF;) text += char(c);
        std::fclose(out);
        if (output) *output = text;
        return result;
    }

    // The acquisition dialog on the same drive, answered Start, OK and Yes.
    void acquireWithTheDialog() {
        // The dialog works on global state of the program, which is set up by hand here: the
        // registered dialogs, the port, the page table and the last-day tables.
        programInstance = 1;
        registerDialogs(programInstance, acquisitionDialogs());
        portBase = 0x300;
        waitCount = 0;
        startPageTableInto(exchangePageTable);
        // Drops tables left in memory before the Munich one is read, so that the dialog starts
        // from the file on the present drive.
        freeLastDayTables();
        ASSERT_EQ(readLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", *lastDayTableFor("mn")), ReadResult::ok);
        demoacquisition::installDemoCard();
        ASSERT_EQ(demoacquisition::runAcquisition(), 1);
        demoacquisition::removeCard();
        // No last-day table of this drive may stay in memory for a later test.
        freeLastDayTables();
    }
};

TEST_F(KqtoolTransfer, SaveStoresWhatTheDialogStores) {
    const std::map<std::string, std::string> before = munichFiles();
    kqtool::TransferOptions options;
    options.save = true;
    std::string output;
    ASSERT_EQ(transfer(options, &output), kqtool::TransferResult::done) << output;
    EXPECT_NE(output.find("reception 1: page 432, 3 subpages\n"), std::string::npos) << output;
    EXPECT_NE(output.find("date: 1996-12-24\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\nsaved\n"), std::string::npos) << output;
    const std::map<std::string, std::string> byTool = munichFiles();
    // Guards the comparison below: if neither way stored anything, the two folders would match as
    // well.
    EXPECT_NE(byTool, before);

    // The dialog must start from the same state as the tool did, not from the drive the tool has
    // already written to.
    for (const auto& entry : fs::directory_iterator(driveC())) fs::remove_all(entry.path());
    std::string failed;
    ASSERT_TRUE(starter::writeStarterSet('C', preparedOn, &failed)) << failed;
    // The virtual clock may have moved during the transfer, so it is set back and both ways begin
    // at the same time.
    setTheEvening();
    acquireWithTheDialog();
    const std::map<std::string, std::string> byDialog = munichFiles();
    // Equal counts, together with each dialog file being found among the tool's, mean that both
    // sets of names are the same.
    ASSERT_EQ(byTool.size(), byDialog.size());
    for (const auto& [name, content] : byDialog) {
        ASSERT_TRUE(byTool.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not its
        // binary content.
        EXPECT_TRUE(byTool.at(name) == content) << name << " differs";
    }
}

TEST_F(KqtoolTransfer, WithoutSaveNothingIsWrittenAndTheJsonSummaryParses) {
    const std::map<std::string, std::string> before = munichFiles();
    kqtool::TransferOptions options;
    options.json = true;
    // Page 436 is locked and must not turn up in the output, while `twice` asks for the second
    // reception checked at the end.
    options.locks = {436};
    options.twice = true;
    std::string output;
    ASSERT_EQ(transfer(options, &output), kqtool::TransferResult::done) << output;
    EXPECT_EQ(munichFiles(), before);
    // The summary starts at the last line that opens with a brace; the + 1 steps over the line
    // feed. Without such a line npos + 1 is 0, and the whole output goes to the parser.
    const std::string json = output.substr(output.rfind("\n{") + 1);
    put("summary.json", json);
    // Python's own JSON parser is the judge, so the test needs python3 on the path. The command
    // returns 0 only if the text parses and every assert holds.
    const std::string check =
        "python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); "
        "assert s[\"date\"]==\"1996-12-24\" and s[\"saved\"] is False and s[\"prices\"]>0 "
        "and s[\"pages_not_received\"]==[] and s[\"outcome\"]==\"not saved\"' '" +
        (driveC() / "summary.json").string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << json;
    EXPECT_EQ(output.find("page 436"), std::string::npos) << "a locked page is left out";
    EXPECT_NE(output.find("reception 2: page 433, 1 subpage\n"), std::string::npos) << "zweifach: " << output;
}

TEST_F(KqtoolTransfer, BadInputIsRefusedAndTouchesNothing) {
    // An empty `prepare` leaves the starter drive as it is; calling an empty std::function would
    // throw, so the loop tests it first.
    struct Case {
        const char* what;
        std::function<void(const fs::path& drive)> prepare;
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const std::string data = munich + "/mn_daten.qxs", backup = munich + "/mn_daten.baq";
    // A broadcast of one page, none of the exchange's.
    fs::create_directories(root / "tti");
    // Lies beside drive C and not on it, so clearing the drive for each case leaves it alone. The
    // temporary stream closes at the end of the statement, so the file is complete before a case
    // reads it.
    std::ofstream(root / "tti" / "P100.tti") << "PN,10000\r\nSC,0000\r\nPS,8000\r\nOL,1,Hallo\r\n";
    // Exit code 2 is for a wrong command line, 3 for a request that is refused, and 5 for pages
    // that did not arrive in time.
    const std::vector<Case> cases = {
        {"an unknown source", {}, "--source bogus:x --save", 3, "no broadcast from the card source \"bogus:x\""},
        {"no database", [&](const fs::path& c) { fs::remove(c / data); }, "--save", 3,
         "mn_daten.qxs: wo ist die Datei?"},
        {"a data file not whole, no backup",
         [&](const fs::path& c) { fs::resize_file(c / data, fs::file_size(c / data) - 10); }, "--save", 3,
         "Datei unvollständig!"},
        {"a data file not whole, a whole backup",
         [&](const fs::path& c) {
             // Copied before the cut, so the backup is whole. The message asks whether to bring it
             // back, and the comparison after the run shows that this has not been done.
             fs::copy_file(c / data, c / backup);
             fs::resize_file(c / data, fs::file_size(c / data) - 10);
         },
         "--save", 3, "ist unvollständig. Vollständige Sicherung \\kq_daten\\muenchen\\mn_daten.baq zurückholen?"},
        {"no such page to lock", {}, "--lock 431", 3, "431 is no exchange page"},
        {"no exchange page on air",
         {},
         "--source tti:" + (root / "tti").string() + " --timeout 1 --save",
         5,
         "not every page received within 1 s"},
        {"a wrong reception", {}, "--reception dreifach", 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(driveC())) fs::remove_all(entry.path());
        std::string failed;
        ASSERT_TRUE(starter::writeStarterSet('C', preparedOn, &failed)) << failed;
        if (c.prepare) c.prepare(driveC());
        // Taken after `prepare`, so the damage itself belongs to the expected state and only what
        // the transfer does would show.
        const std::map<std::string, std::string> before = munichFiles();
        std::string output;
        EXPECT_EQ(run("transfer " + c.arguments, &output), c.exitCode) << output;
        EXPECT_NE(output.find(csv::utf8(c.message)), std::string::npos) << output;  // the program's texts are CP1252
        EXPECT_EQ(munichFiles(), before);
    }
}

TEST_F(KqtoolTransfer, ASecondWriterIsRefused) {
    kqtest::OtherProgramLock first("\\kq_daten\\muenchen");
    ASSERT_TRUE(first.held());
    const std::map<std::string, std::string> before = munichFiles();
    std::string output;
    // Refused as a separate process, with the lock held by `first`.
    EXPECT_EQ(run("transfer --save", &output), 3) << output;
    EXPECT_NE(output.find("Die Kursdatenbank wird gerade von einem anderen Programm geschrieben."), std::string::npos)
        << output;
    EXPECT_EQ(munichFiles(), before);
    // In this process too, before the card is asked for anything (the dialog's merge finding the
    // lock held is a test of its own).
    kqtool::TransferOptions options;
    options.save = true;
    EXPECT_EQ(transfer(options), kqtool::TransferResult::refused);
    EXPECT_EQ(munichFiles(), before);
    first.release();
    // Taking the lock anew shows that neither refused transfer has left it held.
    EXPECT_TRUE(kqtest::OtherProgramLock("\\kq_daten\\muenchen").held()) << "the lock went with its holder";
}

}  // namespace
