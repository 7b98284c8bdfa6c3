// The acquisition run on the emulated card with the demo broadcast, driven through the dialog
// as a person would: Start, the television reminder, waiting, the question, the end.
#include <ctime>
#include <map>
#include <set>

#include "acquisition_fixture.h"
#include "card/card_config.h"
#include "cardemu/emulated_card.h"
#include "cardemu/teletext.h"
#include "demo/demo_securities.h"
#include "demo/demo_service.h"
#include "demo_acquisition.h"
#include "platform/ports.h"
#include "quotes/database/new_names_file.h"

using demoacquisition::virtualLocalTime;

namespace {

// Stands in for the card as the port backend: a read gives 0xFF whatever the port, so a poll sees
// all bits set and the first transfer fails.
class SilentCard : public platform::ports::Backend {
public:
    BYTE read(WORD) override { return 0xFF; }
};

// The demo broadcast with one price of page 432 changed: its first two digits read "88"
// before the second reception and "3" and a blank during it.
class ChangingSource : public cardemu::PacketSource {
public:
    ChangingSource(std::set<std::string> known, std::function<bool()> secondPhase)
        : inner(std::make_unique<demo::DemoService>(virtualLocalTime)),
          known(std::move(known)),
          secondPhase(std::move(secondPhase)) {}

    // Works as a filter: it takes the next packet from the demo service and passes it on
    // unchanged, except for the one price row it has picked. It returns false only when the inner
    // source does, and it remembers the current page from one call to the next.
    bool nextPacket(cardemu::Packet& packet, uint64_t micros) override {
        if (!inner->nextPacket(packet, micros)) return false;
        cardemu::DecodedPacket d = cardemu::decodePacket(packet);
        // An undecodable packet goes through as it came and leaves inPage as it was.
        if (!d.valid) return true;
        if (d.row == 0) {
            // The page is taken from the latest header of any magazine, since rows are told apart
            // here only by what came before them. The three digits 4, 3 and 2 are compared one by
            // one.
            inPage = d.magazine == 4 && d.pageTens == 3 && d.pageUnits == 2;
            return true;
        }
        if (!inPage || d.row < 7 || d.row > 23) return true;
        // The length is given because the 40 characters are taken as a fixed row, not as a
        // terminated string. It also keeps text[9] within range.
        std::string text(reinterpret_cast<const char*>(d.data), 40);
        const size_t gt = text.find('>');
        // A price row is recognised by a capital letter in column 9, where the name starts, and a
        // '>' somewhere in the row. Headings and blank rows fail one of the two.
        if (text[9] < 'A' || text[9] > 'Z' || gt == std::string::npos) return true;
        const std::string rowName = text.substr(9, 12);
        if (name.empty()) {
            // The price is the first thing after the '>' that is not blank. If '>' is in the last
            // column, the search starts at the end of the text and yields npos, which the next
            // check turns away.
            size_t p = text.find_first_not_of(' ', gt + 1);
            std::string trimmed = rowName.substr(0, rowName.find_last_not_of(' ') + 1);
            // Two digits are needed because two characters get overwritten, and p + 1 is checked
            // before it is used as an index. The name must be among the starter securities, since
            // the test later looks up its number.
            if (p == std::string::npos || p + 1 >= text.size() || !isdigit((unsigned char)text[p]) ||
                !isdigit((unsigned char)text[p + 1]) || !known.count(trimmed))
                return true;
            // The first row that fits is kept for the rest of the run, so both receptions change
            // the same price. The name keeps its blanks up to 12 characters, for comparison with
            // later rows; the column is kept too and not searched for again.
            name = rowName;
            digit = p;
        }
        if (rowName != name) return true;
        const bool second = secondPhase();
        // With "199,96" in the row, the first reception carries "889,96" and the second "3 9,96".
        // The phase is asked for at each sending of the row, so the change takes effect as soon as
        // the second reception has begun.
        text[digit] = second ? '3' : '8';
        text[digit + 1] = second ? ' ' : '8';
        // The decoded text was edited, so the packet has to be encoded anew from it, with the same
        // magazine and row.
        packet = cardemu::makeRowPacket(d.magazine, d.row, reinterpret_cast<const uint8_t*>(text.data()));
        return true;
    }

