// Files that cannot be written or read, and input that arrives while the dialog works.
#include "fixture.h"

namespace {

using Lines = std::vector<std::string>;
using platform::faults::Operation;

// One output file that cannot be created, with the message expected for it. The caption depends on
// where the dialog fails, so it is part of the case.
struct WriteCase {
    const char* what;
    const char* page;
    const char* subpage;
    bool all;
    const char* failing;  // the file that cannot be created
    const char* caption;
    Lines made;  // files made all the same, under kq_daten
};

class WriteFailureTest : public PageDialogTest, public ::testing::WithParamInterface<WriteCase> {};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.what; }

// Storing and writing as text are both switched on, so one request makes two files for each page.
// When one of them fails, the user gets a single message and the other is still written.
TEST_P(WriteFailureTest, IsToldWithThePathAndTheOtherOutputsAreMade) {
    const WriteCase& c = GetParam();
    // The fault is bound to one path and waits until the dialog creates that file, so it can be
    // set before the dialog opens.
    platform::faults::failNext(Operation::create, c.failing);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK);
    script.then([&] { user.click(PageDialog::storeBox); }).then([&] { user.click(PageDialog::textBox); });
    // This step exists only in the case with all subpages. It has to come before the request is
    // started.
    if (c.all) script.then([&] { user.click(PageDialog::allSubpagesBox); });
    script.then([&] { user.type(PageDialog::pageField, c.page); })
        .then([&] { user.type(PageDialog::subpageField, c.subpage); })
        .then([&] { user.tab(); })
        .then([&] { user.click(PageDialog::startButton); })
        .then([&] { user.click(IDCANCEL); });
    // 2 is IDCANCEL, the button of the last step, so the dialog was closed by the user and not
    // ended by the failure.
    EXPECT_EQ(script.run(), 2);
    // Comparing the whole list also shows that no second message followed, neither for the other
    // output nor for later subpages.
    EXPECT_EQ(boxTexts(user), Lines{std::string(c.failing) + " | " + c.caption});
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONSTOP));
    for (const auto& made : c.made) EXPECT_TRUE(fs::exists(root / "C/kq_daten" / made)) << made;
}

// With subpage 4 asked for first, the loop goes on to 5 and then round to 1. Subpage 5 fails, yet
// its text file and the page file of subpage 1 are expected, so the loop must not stop at the
// failure.
INSTANTIATE_TEST_SUITE_P(
    Files, WriteFailureTest,
    ::testing::Values(WriteCase{"page_file",
                                "100",
                                "",
                                false,
                                "\\kq_daten\\kq_seite\\1000000.pag",
                                "kann Datei nicht\nschreiben!",
                                {"kq_text/1000000.txt"}},
                      WriteCase{"page_text",
                                "100",
                                "",
                                false,
                                "\\kq_daten\\kq_text\\1000000.txt",
                                "kann Datei nicht\nschreiben!",
                                {"kq_seite/1000000.pag"}},
                      // In the loop over the other subpages a page file that cannot be made is "missing".
                      WriteCase{"subpage_file",
                                "200",
                                "4",
                                true,
                                "\\kq_daten\\kq_seite\\2000005.pag",
                                "wo ist die Datei?",
                                {"kq_text/2000005.txt", "kq_seite/2000004.pag", "kq_seite/2000001.pag"}}),
    [](const auto& info) { return std::string(info.param.what); });

// Opening the dialog reads 1000000. Choosing 2000002 then fails to open its file, and the failed
// read must leave the global page header as it was.
TEST_F(PageDialogTest, StoredPageThatCannotBeReadLeavesThePageInMemory) {
    storePage("1000000");
    storePage("2000002");
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK);
    script
        .then([&] {
            // The fault is set in the same step as the selection, so that the read caused by this
            // selection is the one that meets it.
            platform::faults::failNext(Operation::openRead, "\\kq_daten\\kq_seite\\2000002.pag");
            user.selectLine(PageDialog::storedList, lineOf(user, "2000002"));
        })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].caption, "wo ist die Datei?");
    // Only the letters are compared, not their case, since the path is built from a name in the
    // list of stored files.
    EXPECT_EQ(strcasecmp(user.messageBoxes()[0].text.c_str(), "\\kq_daten\\kq_seite\\2000002.pag"), 0);
    EXPECT_EQ(pageHeader.pageNumber, 100);  // still the page read at opening
}

