// Requesting pages from the emulated card: what is sent, shown and stored, the field checks,
// the check-box rules and Cancel.
#include <QAbstractEventDispatcher>
#include <QImage>
#include <QListWidget>
#include <QObject>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "pages/page_buffers.h"
#include "pages/page_file.h"
#include "paint_count.h"

namespace {

using Lines = std::vector<std::string>;
using platform::testing::shownPicture;
using platform::testing::wholePicture;

// Types a page number (and a subpage), leaves the field and starts the request.
void request(Script& script, ScriptedUser& user, const std::string& page, const std::string& subpage = "") {
    // The steps run later, inside script.run(), when this function has returned. The strings are
    // therefore captured by value, and only the user, who outlives the script, by reference.
    script.then([&user, page] { user.type(PageDialog::pageField, page); }).then([&user, subpage] {
        // A field is checked when it is left, and Start depends on that check. Without a subpage
        // the Tab leaves the page field; with one, going on to the subpage field does.
        if (subpage.empty()) user.tab();
        else user.type(PageDialog::subpageField, subpage);
    });
    // The subpage field has to be left as well before Start is clicked, so that its own check has
    // run.
    if (!subpage.empty()) script.then([&user] { user.tab(); });
    script.then([&user] { user.click(PageDialog::startButton); });
}

// The text must hold at least the 8 header bytes. The callers make sure of that by asserting the
// file size of 4808 first.
PageFileHeader headerOf(const std::string& fileBytes) {
    return decodePageHeader(reinterpret_cast<const uint8_t*>(fileBytes.data()));
}

// A page asked for without a subpage, and what it is stored as. The request ends in the page
// number and four zeros for the subpage, while name and header carry the subpage that was
// received.
struct StoredCase {
    const char* page;
    const char* name;     // the page file it is stored as
    int16_t subpage;      // in the file's header
    const char* request;  // the request command sent to the card
};

class StoredPageTest : public PageDialogTest, public ::testing::WithParamInterface<StoredCase> {};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << "page " << c.page; }

