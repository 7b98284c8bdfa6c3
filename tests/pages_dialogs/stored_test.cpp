// The stored pages: printing on the PDF and the test driver, Cancel during a print, delete.
#include <cstdio>
#include <regex>

#include "fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Runs a command through the shell and returns its standard output, read in blocks of up to 4096
// bytes. The exit status is dropped and a failed popen gives an empty string, so callers notice a
// failed tool by finding nothing in the text.
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// Takes the number from the "Pages:" line that pdfinfo prints. Without such a line the result is
// -1, which no expected sheet count equals, so the comparison fails.
int pdfPages(const std::string& pdf) {
    std::smatch m;
    const std::string info = shell("pdfinfo '" + pdf + "' 2>/dev/null");
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

std::string pdfText(const std::string& pdf, int sheet) {
    return shell("pdftotext -f " + std::to_string(sheet) + " -l " + std::to_string(sheet) + " '" + pdf +
                 "' - 2>/dev/null");
}

// The stored pages named on a sheet of the printout, in the order found.
Lines pagesOn(const std::string& sheetText) {
    Lines names;
    // Matching row 00 counts a page once, although its other rows name it too. The iterators keep
    // a pointer to this regex, so it has to be a named object that outlives the loop.
    std::regex row0("SEITE (\\d{7}) ZEILE 00");
    for (auto it = std::sregex_iterator(sheetText.begin(), sheetText.end(), row0); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    // Text extraction may give the pages of a sheet in another order than their names, so they are
    // sorted here; the expected lists in PrintCase have to be ascending to match.
    std::sort(names.begin(), names.end());
    return names;
}

// Height in points of the first word "SEITE" on the first sheet.
double wordHeight(const std::string& pdf) {
    // With -bbox the tool writes a box around each word. The [^>]* of the pattern keeps both
    // coordinates inside one tag; the height is yMax minus yMin, or -1 without a match.
    const std::string boxes = shell("pdftotext -bbox -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    std::smatch m;
    std::regex word("yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">SEITE<");
    return std::regex_search(boxes, m, word) ? std::stod(m[2]) - std::stod(m[1]) : -1;
}

// Builds names of subpage 0: names(100, 2) gives "1000000" and "1010000". The numbers have to stay
// at three digits, as storePage takes the first three as the page and the rest as the subpage.
Lines names(int first, int count) {
    Lines result;
    for (int i = 0; i < count; ++i) result.push_back(std::to_string(first + i) + "0000");
    return result;
}

struct PrintCase {
    const char* what;
    Lines stored;
    const char* picked;
    int radio;                  // 0, or the radio button clicked
    std::vector<Lines> sheets;  // the pages on each sheet
};

class PagePrintTest : public PageDialogTest, public ::testing::WithParamInterface<PrintCase> {};

void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.what; }

TEST_P(PagePrintTest, SheetsHoldSixPagesOrOneLarge) {
    const PrintCase& c = GetParam();
    for (const auto& name : c.stored) storePage(name);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    // Starts as true so that the check below also fails if the step that reads the button never
    // runs.
    bool okAfter = true;
    script.then([&] { user.selectLine(PageDialog::storedList, lineOf(user, c.picked)); }).then([&] {
        user.click(PageDialog::storedPrintBox);
    });
    if (c.radio) script.then([&] { user.click(c.radio); });
    // The second step waits until the command handler has returned from the print, so it reads OK
    // as the finished print leaves it.
    script.then([&] { user.click(IDOK); }).then([&] {
        okAfter = user.enabled(IDOK);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_FALSE(okAfter);
    const std::string pdf = platform::lastPdfFile();
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(fs::path(pdf).parent_path(), root / "druck");
    ASSERT_EQ(pdfPages(pdf), int(c.sheets.size()));
    for (size_t s = 0; s < c.sheets.size(); ++s)
        EXPECT_EQ(pagesOn(pdfText(pdf, int(s + 1))), c.sheets[s]) << "sheet " << s + 1;
    // A single page prints in the large font (8 mm), six to a sheet in the small one (3.5 mm).
    const double height = wordHeight(pdf);
    // In points, 8 mm is about 22.7 and 3.5 mm about 9.9, so both limits leave a margin. The radio
    // button decides, not the number of pages: the three subpages print small as well.
    if (c.radio) EXPECT_LT(height, 14.0);
    else EXPECT_GT(height, 18.0);
}

// "seven" spills over as 6 + 1, while "six" fills one sheet exactly and must not start a second.
// "subpages" picks the middle one of page 200 and leaves pages 100 and 300 out.
INSTANTIATE_TEST_SUITE_P(
    Modes, PagePrintTest,
    ::testing::Values(
        PrintCase{"seven", names(100, 7), "1030000", PageDialog::allButton, {names(100, 6), names(106, 1)}},
        PrintCase{"six", names(100, 6), "1000000", PageDialog::allButton, {names(100, 6)}},
        PrintCase{"subpages",
                  {"1000000", "2000001", "2000002", "2000003", "3000000"},
                  "2000002",
                  PageDialog::subpagesButton,
                  {{"2000001", "2000002", "2000003"}}},
        PrintCase{"one", {"1000000", "2000002", "3000000"}, "2000002", 0, {{"2000002"}}}),
    [](const auto& info) { return std::string(info.param.what); });

class MissingDriverTest : public PageDialogTest {
    void SetUp() override {
        // Has to be set before the base SetUp, which hands the name to usePrinter.
        printer = "Nadeldrucker,GIBTSNICHT,LPT1:";
        PageDialogTest::SetUp();
    }
};

TEST_F(MissingDriverTest, PrintReportsTheAbortedJob) {
    storePage("1000000");
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK);
    script.then([&] { user.selectLine(PageDialog::storedList, 0); })
        .then([&] { user.click(PageDialog::storedPrintBox); })
        .then([&] { user.click(IDOK); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(boxTexts(user), Lines{"'KQ-Seiten' Druck abgebrochen. | Fehler Druck "});
}

// The first job is cancelled from inside its own command handler: during() demands that the dialog
// is busy when Cancel is clicked. That click leaves the dialog open, since the later steps select
// a line and print again in the same run.
TEST_F(TestDriverTest, CancelStopsThePrintAtTheNextPageAndALaterPrintRunsWhole) {
    for (const auto& name : names(100, 7)) storePage(name);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    std::vector<int> firstPages;
    size_t firstCalls = 0;
    user.answer(IDOK);  // the print job tells that it was aborted
    script.then([&] { user.selectLine(PageDialog::storedList, 0); })
        .then([&] { user.click(PageDialog::storedPrintBox); })
        .then([&] { user.click(PageDialog::allButton); })
        .then([&] { user.click(IDOK); })
        .during([&] { user.click(IDCANCEL); })
        .then([&] {
            for (const auto& call : platform::testdriver::callsNamed("TextOut")) firstPages.push_back(call.page);
            // The driver's log runs on across jobs, so this mark separates the calls of the first
            // print from those of the second.
            firstCalls = platform::testdriver::calls().size();
            EXPECT_TRUE(platform::testdriver::documents().empty());
            user.selectLine(PageDialog::storedList, 0);
        })
        .then([&] { user.click(IDOK); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(boxTexts(user), Lines{"'KQ-Seiten' Druck abgebrochen. | Fehler Druck "});
    // The first job drew its first sheet and went no further; nothing came out of it.
    ASSERT_FALSE(firstPages.empty());
    EXPECT_EQ(std::count(firstPages.begin(), firstPages.end(), 1), long(firstPages.size()));
    // The second ran through both sheets.
    EXPECT_EQ(platform::testdriver::documents(), Lines{"KQ-Seiten"});
    // Seven pages at six a sheet make 2. The print box and the button for all pages are not
    // clicked again, so the dialog has kept them from the first job.
    EXPECT_EQ(platform::testdriver::pageCount(), 2);
    int secondSheet = 0;
    const auto& calls = platform::testdriver::calls();
    for (size_t i = firstCalls; i < calls.size(); ++i)
        if (calls[i].name == "TextOut" && calls[i].page == 2) ++secondSheet;
    EXPECT_EQ(secondSheet, 24);
}

struct DeleteCase {
    const char* what;
    const char* picked;
    int radio;
    Lines left;
};

class PageDeleteTest : public PageDialogTest, public ::testing::WithParamInterface<DeleteCase> {};

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.what; }

TEST_P(PageDeleteTest, DeletesOneAllOrTheSubpages) {
    const DeleteCase& c = GetParam();
    for (const char* name : {"1000000", "2000001", "2000002", "3000000"}) storePage(name);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    Lines listed;
    bool okAfter = true;
    std::string choice;
    script.then([&] { user.selectLine(PageDialog::storedList, lineOf(user, c.picked)); }).then([&] {
        user.click(PageDialog::storedDeleteBox);
    });
    if (c.radio) script.then([&] { user.click(c.radio); });
    script.then([&] { user.click(IDOK); }).then([&] {
        // The first seven characters of a line are the page name. The names are compared unsorted,
        // so the dialog's list itself has to be in ascending order.
        for (const auto& line : user.lines(PageDialog::storedList)) listed.push_back(line.substr(0, 7));
        okAfter = user.enabled(IDOK);
        choice = user.text(PageDialog::choiceField);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(script.run(), 2);
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_EQ(listed, c.left);
    Lines onDisk;
    for (const auto& entry : fs::directory_iterator(root / "C/kq_daten/kq_seite"))
        onDisk.push_back(entry.path().stem().string());
    std::sort(onDisk.begin(), onDisk.end());
    EXPECT_EQ(onDisk, c.left);
    EXPECT_FALSE(okAfter);
    // With the picked file gone the field shows the wildcard again, while selectedPageFile keeps
    // the name of the deleted file.
    EXPECT_EQ(choice, "*.pag");
    EXPECT_EQ(strcasecmp(selectedPageFile, (std::string(c.picked) + ".pag").c_str()), 0);
}

// "one" leaves 2000002 although it shares page 200 with the picked file; "subpages" takes both;
// "all" leaves an empty list and folder.
INSTANTIATE_TEST_SUITE_P(
    Choices, PageDeleteTest,
    ::testing::Values(DeleteCase{"one", "2000001", 0, {"1000000", "2000002", "3000000"}},
                      DeleteCase{"subpages", "2000002", PageDialog::subpagesButton, {"1000000", "3000000"}},
                      DeleteCase{"all", "1000000", PageDialog::allButton, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PageDialogTest, FailedDeletesAreToldOneByOneAndTheRestGo) {
    for (const char* name : {"1000000", "2000001", "3000000"}) storePage(name);
    // Fails the next delete of this one path, so the test sees whether the other two files still
    // go.
    platform::faults::failNext(platform::faults::Operation::unlink, "\\kq_daten\\kq_seite\\2000001.pag");
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK);
    script.then([&] { user.selectLine(PageDialog::storedList, 0); })
        .then([&] { user.click(PageDialog::storedDeleteBox); })
        .then([&] { user.click(PageDialog::allButton); })
        .then([&] { user.click(IDOK); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(boxTexts(user), Lines{"Datei kann nicht\ngelöscht werden! | Meldung"});
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONINFORMATION));
    EXPECT_TRUE(fs::exists(seite("2000001.pag")) || fs::exists(seite("2000001.PAG")));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "C/kq_daten/kq_seite"), fs::directory_iterator()), 1);
}

TEST_F(PageDialogTest, StoredPageIsShownAtOpeningAndOnOk) {
    storePage("1000000");
    storePage("2000002");
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    QImage atOpening, afterOk;
    script
        .then([&] {
            atOpening = user.picture(PageDialog::display);
            user.selectLine(PageDialog::storedList, lineOf(user, "2000002"));
        })
        .then([&] { user.click(IDOK); })
        .then([&] {
            afterOk = user.picture(PageDialog::display);
            user.click(IDCANCEL);
        });
    EXPECT_EQ(script.run(), 2);
    // Both show white text on black, and they differ where the page names differ.
    ASSERT_FALSE(atOpening.isNull());
    ASSERT_FALSE(afterOk.isNull());
    EXPECT_NE(atOpening, afterOk);
    // A row written by storePage is 22 characters long, as in "SEITE 1000000 ZEILE 00", so this
    // corner pixel lies beyond the text and shows the background.
    EXPECT_EQ(QColor(atOpening.pixel(atOpening.width() - 2, atOpening.height() - 2)), QColor(Qt::black));
    // storePage splits "2000002" into page 200 and subpage 2, so the header now belongs to the
    // page shown by OK.
    EXPECT_EQ(pageHeader.subpageNumber, 2);
}

}  // namespace