    std::unique_ptr<cardemu::PacketSource> inner;
    // Names without trailing blanks, which is why a row's name is trimmed before the lookup.
    std::set<std::string> known;
    std::function<bool()> secondPhase;
    bool inPage = false;
    // Empty until a row has been picked. The test reads it afterwards to see that a price was
    // really changed, and which one.
    std::string name;
    size_t digit = 0;
};

constexpr PackedDate yesterday = 19960514;

// Prepares a database that ends on 14 May 1996, one day before the demo broadcast, and keeps what
// the tests need to work out their expectations from the demo tables instead of fixed counts.
class RunTest : public AcquisitionTest {
protected:
    void SetUp() override {
        AcquisitionTest::SetUp();
        portBase = 0x300;
        waitCount = 0;
        // The starter securities, numbered in the order of the broadcast.
        std::vector<TestSecurity> securities;
        std::vector<LastDayEntry> lastDay;
        int16_t number = 0;
        for (const demo::DemoSecurity& s : demo::demoSecurities()) {
            // Counted before the skip, so securities outside the starter data leave gaps: if the
            // second one is not in it, the first and third get the numbers 1 and 3.
            ++number;
            if (!s.inStarterData) continue;
            const Price price = demo::demoPrice(s, 1996, 5, 14);
            // The list holds a single price because the file is written with a single date,
            // yesterday.
            securities.push_back({s.name, std::string(s.marketCode, 4), number, price, price, {price}});
            lastDay.push_back({number, price});
            // The key is the padded name followed by the four characters of the market code;
            // lookups in the tests must build it the same way.
            numbers[padName(s.name) + std::string(s.marketCode, 4)] = number;
            starterNames.insert(s.name);
        }
        writeData({yesterday}, securities);
        setLastDay(lastDay);
        // Taken once the data is written, so that a test can show that the file was left untouched
        // or that the backup equals the old file.
        before = get(dataFile);
        for (const demo::DemoPage& p : demo::DemoService::buildPages(1996, 5, 15))
            subpages[p.number] = int(p.subpages.size());
    }
    void TearDown() override {
        // The installed backend outlives the test body; without this the next test could still be
        // talking to this test's card.
        platform::ports::install(nullptr);
        AcquisitionTest::TearDown();
    }

    void useDemoCard() { demoacquisition::installDemoCard(); }

    // The question the demo broadcast should bring with the pages in `skipped` locked.
    static std::string expectedQuestion(const std::set<int>& skipped) {
        // A newcomer is received but not in the starter data; a missing one is in the starter data
        // but not received. Locking a page therefore raises the second count by its starter
        // securities and lowers the first by its new ones.
        int newcomers = 0, missing = 0;
        for (const demo::DemoSecurity& s : demo::demoSecurities()) {
            const bool received = s.inBroadcast && !skipped.count(s.page);
            if (received && !s.inStarterData) ++newcomers;
            if (!received && s.inStarterData) ++missing;
        }
        return "Anzahl:\nNewcommer = " + std::to_string(newcomers) + "\nFehlbestand = " + std::to_string(missing) +
               "\n\nKurse Speichern ? | Meldung";
    }

    // The requests of each page in the order they were made: a page's list can only move to
    // a lower one as the slots before it complete, so the lists are read from 522 down.
    static std::map<int, std::vector<int>> requestsByPage(const std::vector<std::vector<std::string>>& lists) {
        // Each list shows its newest line first, so it is walked backwards to get the order of
        // time. A request has nine characters: 'f', one that is not looked at, three for the page
        // and four for the subpage, so a line ending in "4320003" means page 432, subpage 3.
        std::map<int, std::vector<int>> out;
        for (int l = 2; l >= 0; --l)
            for (auto it = lists[l].rbegin(); it != lists[l].rend(); ++it)
                if (it->size() == 9 && (*it)[0] == 'f')
                    out[std::stoi(it->substr(2, 3))].push_back(std::stoi(it->substr(5, 4)));
        return out;
    }