// No subpage is typed, so the number in the name can only come from the page itself: asking for
// 400 sends 4000000 and stores 4000012, with 12 in the header.
TEST_P(StoredPageTest, IsNamedAfterTheSubpageCounterItShows) {
    const StoredCase& c = GetParam();
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    Lines status, stored;
    std::string choice;
    script.then([&] { user.click(PageDialog::storeBox); });
    request(script, user, c.page);
    // Lists and fields are copied before the Cancel, because the controls are gone once the dialog
    // has closed.
    script.then([&] {
        status = user.lines(PageDialog::statusList);
        stored = user.lines(PageDialog::storedList);
        choice = user.text(PageDialog::choiceField);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    // The message after << is evaluated only when the check fails, that is when there is a box, so
    // taking element 0 of an empty list cannot happen.
    EXPECT_TRUE(user.messageBoxes().empty()) << boxTexts(user)[0];
    // New lines are put at the top of the status list, so it reads backwards in time and the first
    // command stands last.
    EXPECT_EQ(status, (Lines{"", "rs0", "a0", c.request}));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(strcasecmp(stored[0].c_str(), (std::string(c.name) + ".pag").c_str()), 0) << stored[0];
    EXPECT_EQ(choice, "*.pag");
    const std::string file = bytes(seite(std::string(c.name) + ".pag"));
    ASSERT_EQ(file.size(), size_t(4808));
    EXPECT_EQ(headerOf(file).pageNumber, std::stoi(c.page));
    EXPECT_EQ(headerOf(file).subpageNumber, c.subpage);
}

// The three counters are zero, one digit and two digits, which covers the padding to four places.
INSTANTIATE_TEST_SUITE_P(Counters, StoredPageTest,
                         ::testing::Values(StoredCase{"100", "1000000", 0, "f01000000"},
                                           StoredCase{"300", "3000003", 3, "f03000000"},
                                           StoredCase{"400", "4000012", 12, "f04000000"}),
                         [](const auto& info) { return std::string("page") + info.param.page; });

TEST_F(PageDialogTest, PageIsShownStoredAndWrittenAsText) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    COLORREF redCell = 0, blackCell = 0;
    bool startEnabled = true;
    int focus = 0;
    std::string described;  // what a screen reader reads of the display
    script.then([&] { user.click(PageDialog::storeBox); }).then([&] { user.click(PageDialog::textBox); });
    request(script, user, "100");
    script.then([&] {
        // Row 1 turns red from its second cell on; the cells of row 2 stay black.
        redCell = user.pixel(PageDialog::display, 300, 16 + 8);
        blackCell = user.pixel(PageDialog::display, 300, 32 + 8);
        startEnabled = user.enabled(PageDialog::startButton);
        focus = user.focusId();
        described = user.accessibleDescription(PageDialog::display);
        EXPECT_EQ(user.accessibleName(PageDialog::display), "Videotextseite");
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(redCell, RGB(255, 0, 0));
    EXPECT_EQ(blackCell, RGB(0, 0, 0));
    EXPECT_FALSE(startEnabled);
    EXPECT_EQ(focus, PageDialog::pageField);

    const std::string pageText = bytes(text("1000000.txt"));
    ASSERT_EQ(pageText.size(), size_t(1032));
    EXPECT_EQ(pageText.substr(3 * 43, 18), " Grüße aus München");
    // The display's description holds the same rows, without their closing blanks.
    std::vector<std::string> rows;
    for (size_t start = 0, end; start <= described.size(); start = end + 1) {
        end = std::min(described.find('\n', start), described.size());
        rows.push_back(described.substr(start, end - start));
    }
    ASSERT_GT(rows.size(), 3u);
    EXPECT_EQ(rows[3].substr(0, 18), " Grüße aus München");
    for (const std::string& row : rows) EXPECT_TRUE(row.empty() || row.back() != ' ') << row;
    const std::string file = bytes(seite("1000000.pag"));
    ASSERT_EQ(file.size(), size_t(4808));
    // The cell of row 3, column 3 holds the converted "}" (ü) in yellow on black.
    PageCell cell = decodePageCell(reinterpret_cast<const uint8_t*>(file.data()) + 8 + 5 * (3 * 40 + 3));
    EXPECT_EQ(cell.character, uint8_t(0xFC));
    EXPECT_EQ(cell.foreground, 3);
    EXPECT_EQ(cell.background, 0);
}

// The request names subpage 2 and the rest follow by number, going round from 5 to 1, until each
// of the five has been fetched once.
TEST_F(PageDialogTest, AllSubpagesFollowTheFirstInTurn) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    Lines status;
    script.then([&] { user.click(PageDialog::storeBox); }).then([&] { user.click(PageDialog::allSubpagesBox); });
    request(script, user, "200", "2");
    script.then([&] {
        status = user.lines(PageDialog::statusList);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    EXPECT_TRUE(user.messageBoxes().empty());
    Lines requests;
    // The list has its newest line on top, so it is walked from the end to get the order of
    // sending. Its empty line does no harm: element 0 of an empty string is the zero character,
    // which is not 'f'.
    for (auto it = status.rbegin(); it != status.rend(); ++it)
        if ((*it)[0] == 'f') requests.push_back(*it);
    EXPECT_EQ(requests, (Lines{"f02000002", "f02000003", "f02000004", "f02000005", "f02000001"}));
    // The files are checked by number and not in the order of fetching. Name, header and visible
    // text must all carry the same subpage.
    for (int n = 1; n <= 5; ++n) {
        const std::string file = bytes(seite("200000" + std::to_string(n) + ".pag"));
        ASSERT_EQ(file.size(), size_t(4808)) << n;
        EXPECT_EQ(headerOf(file).subpageNumber, n);
        // The page stored under a subpage's name is that subpage.
        std::string row1;
        // The character is the last of a cell's 5 bytes, hence the + 4. Columns 1 to 12 hold
        // "UNTERSEITE", a blank and the digit; the first of them is byte 8 + 5 * 41 + 4 = 217.
        for (int c = 1; c <= 12; ++c) row1 += char(file[size_t(8 + 5 * (40 + c) + 4)]);
        EXPECT_EQ(row1, "UNTERSEITE " + std::to_string(n));
    }
}

// Page 555 is not broadcast, so the search goes on until it is cancelled. The first Cancel belongs
// to the wait and brings a message; only the second, with no wait under way, closes the dialog.
TEST_F(PageDialogTest, CancelWhileSearchingStopsTheWaitAndASecondCancelCloses) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    Lines searching, status, stored;
    std::string page, subpage;
    bool fieldsEnabled = false, startEnabled = true;
    uint64_t pressed = 0, answered = 0;
    user.answer(IDOK);
    request(script, user, "555");
    // This step runs while the Start command is still being handled. It is the only moment at
    // which the search list is filled.
    script.during([&] {
        searching = user.lines(PageDialog::searchList);
        // The time is taken before the click, so the difference below covers the whole way from
        // the Cancel to the dialog being ready again.
        pressed = platform::clock::nowMicros();
        user.click(IDCANCEL);
    });
    script.then([&] {
        answered = platform::clock::nowMicros();
        status = user.lines(PageDialog::statusList);
        page = user.text(PageDialog::pageField);
        subpage = user.text(PageDialog::subpageField);
        fieldsEnabled = user.enabled(PageDialog::pageField) && user.enabled(PageDialog::storeBox);
        startEnabled = user.enabled(PageDialog::startButton);
        // The length of the list after the Cancel is added as a last entry behind the headers seen
        // during the search. The checks below treat that entry apart from the others.
        searching.push_back(std::to_string(user.lines(PageDialog::searchList).size()));
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Abbruch \nder Übertragung");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONSTOP));
    // The wait ends as soon as it has taken the Cancel, not at the end of its pause.
    EXPECT_LT(answered - pressed, 100'000u);
    // The header rolled past the broadcast's pages while the chip searched, and the list
    // was emptied afterwards.
    ASSERT_GE(searching.size(), 2u);
    EXPECT_EQ(searching.back(), "0");
    bool sawPage = false;
    // The bound i + 1 leaves out the last entry, which is a length and not a page number.
    for (size_t i = 0; i + 1 < searching.size(); ++i)
        sawPage =
            sawPage || searching[i] == "100" || searching[i] == "200" || searching[i] == "300" || searching[i] == "400";
    EXPECT_TRUE(sawPage);
    EXPECT_EQ(status, (Lines{"", "a0", "f05550000"}));
    // Both fields are emptied by the Cancel. That is why Start is off although the fields can be
    // used again.
    EXPECT_EQ(page, "");
    EXPECT_EQ(subpage, "");
    EXPECT_TRUE(fieldsEnabled);
    EXPECT_FALSE(startEnabled);
    // Nothing was received, so no page file may have been made.
    EXPECT_TRUE(fs::is_empty(root / "C/kq_daten/kq_seite"));
    // Closing sends chapter 0 back to page 100, any subpage.
    const uint8_t* asked = card->chip().request(0);
    EXPECT_EQ(std::vector<uint8_t>(asked, asked + 7), (std::vector<uint8_t>{0x19, 0x10, 0x10, 0, 0, 0, 0}));
}

// While the chip searches, a pause of the rolling header without input lets Qt deliver its input
// twice, when the pause begins and when it ends, and sleeps in between: the program wakes once a
// line, not at every 20 ms of it.
TEST_F(PageDialogTest, APauseOfTheRollingHeaderLooksAtTheQueueTwice) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    int pumps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++pumps; });
    std::vector<std::pair<size_t, int>> looks;  // the header's lines and the pumps so far, at each idle look
    user.answer(IDOK);
    request(script, user, "555");
    for (int i = 0; i < 30; ++i)
        script.during([&] { looks.emplace_back(user.lines(PageDialog::searchList).size(), pumps); });
    script.during([&] { user.click(IDCANCEL); });
    script.then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    QObject::disconnect(counting);
    // The pumps from the first look at each number of lines to the first look at the next.
    std::map<size_t, int> firstLook;
    for (auto [lines, pumped] : looks) firstLook.emplace(lines, pumped);
    std::vector<int> perLine;
    for (auto it = firstLook.begin(); std::next(it) != firstLook.end(); ++it)
        if (std::next(it)->first == it->first + 1) perLine.push_back(std::next(it)->second - it->second);
    ASSERT_GE(perLine.size(), 3u);
    EXPECT_EQ(perLine, std::vector<int>(perLine.size(), 2));
}

// Each line of the rolling header paints the one new line of the "Suchen" list, once, and its
// scroll bar at most once; no other control is painted while the chip searches, and the list
// shows what painting the dialog whole shows.
TEST_F(PageDialogTest, EachLineOfTheRollingHeaderPaintsOnlyItself) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    platform::testing::PaintCount paints;
    struct Look {
        size_t lines = 0;
        bool barShown = false;
        std::vector<std::string> painted;  // besides the list's lines and scroll bar
        int linePaints = 0, barPaints = 0;
        QRegion lineArea, firstRow;
        bool shownAsWhole = false;
    };
    std::vector<Look> looks;
    user.answer(IDOK);
    request(script, user, "555");
    for (int i = 0; i < 40; ++i)
        script.during([&] {
            HWND list = user.item(PageDialog::searchList);
            auto* widget = qobject_cast<QListWidget*>(platform::widgetOf(list));
            QWidget* lines = widget->viewport();
            QScrollBar* bar = widget->verticalScrollBar();
            Look look;
            look.lines = user.lines(PageDialog::searchList).size();
            look.barShown = bar->isVisible();
            const std::vector<std::string> names = paints.names();
            const std::vector<const QWidget*> painted = paints.painted();
            for (size_t n = 0; n < painted.size(); ++n)
                if (painted[n] != lines && painted[n] != bar) look.painted.push_back(names[n]);
            look.linePaints = paints.events(lines);
            look.barPaints = paints.events(bar);
            look.lineArea = paints.area(lines);
            look.firstRow = QRegion(0, 0, lines->width(), platform::listRowHeight(list));
            look.shownAsWhole = shownPicture(widget) == wholePicture(widget);
            looks.push_back(look);
            paints.clear();
        });
    script.during([&] { user.click(IDCANCEL); });
    script.then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    int lineSteps = 0;
    for (size_t i = 1; i < looks.size(); ++i) {
        const Look& before = looks[i - 1];
        const Look& look = looks[i];
        SCOPED_TRACE("look " + std::to_string(i) + ", " + std::to_string(look.lines) + " lines");
        EXPECT_TRUE(look.shownAsWhole);
        // The look that shows the scroll bar narrows the lines: they are painted anew, and what
        // the scroll bar now covers.
        if (look.barShown != before.barShown) continue;
        EXPECT_EQ(look.painted, std::vector<std::string>{});
        if (look.lines == before.lines) {
            EXPECT_EQ(look.linePaints + look.barPaints, 0);
            continue;
        }
        ASSERT_EQ(look.lines, before.lines + 1);
        ++lineSteps;
        EXPECT_EQ(look.linePaints, 1);
        EXPECT_EQ(look.lineArea, look.firstRow);
        EXPECT_LE(look.barPaints, 1);
    }
    EXPECT_GE(lineSteps, 12);
}

// What is typed into one field and what leaving it does: the messages, the text put in its place,
// the state of Start and whether the focus returns.
struct FieldCase {
    int field;
    const char* typed;
    std::vector<std::string> messages;
    const char* after;  // the field's text afterwards
    bool startEnabled;
    bool focusBack;
};

class FieldCheckTest : public PageDialogTest, public ::testing::WithParamInterface<FieldCase> {};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << "field " << c.field << " typed " << c.typed; }

TEST_P(FieldCheckTest, LeavingAChangedFieldChecksIt) {
    const FieldCase& c = GetParam();
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    std::string after;
    bool startEnabled = false;
    int focus = 0;
    // Each expected message needs its own answer, queued before the dialog runs.
    for (size_t i = 0; i < c.messages.size(); ++i) user.answer(IDOK);
    // A valid page first, so that the subpage check decides over Start on its own.
    if (c.field == PageDialog::subpageField)
        script.then([&] { user.type(PageDialog::pageField, "150"); }).then([&] { user.tab(); });
    // Moving the focus to the status list leaves the field and so sets off the check. The results
    // are read in a step of their own, after the messages have been answered.
    script.then([&] { user.type(c.field, c.typed); }).then([&] { user.focus(PageDialog::statusList); }).then([&] {
        after = user.text(c.field);
        startEnabled = user.enabled(PageDialog::startButton);
        focus = user.focusId();
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(boxTexts(user), c.messages);
    for (const auto& box : user.messageBoxes()) EXPECT_EQ(box.flags, UINT(MB_ICONSTOP));
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(startEnabled, c.startEnabled);
    // This is checked in both directions: after a valid entry the focus must not jump back to the
    // field.
    EXPECT_EQ(focus == c.field, c.focusBack);
}

// The texts have the form that boxTexts gives them: the message, " | " and the caption.
const std::string pageMessage = "Nur Zahlen\n von 100 bis 999\nzulässig! | Meldung!";
const std::string subpageMessage = "Nur Zahlen\n von 0 bis 999\nzulässig! | Meldung!";

// A page of "12" is out of range and brings one message, "abc" brings two, and both leave "100" in
// the field with Start off. A subpage of "0" brings no message, but it too turns Start off and
// takes the focus back.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldCheckTest,
    ::testing::Values(FieldCase{PageDialog::pageField, "12", {pageMessage}, "100", false, true},
                      FieldCase{PageDialog::pageField, "abc", {pageMessage, pageMessage}, "100", false, true},
                      FieldCase{PageDialog::pageField, "100", {}, "100", true, false},
                      FieldCase{PageDialog::pageField, "999", {}, "999", true, false},
                      FieldCase{PageDialog::subpageField, "0", {}, "0", false, true},
                      FieldCase{PageDialog::subpageField, "x", {subpageMessage}, "0", false, true},
                      FieldCase{PageDialog::subpageField, "3", {}, "3", true, false}),
    [](const auto& info) {
        // The names must be unique and made of letters, digits and underscores, as GoogleTest
        // demands. The field is part of the name to keep page and subpage cases apart.
        return std::string(info.param.field == PageDialog::pageField ? "page_" : "subpage_") + info.param.typed;
    });

// The focus passes through the subpage field without any typing. An empty field would otherwise be
// checked like a typed entry, and a page could not be requested without a subpage.
TEST_F(PageDialogTest, EmptySubpageFieldLeftUnchangedIsNotChecked) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    bool startEnabled = false;
    script.then([&] { user.type(PageDialog::pageField, "150"); })
        .then([&] { user.tab(); })
        .then([&] { user.focus(PageDialog::statusList); })
        .then([&] {
            startEnabled = user.enabled(PageDialog::startButton);
            user.click(IDCANCEL);
        });
    EXPECT_EQ(script.run(), 2);
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_TRUE(startEnabled);
}

// Start needs a checked page; a subpage alone is not enough. Once both are valid it is on, and
// changing the subpage to 0 turns it off again although the page is still good.
TEST_F(PageDialogTest, ASubpageAloneDoesNotEnableStart) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    std::vector<bool> startEnabled;
    // The same step is used three times. It adds one entry at each run, so the order of the
    // entries is the order of the steps.
    auto look = [&] { startEnabled.push_back(user.enabled(PageDialog::startButton)); };
    script.then([&] { user.type(PageDialog::subpageField, "5"); })
        .then([&] { user.focus(PageDialog::statusList); })
        .then(look)
        .then([&] { user.type(PageDialog::pageField, "150"); })
        .then([&] { user.focus(PageDialog::statusList); })
        .then(look)
        .then([&] { user.replaceText(PageDialog::subpageField, "0"); })
        .then([&] { user.focus(PageDialog::statusList); })
        .then(look)
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(startEnabled, (std::vector<bool>{false, true, false}));
}

