// Start-up: the configuration file, the working drive, the last-day tables, and the way back.
#include <cstring>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/shutdown.h"
#include "app/shell/startup.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "shell_fixture.h"
#include "win/dos.h"

using platform::testing::ScriptedUser;

namespace {

// One configuration file and the state expected after reading it. The row's name also becomes part
// of the test's name.
struct ConfigCase {
    const char* name;
    const char* ini;  // nullptr: no file at all
    uint16_t portBase;
    int16_t waitCount;
    int drive;  // current drive afterwards, 0 = A
    int16_t averageX, averageY;
    // Expected boxes in order; their number also decides how many OK answers are queued.
    std::vector<std::string> messages;
};

const char* const wrongAddress = "Adresse falsch!\nin SetUp richtigstellen!";

// NoFile shows the defaults: address 0x300, wait 1, drive C, averages 200 and 99. A missing key
// takes its default silently, while an empty one differs by key: the address becomes 0 without a
// message, the wait and the averages become 0 with one, and the drive stays as it was with one. In
// FourDigitWait only three digits count, so 1234 gives 123.
const ConfigCase configCases[] = {
    {"NoFile", nullptr, 0x300, 1, 2, 200, 99, {}},
    {"NoCardSection", "[grafik]\r\nx_Tage=50\r\n", 0x300, 1, 2, 50, 99, {}},
    {"LowerCaseAddress", "[kq_card]\r\nAdresse=1f0\r\n", 0x1F0, 1, 2, 200, 99, {}},
    {"UnknownAddress", "[kq_card]\r\nAdresse=1F1\r\n", 0, 1, 2, 200, 99, {wrongAddress}},
    {"EmptyAddressIsSilent", "[kq_card]\r\nAdresse=\r\n", 0, 1, 2, 200, 99, {}},
    {"FourDigitWait", "[kq_card]\r\nWarten=1234\r\n", 0x300, 123, 2, 200, 99, {}},
    {"EmptyWait", "[kq_card]\r\nWarten=\r\n", 0x300, 0, 2, 200, 99, {"nicht gefunden!"}},
    {"EmptyDriveStays", "[kq_card]\r\nLaufwerk=\r\n", 0x300, 1, 2, 200, 99, {"nicht gefunden!"}},
    {"WorkingDriveD", "[kq_card]\r\nLaufwerk=D\r\n", 0x300, 1, 3, 200, 99, {}},
    {"EmptyAverages", "[grafik]\r\nx_Tage=\r\ny_Tage=\r\n", 0x300, 1, 2, 0, 0, {"nicht gefunden!", "nicht gefunden!"}},
    {"EverythingSet",
     "[kq_card]\r\nAdresse=3E0\r\nWarten=7\r\nLaufwerk=C\r\n[grafik]\r\nx_Tage=38\r\ny_Tage=12\r\n",
     0x3E0,
     7,
     2,
     38,
     12,
     {}},
    // The chart keys come from the same file on the start drive, also after the switch to D.
    {"ChartKeysFromTheStartDrive", "[kq_card]\r\nLaufwerk=D\r\n[grafik]\r\nx_Tage=38\r\n", 0x300, 1, 3, 38, 99, {}},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ConfigCase.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ConfigurationTest : public ShellTest, public ::testing::WithParamInterface<ConfigCase> {};

}  // namespace

TEST_P(ConfigurationTest, ReadsKeysWithDefaultsAndMessages) {
    const ConfigCase& c = GetParam();
    if (c.ini) writeIni(c.ini);
    ScriptedUser user;
    // One answer for each expected message, since a box waits until it is answered.
    for (size_t i = 0; i < c.messages.size(); ++i) user.answer(IDOK);
    user.run([] { readConfiguration(); });

    EXPECT_EQ(portBase, c.portBase);
    EXPECT_EQ(waitCount, c.waitCount);
    EXPECT_EQ(dos::getdisk(), c.drive);
    // The start drive stays C even where the working drive has become D; shutdown relies on it to
    // find the way back.
    EXPECT_EQ(startDrive, 2);
    EXPECT_EQ(averageDaysX, c.averageX);
    EXPECT_EQ(averageDaysY, c.averageY);
    EXPECT_EQ(boxTexts(user), c.messages);
    for (const auto& box : user.messageBoxes()) EXPECT_EQ(box.caption, "Meldung");
    // The page table is the same for every row, whatever the configuration says.
    EXPECT_STREQ(exchangePageTable[0], "433");
    EXPECT_STREQ(exchangePageTable[10], "434");
    EXPECT_STREQ(exchangePageTable[11], "");
    EXPECT_STREQ(exchangePageTable[14], "***");
}

// The generator's result must be unique and consist of letters, digits or underscores, as gtest
// requires of test names. The full name then holds a slash, which ShellTest::SetUp replaces before
// using it as a folder name.
INSTANTIATE_TEST_SUITE_P(Ini, ConfigurationTest, ::testing::ValuesIn(configCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ShutdownReturnsToTheStartDrive) {
    writeIni("[kq_card]\r\nLaufwerk=D\r\n");
    ScriptedUser user;
    user.run([] { readConfiguration(); });
    ASSERT_EQ(dos::getdisk(), 3);
    // Paths without a drive letter now resolve on the working drive.
    dos::FILE* probe = dos::fopen("\\probe.txt", "w");
    // ASSERT rather than EXPECT, because fclose must not get a null pointer.
    ASSERT_NE(probe, nullptr);
    dos::fclose(probe);
    EXPECT_TRUE(std::filesystem::exists(driveD / "probe.txt"));

    user.run([] { shutdown(0); });
    EXPECT_EQ(dos::getdisk(), 2);
}

namespace {

// strcpy checks no length, so each text must fit its field together with the closing zero.
ExchangeEntry exchange(const char* name, const char* directory, const char* prefix) {
    ExchangeEntry e;
    std::strcpy(e.displayName, name);
    std::strcpy(e.directory, directory);
    std::strcpy(e.prefix, prefix);
    return e;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here ends
// only the helper; the calling test runs on.
void writeLastDay(const char* path, std::vector<std::pair<int16_t, Price>> prices) {
    LastDayTable table;
    for (auto [number, price] : prices) table.entries.push_back({number, price});
    ASSERT_TRUE(writeLastDayFile(path, table));
}

}  // namespace

TEST_F(ShellTest, LastDayTablesOfTheThreeExchanges) {
    dos::mkdir("\\kq_daten");
    for (const char* d : {"\\kq_daten\\muenchen", "\\kq_daten\\berlin", "\\kq_daten\\frankfur", "\\kq_daten\\wien"})
        dos::mkdir(d);
    ExchangeTable table;
    // Wien stands first and has a last-day file of its own, so a loader that simply took the first
    // three entries would miss Frankfurt and fail the check on "fm".
    table.entries = {exchange("Wien", "wien", "wn"), exchange("München", "muenchen", "mn"),
                     exchange("Berlin", "berlin", "bn"), exchange("Frankfurt", "frankfur", "fm")};
    ASSERT_TRUE(writeExchangeTable(exchangeTablePath, table));
    writeLastDay("\\kq_daten\\muenchen\\mn_lday.qld", {{1, 1250}, {4, 9800}});
    writeLastDay("\\kq_daten\\frankfur\\fm_lday.qld", {{2, 500}});
    writeLastDay("\\kq_daten\\wien\\wn_lday.qld", {{7, 700}});
    // Berlin stays in the exchange table but loses its file, which makes it the single cause of
    // the one expected message.
    dos::unlink("\\kq_daten\\berlin\\bn_lday.qld");

    ScriptedUser user;
    user.answer(IDOK);
    int result = user.run([] { return loadLastDayTables(); });

    // A missing last-day file does not make loading fail: the result is still 1, and Berlin gets
    // an empty table instead of none.
    EXPECT_EQ(result, 1);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "\\kq_daten\\berlin\\bn_lday.qld");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(lastDayTableFor("mn")->priceOf(4), 9800);
    EXPECT_EQ(lastDayTableFor("fm")->entries.size(), 1u);
    EXPECT_TRUE(lastDayTableFor("bn")->entries.empty());
}

TEST_F(ShellTest, WithoutExchangeTableStartUpGoesOnAfterOneMessage) {
    std::filesystem::remove(driveC / "kq_daten" / "bp_daten.qxs");
    ScriptedUser user;
    user.answer(IDOK);
    user.run([] { loadLastDayTables(); });
    ASSERT_EQ(boxTexts(user), std::vector<std::string>{"\\kq_daten\\bp_daten.qxs"});
    EXPECT_EQ(user.messageBoxes()[0].flags, static_cast<UINT>(MB_ICONSTOP));
    // All three tables can still be looked up and are merely empty, so later code finds no prices
    // rather than no table.
    for (const char* prefix : {"mn", "bn", "fm"}) EXPECT_TRUE(lastDayTableFor(prefix)->entries.empty());
}

TEST_F(ShellTest, WithoutAFreeTimerStartUpTellsAndGoesOnWithoutTheClock) {
    // Every timer of the session is taken before the program starts.
    std::vector<UINT> taken;
    // SetTimer returns 0 once no timer is left, which ends the loop; the ids are kept so that they
    // can be given back.
    for (UINT id; (id = SetTimer(0, 0, 60000, nullptr)) != 0;) taken.push_back(id);
    ASSERT_FALSE(taken.empty());
    ScriptedUser user;
    user.answer(IDOK);
    user.run([] { startUp(programInstance, 0, SW_SHOWNORMAL); });
    // Set by hand because startProgram cannot be used here: it expects a start without any message
    // box.
    started = true;
    // Given back before the first ASSERT, which could leave the test early and keep the timers
    // from later tests.
    for (UINT id : taken) KillTimer(0, id);
    ASSERT_EQ(boxTexts(user), std::vector<std::string>{"Zuviele Uhren oder Timer"});
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(IsWindow(mainWindow));
}