    std::map<std::string, int16_t> numbers;
    std::set<std::string> starterNames;
    // Number of subpages by page number, as the demo broadcast of 15 May builds them.
    std::map<int, int> subpages;
    std::string before;
};

// Box texts are compared as the text, then " | ", then the caption; blanks and line breaks count.
const std::string reminder = "Fernseher auf\n BAYERNTEXT \neinstellen! | Meldung";
const std::string cancelled = "Abbruch\nder Übertragung | Meldung";
const std::string saved = "Kurse erfolgreich\ngespeichert | Meldung";

TEST_F(RunTest, ReadsEverySubpageOnceMergesAndSavesThenCloses) {
    useDemoCard();
    AcquisitionDialog dialog;
    ScriptedUser user;
    std::vector<std::vector<std::string>> requests;
    std::vector<std::string> reads, receptions;
    bool stagesEnabled = false, hourglass = false;
    COLORREF barStart = 0, barEnd = 0;
    int width = 0, height = 0;
    // The lists have to be read while the dialog is still open, and runModal returns only after it
    // has closed. The merge's first row comes after the reception, so by then the lists hold the
    // whole run.
    dialog.merge.rowCopied = [&](int row) {
        if (row == 0) {
            for (int l = 0; l < 3; ++l) requests.push_back(user.lines(520 + l));
            reads = user.lines(528);
            receptions = user.lines(530);
            stagesEnabled = user.enabled(580) && user.enabled(582) && user.enabled(584);
            // 32514 is the number of the system's wait cursor, IDC_WAIT.
            hourglass = platform::currentCursorId() == 32514;
            RECT r;
            GetClientRect(user.item(600), &r);
            width = r.right;
            height = r.bottom;
            // The middle of the bar is sampled twice: at the first row it must not be green yet,
            // at the last row of the starter securities it must be.
            barStart = user.pixel(600, width / 2, height / 2);
        }
        if (row == int(numbers.size()) - 1) barEnd = user.pixel(600, width / 2, height / 2);
    };
    // The steps are consumed in this order: the click on Start, OK for the reminder, Yes for the
    // question, OK for the message that the prices were saved. No step closes the dialog, so it
    // has to end by itself.
    user.then([&] {
            EXPECT_TRUE(user.checked(AcquisitionDialog::singleButton));
            EXPECT_FALSE(user.enabled(580));
            user.click(AcquisitionDialog::startButton);
        })
        .answer(IDOK)
        .answer(IDYES)
        .answer(IDOK);
    const int result = user.run([&] { return runModal(0, &dialog); });

    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{reminder, expectedQuestion({}), saved}));
    EXPECT_EQ(receptions, (std::vector<std::string>{"1"}));
    EXPECT_TRUE(stagesEnabled);
    EXPECT_TRUE(hourglass);
    EXPECT_NE(barStart, RGB(0, 255, 0));
    EXPECT_EQ(barEnd, RGB(0, 255, 0));

    // Every subpage of every page once: first whatever is on the air, then the following
    // numbers in turn, wrapping from the last to 1.
    auto byPage = requestsByPage(requests);
    int totalSubpages = 0;
    for (int page = 432; page <= 442; ++page) {
        const int m = subpages.at(page);
        totalSubpages += m;
        const std::vector<int>& asked = byPage[page];
        // Must hold before asked[0] is read, since an empty list has no first element.
        ASSERT_EQ(int(asked.size()), m) << page;
        EXPECT_EQ(asked[0], 0) << page;
        // The first request is left out because it names no subpage. If the other m - 1 requests
        // are all different, none was made twice.
        std::set<int> seen(asked.begin() + 1, asked.end());
        EXPECT_EQ(int(seen.size()), m - 1) << page;
        // With m = 3 and subpage 2 on the air first, the requests are 0, 3, 1: after 3 comes 3 % 3
        // + 1 = 1. The check starts at the third request, because the second depends on what
        // happened to be on the air.
        for (size_t k = 2; k < asked.size(); ++k) EXPECT_EQ(asked[k], asked[k - 1] % m + 1) << page;
    }
    // There are 11 pages, so a larger sum proves that at least one has several subpages; otherwise
    // the check of the order above would have had nothing to compare.
    EXPECT_GT(totalSubpages, 11);
    int readCommands = 0;
    // Lines beginning with "rs" are counted as read commands; there must be one for each subpage,
    // without repeats.
    for (const std::string& line : reads) readCommands += line.rfind("rs", 0) == 0;
    EXPECT_EQ(readCommands, totalSubpages);

    // The day's prices are the broadcast's, for every security known and quoted.
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    EXPECT_EQ(file.tables.dates, (std::vector<PackedDate>{yesterday, 19960515}));
    // The backup must hold the file as it was before the new day was added.
    EXPECT_EQ(get(backupFile), before);
    for (const demo::DemoSecurity& s : demo::demoSecurities()) {
        // Newcomers have no entry in numbers, so at() would throw for them.
        if (!s.inStarterData) continue;
        const int row = file.tables.rowOf(numbers.at(padName(s.name) + std::string(s.marketCode, 4)));
        ASSERT_GE(row, 0);
        // The last price in a row belongs to the newest date. A starter security that was not
        // broadcast gets 0 for the day rather than yesterday's price.
        EXPECT_EQ(file.rows[row].back(), s.inBroadcast ? demo::demoPrice(s, 1996, 5, 15) : 0) << s.name;
    }
}