// A sequence of clicks from the opening state and the boxes it leaves checked. The ids in checked
// must be in ascending order, since the lists are compared element by element.
struct BoxCase {
    std::vector<int> clicks;
    std::vector<int> checked;  // the boxes checked afterwards, of both groups
    bool radiosEnabled;
};

class CheckBoxTest : public PageDialogTest, public ::testing::WithParamInterface<BoxCase> {};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << "clicks";
    for (int id : c.clicks) *out << ' ' << id;
}

TEST_P(CheckBoxTest, BoxesFollowEachOther) {
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    std::vector<int> checked;
    bool radios = false;
    // The id is captured by value because the loop variable no longer exists when the step runs.
    for (int id : GetParam().clicks) script.then([&user, id] { user.click(id); });
    script.then([&] {
        for (int id : {2200, 2202, 2800, 5500, 5503, 5504, 5550, 5552})
            if (user.checked(id)) checked.push_back(id);
        // The && alone would hide a state in which just one of the two radio buttons is enabled,
        // so the next line demands that they agree.
        radios = user.enabled(5550) && user.enabled(5552);
        EXPECT_EQ(user.enabled(5550), user.enabled(5552));
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(checked, GetParam().checked);
    EXPECT_EQ(radios, GetParam().radiosEnabled);
}

// In the third case 2202 joins 2200, then 2200 goes off and 2202 stays, then 2202 goes off and
// brings 2200 back: one of the two remains checked. In the last case, going back to 5500 clears
// 5503 and the radio button chosen before, and disables both radios.
INSTANTIATE_TEST_SUITE_P(
    Clicks, CheckBoxTest,
    ::testing::Values(BoxCase{{}, {2200, 5500}, false},
                      BoxCase{{2200}, {2202, 5500}, false},              // unchecking "Anzeigen" checks "Speichern"
                      BoxCase{{2202, 2200, 2202}, {2200, 5500}, false},  // ... and unchecking "Speichern" "Anzeigen"
                      BoxCase{{2800, 2200, 2800}, {2200, 2202, 5500}, false},
                      BoxCase{{5500}, {2200, 5503}, true},  // stored group: "Drucken" and the radios
                      BoxCase{{5500, 5500}, {2200, 5500}, false}, BoxCase{{5504}, {2200, 5504}, true},
                      BoxCase{{5503, 5504}, {2200, 5504}, true}, BoxCase{{5504, 5504}, {2200, 5500}, false},
                      BoxCase{{5503, 5550}, {2200, 5503, 5550}, true},
                      BoxCase{{5503, 5550, 5552}, {2200, 5503, 5552}, true},
                      BoxCase{{5503, 5550, 5500}, {2200, 5500}, false}),
    [](const auto& info) {
        // The ids make each name unique; the case without clicks is just "clicks".
        std::string name = "clicks";
        for (int id : info.param.clicks) name += "_" + std::to_string(id);
        return name;
    });

// Two transfers go unanswered and each is reported, so two answers are queued. The dialog must
// still open, or the Cancel step would have nothing to click.
TEST_F(PageDialogTest, CardThatDoesNotAnswerIsReportedAndTheDialogOpens) {
    portBase = 0;  // nothing reaches the ports: every transfer goes unanswered
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK).answer(IDOK);
    script.then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(boxTexts(user), (Lines{"KQ Karte antwortet nicht! | Meldung", "KQ Karte antwortet nicht! | Meldung"}));
}

}  // namespace