// A stored page is selected and marked for deletion, so an OK that got through during the wait
// would delete it. Page 555 is not broadcast, which keeps the wait going until the Cancel.
TEST_F(PageDialogTest, OkWhileThePageIsAwaitedIsIgnored) {
    storePage("1000000");
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK);  // the cancelled transfer
    script.then([&] { user.selectLine(PageDialog::storedList, 0); })
        .then([&] { user.click(PageDialog::storedDeleteBox); })
        .then([&] { user.type(PageDialog::pageField, "555"); })
        .then([&] { user.tab(); })
        .then([&] { user.click(PageDialog::startButton); })
        .during([&] { user.click(IDOK); })
        .during([&] { user.click(IDCANCEL); })
        .then([&] { user.click(IDCANCEL); });
    // The first Cancel ends only the wait. The dialog is closed by the one after it, in the last
    // step.
    EXPECT_EQ(script.run(), 2);
    EXPECT_EQ(boxTexts(user), Lines{"Abbruch \nder Übertragung | Meldung"});
    // Both spellings are accepted because the folder of the host may tell upper from lower case.
    // The file must still be there under one of them.
    EXPECT_TRUE(fs::exists(seite("1000000.pag")) || fs::exists(seite("1000000.PAG")));
}

// Both Cancels arrive while the print command is still running. The first aborts the job. The
// second falls into the time in which the job winds up, and must not be taken as a wish to close
// the dialog.
TEST_F(TestDriverTest, SecondCancelWhileAnAbortedPrintEndsKeepsTheDialogOpen) {
    for (const char* name : {"1000000", "2000002"}) storePage(name);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    bool stillOpen = false;
    user.answer(IDOK);  // the print job tells that it was aborted
    script.then([&] { user.selectLine(PageDialog::storedList, 0); })
        .then([&] { user.click(PageDialog::storedPrintBox); })
        .then([&] { user.click(IDOK); })
        .during([&] { user.click(IDCANCEL); })
        .during([&] { user.click(IDCANCEL); })
        .then([&] {
            // This is looked up before the closing click, for afterwards the window is gone in any
            // case. The caption shows that it is the page dialog and not a message box that is
            // open.
            stillOpen = IsWindow(user.dialog()) && user.caption() == "VIDEOTEXT";
            user.click(IDCANCEL);
        });
    EXPECT_EQ(script.run(), 2);
    EXPECT_TRUE(stillOpen);
    // An aborted job must not be listed as a finished document.
    EXPECT_TRUE(platform::testdriver::documents().empty());
}

}  // namespace

namespace {

// The page that cannot be read is replaced on paper by the one in memory. The user is told once,
// though the read fails once in each band.
TEST_F(TestDriverTest, PageThatCannotBeReadForAPrintIsToldOnceAndTheOneInMemoryPrinted) {
    // With three bands the sheet is drawn three times, which is what makes repeated messages
    // possible.
    platform::testdriver::settings().bandsPerPage = 3;
    for (const char* name : {"1000000", "2000002"}) storePage(name);
    ObservedPageDialog dialog;
    ScriptedUser user;
    Script script(user, dialog);
    user.answer(IDOK);
    script.then([&] { user.selectLine(PageDialog::storedList, 0); })
        .then([&] { user.click(PageDialog::storedPrintBox); })
        .then([&] { user.click(PageDialog::allButton); })
        .then([&] {
            // Every band of the sheet reads its pages anew.
            platform::faults::failNext(Operation::openRead, "\\kq_daten\\kq_seite\\2000002.pag", 3);
            // The count of 3 above matches the three bands. With fewer, a later band would read
            // the page successfully and print it.
            user.click(IDOK);
        })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(script.run(), 2);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].caption, "wo ist die Datei?");
    // No fault is left over, so all three reads took place. Together with the single message this
    // shows that the later failures were silent.
    EXPECT_EQ(platform::faults::pending(), 0);
    EXPECT_EQ(platform::testdriver::documents(), Lines{"KQ-Seiten"});
    int second = 0, first = 0;
    // rfind with position 0 can match only at the start of the text, so this counts the lines that
    // begin with the page's name.
    for (const auto& call : platform::testdriver::callsNamed("TextOut")) {
        first += call.text.rfind("SEITE 1000000", 0) == 0;
        second += call.text.rfind("SEITE 2000002", 0) == 0;
    }
    EXPECT_EQ(second, 0);
    // That makes 144 lines: 2 boxes, 3 bands and 24 rows of a page.
    EXPECT_EQ(first, 2 * 3 * 24);  // both boxes show the page in memory, in each of 3 bands
}

}  // namespace