struct LockCase {
    const char* name;
    std::set<int> locked;
};

class RunLockTest : public RunTest, public ::testing::WithParamInterface<LockCase> {};

// GoogleTest finds this overload through the namespace of the type and shows the name in its
// output instead of the raw bytes.
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

TEST_P(RunLockTest, LockedPagesAreNeverRequestedAndTheirSecuritiesGoMissing) {
    useDemoCard();
    // A page is locked by emptying its slot's text. The slot is searched for by page number, so
    // the test does not depend on the order of the table.
    for (int page : GetParam().locked)
        for (int slot = 0; slot < 11; ++slot)
            if (std::to_string(page) == exchangePageTable[slot]) exchangePageTable[slot][0] = '\0';
    AcquisitionDialog dialog;
    ScriptedUser user;
    user.then([&] { user.click(AcquisitionDialog::startButton); });
    // The question comes right after the reception: the lists then hold the whole run.
    std::vector<std::string> boxes, requests;
    // This hook answers the boxes in place of scripted answers, because the lists must be read at
    // the moment the question appears. Other boxes get OK; the question gets No, so nothing is
    // saved.
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
        boxes.push_back(info.text + " | " + info.caption);
        // The flags may also carry an icon, so only the part that tells the buttons is compared.
        if ((info.flags & MB_TYPEMASK) != MB_YESNO) return IDOK;
        for (int id : {520, 521, 522})
            for (const std::string& line : user.lines(id)) requests.push_back(line);
        return IDNO;
    });
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{reminder, expectedQuestion(GetParam().locked)}));
    // Without enough requests, the search for locked pages below would pass on an empty list.
    EXPECT_GT(requests.size(), 8u);
    for (const std::string& line : requests)
        for (int page : GetParam().locked) EXPECT_EQ(line.find(std::to_string(page)), std::string::npos) << line;
    // After No, the data file is unchanged and there is no backup, yet the record of new names has
    // been written: it does not depend on the answer.
    EXPECT_EQ(get(dataFile), before);
    EXPECT_FALSE(there(backupFile));
    EXPECT_TRUE(there("kq_daten/muenchen/protokol/mn_new.qxs"));
}