// Page and subpage take no more characters than the request reads: "1000" stays "100".
TEST_F(PageDialogTest, PageAndSubpageFieldsTakeThreeCharacters) {
    // The limit acts while typing, so the fields are read without being left first and no check or
    // message comes into play.
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    std::string page, subpage;
    script.then([&] { user.type(PageDialog::pageField, "1000"); })
        .then([&] { user.type(PageDialog::subpageField, "1234"); })
        .then([&] {
            page = user.text(PageDialog::pageField);
            subpage = user.text(PageDialog::subpageField);
            user.click(IDCANCEL);
        });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(page, "100");
    EXPECT_EQ(subpage, "123");
}

// The display and the groups stand where the template's units put them, with nothing moved
// or shrunk at opening, and the 40 columns and 24 rows of a page fit inside the display.
TEST_F(PageDialogTest, TheDisplayAndTheGroupsStandAsTheTemplateGivesThem) {
    const DialogTemplate* t = FindDialogTemplate(programInstance, MAKEINTRESOURCE(pageDialogTemplateId));
    ASSERT_NE(t, nullptr);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    // Where each control stands and where its template puts it: x, y, width and height in pixels.
    std::vector<std::pair<RECT, RECT>> placed;
    RECT display{};
    script.then([&] {
        HWND control = GetWindow(user.dialog(), GW_CHILD);
        for (const DialogItem& item : t->items) {
            RECT r, given{item.x, item.y, item.cx, item.cy};
            MapDialogRect(user.dialog(), &given);
            GetWindowRect(control, &r);
            POINT corner{r.left, r.top};
            ScreenToClient(user.dialog(), &corner);
            RECT at{corner.x, corner.y, r.right - r.left, r.bottom - r.top};
            // A list box shows whole rows of the height it was given.
            if (platform::windowClassName(control) == "LISTBOX") at.bottom = given.bottom;
            placed.push_back({at, given});
            control = GetWindow(control, GW_HWNDNEXT);
        }
        GetClientRect(user.item(PageDialog::display), &display);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(t->items[i].text);
        EXPECT_EQ(placed[i].first.left, placed[i].second.left);
        EXPECT_EQ(placed[i].first.top, placed[i].second.top);
        EXPECT_EQ(placed[i].first.right, placed[i].second.right);
        EXPECT_EQ(placed[i].first.bottom, placed[i].second.bottom);
    }
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, fixedScreenFont);
    const int cellWidth = LOWORD(GetTextExtent(dc, "X", 1));
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    EXPECT_GT(cellWidth, 5);
    EXPECT_LE(40 * cellWidth, display.right);
    EXPECT_LE(24 * 16, display.bottom);
}