INSTANTIATE_TEST_SUITE_P(Locks, RunLockTest,
                         ::testing::Values(LockCase{"OnePage", {437}}, LockCase{"AWholeGroup", {435, 437, 439}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, AbbruchWhileWaitingStopsTheRunAndLeavesTheDatabaseAlone) {
    useDemoCard();
    AcquisitionDialog dialog;
    ScriptedUser user;
    // The same button serves twice: while a run is going on IDCANCEL stops it and leaves the
    // dialog open, and when idle it closes the dialog. Hence two clicks, with the cancellation
    // message between them.
    user.then([&] { user.click(AcquisitionDialog::startButton); })
        .answer(IDOK)
        .then([&] {
            // The run waits for its first pages.
            ASSERT_FALSE(user.lines(526).empty());
            EXPECT_EQ(user.lines(526).front().substr(0, 1), "a");
            EXPECT_FALSE(user.enabled(AcquisitionDialog::startButton));
            EXPECT_FALSE(user.enabled(AcquisitionDialog::doubleButton));
            user.click(IDCANCEL);
        })
        .answer(IDOK)
        .then([&] {
            // Idle again: everything back as before the start.
            EXPECT_TRUE(user.enabled(AcquisitionDialog::startButton));
            EXPECT_TRUE(user.enabled(AcquisitionDialog::doubleButton));
            for (int id : {520, 521, 522, 526, 528, 530}) EXPECT_TRUE(user.lines(id).empty()) << id;
            user.click(IDCANCEL);
        });
    // The result is 1 here just as after a saved run, so only the boxes and the files tell the two
    // apart.
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{reminder, cancelled}));
    EXPECT_EQ(get(dataFile), before);
    for (const char* p : {"mn_new.qxs", "mn_miss.qxs", "mn_gew.qxs", "mn_verl.qxs"})
        EXPECT_FALSE(there(std::string("kq_daten/muenchen/protokol/") + p)) << p;
}

TEST_F(RunTest, AbbruchWithoutARunClosesAndHelpOpensItsTopic) {
    useDemoCard();
    AcquisitionDialog dialog;
    ScriptedUser user;
    user.then([&] {
            // The merge's progress bar is named for what it shows, not by its template text "Text".
            EXPECT_EQ(user.accessibleName(progressArea), "Fortschritt");
            user.click(IDHELP);
        })
        .then([&] { user.click(IDCANCEL); });
    // Help leaves the dialog open, which is why the script needs a further step to close it.
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].file, "KQ_HELP.HLP");
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 290u);
    EXPECT_EQ(get(dataFile), before);
}

TEST_F(RunTest, AChipThatDoesNotAnswerEndsTheRunAndTheDialogStays) {
    platform::ports::install(std::make_shared<SilentCard>());
    AcquisitionDialog dialog;
    ScriptedUser user;
    // Three boxes are acknowledged: the reminder, the send error and the cancellation. The dialog
    // is then idle, with Start enabled again, and has to be closed by hand.
    user.then([&] { user.click(AcquisitionDialog::startButton); }).answer(IDOK).answer(IDOK).answer(IDOK).then([&] {
        EXPECT_TRUE(user.enabled(AcquisitionDialog::startButton));
        user.click(IDCANCEL);
    });
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(boxTexts(user),
              (std::vector<std::string>{reminder, "Sendefehler\nin Sendeblock | Meldung trans_bav!", cancelled}));
    // Box 1 is the send error. The flags are compared whole, so it has the stop icon and, as MB_OK
    // is 0, just an OK button.
    EXPECT_EQ(user.messageBoxes()[1].flags, UINT(MB_ICONSTOP));
}

TEST_F(RunTest, DoubleTransmissionTakesTheSecondWhereItHasACharacter) {
    AcquisitionDialog dialog;
    // Tells from the dialog itself which reception is running: list 530 has its newest entry on
    // top, and that reads "2" once the second has begun. The source may ask before the window or
    // its first entry exists, and both cases count as the first reception.
    auto phase2 = [&] {
        if (!dialog.hwnd || SendDlgItemMessage(dialog.hwnd, 530, LB_GETCOUNT, 0, 0) < 1) return false;
        char label[8] = "";
        SendDlgItemMessage(dialog.hwnd, 530, LB_GETTEXT, 0, LPARAM(label));
        return std::string(label) == "2";
    };
    auto source = std::make_unique<ChangingSource>(starterNames, phase2);
    // Ownership of the source passes to the card, so a plain pointer is kept to read the picked
    // name after the run.
    ChangingSource* changing = source.get();
    demoacquisition::installCard(std::move(source));
    ScriptedUser user;
    std::vector<std::string> receptions;
    dialog.merge.rowCopied = [&](int row) {
        if (row == 0) receptions = user.lines(530);
    };
    user.then([&] {
            // The double reception has to be chosen before Start, which disables the choice for
            // the length of the run.
            user.click(AcquisitionDialog::doubleButton);
            user.click(AcquisitionDialog::startButton);
        })
        .answer(IDOK)
        .answer(IDYES)
        .answer(IDOK);
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    ASSERT_FALSE(changing->name.empty()) << "page 432 has no price line to change";
    EXPECT_EQ(receptions, (std::vector<std::string>{"2", "1"}));

    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    // ALPENSTAHL's "199,96" of that day came as "889,96" and then as "3 9,96": "389,96" merged.
    ASSERT_EQ(changing->name, "ALPENSTAHL  ");
    const int16_t number = numbers.at(padName("ALPENSTAHL") + "MNVI");
    // The second reception wins wherever it has a character: '3' replaces the first '8', the blank
    // lets the second '8' stand, and "9,96" is the same in both. Prices are stored in hundredths,
    // so 389,96 is 38996.
    EXPECT_EQ(file.rows[file.tables.rowOf(number)].back(), 38996);
}

// Page 432 alone, with more subpages than a reception's table holds; each cycle sends the
// next subpage with its counter "n/m" at row 1, columns 35 to 39.
class ManySubpages : public cardemu::PacketSource {
public:
    explicit ManySubpages(int total) : total(total) {}
    bool nextPacket(cardemu::Packet& packet, uint64_t) override {
        // Once the four packets of a cycle are sent, the next cycle is built. The source never
        // runs dry, since after the last subpage it starts again with 1.
        if (position >= cycle.size()) {
            cycle.clear();
            position = 0;
            // next counts from 0 and n from 1: with a total of 55, next = 54 sends subpage 55 and
            // then returns to 0. The total must not be 0, because it is a divisor.
            const int n = next + 1;
            next = (next + 1) % total;
            // A header row has room for only 32 characters of text, as its first eight columns
            // carry control data.
            const std::string header = cardemu::teletextRow("432  BAYERNTEXT  15.05. 18:00:00").substr(0, 32);
            // The page is given as magazine 4 and the hexadecimal byte 0x32, whose two digits are
            // the tens and units of 432.
            cycle.push_back(cardemu::makeHeaderPacket(4, 0x32, cardemu::subcodeOfSubpage(n), {},
                                                      reinterpret_cast<const uint8_t*>(header.data())));
            char counter[48];
            // 35 columns of text and five of counter fill the row's 40 exactly. The numbers are
            // padded with a blank, so a single subpage reads " 1/ 1".
            std::snprintf(counter, sizeof counter, "%-35s%2d/%2d", " Amtlicher Handel", n, total);
            const std::string row1 = cardemu::teletextRow(counter);
            const std::string row4 = cardemu::teletextRow(std::string(27, ' ') + "15.05.");
            cycle.push_back(cardemu::makeRowPacket(4, 1, reinterpret_cast<const uint8_t*>(row1.data())));
            cycle.push_back(cardemu::makeRowPacket(4, 4, reinterpret_cast<const uint8_t*>(row4.data())));
            const std::string filler = cardemu::teletextRow("1FF").substr(0, 32);
            // A header for another page ends the cycle, so that two subpages of 432 never follow
            // each other directly.
            cycle.push_back(cardemu::makeHeaderPacket(1, 0xFF, 0, {}, reinterpret_cast<const uint8_t*>(filler.data())));
        }
        packet = cycle[position++];
        return true;
    }
    int total, next = 0;
    std::vector<cardemu::Packet> cycle;
    size_t position = 0;
};

struct SubpageCase {
    const char* name;
    int subpages;
    int kept;
};

class RunSubpageTest : public RunTest, public ::testing::WithParamInterface<SubpageCase> {};

void PrintTo(const SubpageCase& c, std::ostream* out) { *out << c.name; }

// Beyond 50 the subpages are read (so the page completes) but not kept; a page announcing
// "1/1" is complete after its one read instead of being asked for again and again.
TEST_P(RunSubpageTest, EverySubpageIsReadOnceAndAtMostTheTablesAreKept) {
    const SubpageCase& c = GetParam();
    demoacquisition::installCard(std::make_unique<ManySubpages>(c.subpages));
    for (int slot = 0; slot < 11; ++slot) exchangePageTable[slot][0] = '\0';
    // Only page 432 is left to receive; the size of 5 has room for its three digits and the
    // terminator.
    std::snprintf(exchangePageTable[3], 5, "432");
    AcquisitionDialog dialog;
    ScriptedUser user;
    user.then([&] { user.click(AcquisitionDialog::startButton); });
    std::vector<std::string> boxes;
    int reads = 0;
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
        boxes.push_back(info.text + " | " + info.caption);
        if ((info.flags & MB_TYPEMASK) != MB_YESNO) return IDOK;
        for (const std::string& line : user.lines(528)) reads += line.rfind("rs", 0) == 0;
        return IDNO;
    });
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(reads, c.subpages);
    // With 55 subpages and 50 kept, 5 are dropped. The index of the last record still counts them
    // and ends at 54.
    EXPECT_EQ(dialog.run.droppedRecords, c.subpages - c.kept);
    EXPECT_EQ(dialog.run.lastRecordIndex, c.subpages - 1);
    // The subpages that found no room are told before the question.
    const bool told = c.subpages > c.kept;
    // The notice about dropped subpages adds a third box between the reminder and the question.
    // The count is asserted first because boxes[1] is read next.
    ASSERT_EQ(boxes.size(), told ? 3u : 2u);
    if (told)
        EXPECT_EQ(boxes[1],
                  "Nicht übernommen:\nUnterseiten = " + std::to_string(c.subpages - c.kept) + "\nKurse = 0 | Meldung");
    // The source sends no price rows, so there are no newcomers and every starter security is
    // missing, however many subpages were read.
    EXPECT_EQ(boxes.back(), "Anzahl:\nNewcommer = 0\nFehlbestand = " + std::to_string(numbers.size()) +
                                "\n\nKurse Speichern ? | Meldung");
}

TEST_F(RunTest, WithoutAnyPageReceivedNothingIsOfferedForSaving) {
    useDemoCard();
    for (int slot = 0; slot < 11; ++slot) exchangePageTable[slot][0] = '\0';
    AcquisitionDialog dialog;
    ScriptedUser user;
    user.then([&] { user.click(AcquisitionDialog::startButton); });
    // The first OK is for the reminder, the second for the message that no page was received. The
    // dialog then ends by itself, without the question about saving.
    user.answer(IDOK);
    user.answer(IDOK);
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{reminder, "keine Börsenseite\nempfangen! | Meldung"}));
    EXPECT_EQ(get(dataFile), before);
    EXPECT_FALSE(there("kq_daten/muenchen/mn_lday.qld"));
    EXPECT_FALSE(there("kq_daten/muenchen/protokol/mn_new.qxs"));
}

// 50 and 51 lie on either side of the limit, and 55 drops several. The names become part of the
// test names, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Counts, RunSubpageTest,
                         ::testing::Values(SubpageCase{"MoreThanTheTables", 55, 50},
                                           SubpageCase{"AsManyAsTheTables", 50, 50},
                                           SubpageCase{"OnePastTheTables", 51, 50}, SubpageCase{"OneOfOne", 1, 1},
                                           SubpageCase{"Five", 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
