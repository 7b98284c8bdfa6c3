// List boxes: what they tell the dialog, their sorting and search, whole rows of whole lines,
// a line shown at once, and a line added at the top painting only itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "form_fixture.h"
#include "paint_count.h"
#include "scripted_user.h"
#include "text_fit.h"
#include "user_control.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using platform::testing::shownPicture;
using platform::testing::wholePicture;
using namespace usertest;

namespace {

TEST_F(Dialogs, ListSelectionNotifiesOnlyTheUserAndSortsByName) {
    std::vector<int> badResults;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            for (const char* s : {"isarwerke", "Alpenstahl", "Öl AG", "Bavaria"})
                SendDlgItemMessage(h, 102, LB_ADDSTRING, 0, LPARAM(s));
            SendDlgItemMessage(h, 102, LB_SETCURSEL, 1, 0);
            char buffer[64];
            for (auto [message, index] : std::vector<std::pair<UINT, int>>{{LB_GETTEXT, 4},
                                                                           {LB_GETTEXT, -1},
                                                                           {LB_GETTEXTLEN, 9},
                                                                           {LB_DELETESTRING, 4},
                                                                           {LB_SETCURSEL, 7},
                                                                           {LB_INSERTSTRING, 6}})
                badResults.push_back(int(SendDlgItemMessage(h, 102, message, WPARAM(index), LPARAM(buffer))));
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDOK) EndDialog(h, 1);
        return FALSE;
    };
    ScriptedUser user;
    std::vector<std::string> lines;
    int selected = -2;
    user.then([&] { lines = user.lines(102); })
        .then([&] { user.selectLine(102, 2); })
        .then([&] { selected = user.selectedLine(102); })
        .then([&] { user.selectLine(102, 2); })  // the same line again
        .then([&] { user.doubleClickLine(102, 3); })
        .then([&] { user.enter(); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpenstahl", "Bavaria", "isarwerke", "Öl AG"}));
    EXPECT_EQ(badResults, std::vector<int>(6, LB_ERR));
    EXPECT_EQ(selected, 2);
    // None for LB_SETCURSEL; one for each click, the same line again included, and for each
    // button-up of the double click; Enter presses the default button.
    const std::vector<Note> expected{
        {WM_INITDIALOG, 100, 0},          {WM_COMMAND, 102, LBN_SETFOCUS},  {WM_COMMAND, 102, LBN_SELCHANGE},
        {WM_COMMAND, 102, LBN_SELCHANGE}, {WM_COMMAND, 102, LBN_SELCHANGE}, {WM_COMMAND, 102, LBN_DBLCLK},
        {WM_COMMAND, 102, LBN_SELCHANGE}, {WM_COMMAND, IDOK, BN_CLICKED},   {WM_COMMAND, 102, LBN_KILLFOCUS},
    };
    EXPECT_EQ(log.notesOf({102, IDOK}), expected);
}

TEST_F(Dialogs, ListFindAndAppend) {
    std::vector<int> results;
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            HWND list = GetDlgItem(h, 102);
            SendMessage(list, LB_INSERTSTRING, WPARAM(-1), LPARAM("Zeta"));  // appended, never sorted
            SendMessage(list, LB_INSERTSTRING, 0, LPARAM("beta"));
            SendMessage(list, LB_ADDSTRING, 0, LPARAM("Alpha"));  // sorted in
            for (auto [start, prefix] :
                 std::vector<std::pair<int, const char*>>{{-1, "BE"}, {-1, "zet"}, {0, "alp"}, {-1, "x"}})
                results.push_back(int(SendMessage(list, LB_FINDSTRING, WPARAM(start), LPARAM(prefix))));
            results.push_back(int(SendMessage(list, LB_GETCURSEL, 0, 0)));
            EndDialog(h, 1);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(runForm(), 1);
    EXPECT_EQ(results, (std::vector<int>{1, 2, 0, LB_ERR, LB_ERR}));
}

// The old list box showed whole rows of whole lines: a name too long for the list runs into
// its right edge (no ellipsis), and the text after a tab that a stop would push past the edge
// ends at the edge instead, so a value is read whole.
TEST_F(Dialogs, ListsShowWholeRowsOfWholeLinesAndEveryValueAfterATab) {
    static const DialogTemplate lists{
        501,
        "Listen",
        "Helv",
        8,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        10,
        10,
        320,
        150,
        {
            {"LISTBOX", 110, "", LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER, 4, 4, 144, 136},
            {"LISTBOX", 111, "", WS_VSCROLL | WS_BORDER, 152, 4, 60, 63},
            {"LISTBOX", 112, "", WS_BORDER, 220, 4, 72, 12},
            {"LISTBOX", 113, "", LBS_NOINTEGRALHEIGHT | WS_BORDER, 220, 20, 72, 41},
        }};
    RegisterDialogTemplate(app, lists);
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            const int16_t stop = 40;
            SendDlgItemMessage(h, 110, LB_SETTABSTOPS, 1, LPARAM(&stop));
            for (const char* line : {"ALPENSTAHL\t12.34", "MUSTERFONDS GLOBAL\t2.00", "MUSTERFONDS GLOBAL\t-12.50",
                                     "BAYERISCHE HYPO-BANK\t100.00"})
                SendDlgItemMessage(h, 110, LB_ADDSTRING, 0, LPARAM(line));
            for (const char* line : {"ALPEN-RENTENFONDS", "ISARWERKE", "BAYERISCHE HYPO-BANK", "A", "B", "C", "D"})
                SendDlgItemMessage(h, 111, LB_ADDSTRING, 0, LPARAM(line));
            SendDlgItemMessage(h, 112, LB_ADDSTRING, 0, LPARAM("Börse München"));
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    std::vector<std::string> clipped;
    int rowHeight = 0, fullHeight = 0, unfitted = 0;
    RECT asked{0, 0, 72, 41};
    std::vector<platform::ListLinePiece> valueLine;
    ScriptedUser user;
    user.then([&] {
        clipped = platform::testing::clippedTexts(user.dialog());
        rowHeight = platform::listRowHeight(user.item(111));
        fullHeight = platform::widgetOf(user.item(111))->height();
        unfitted = platform::widgetOf(user.item(113))->height();
        MapDialogRect(user.dialog(), &asked);
        valueLine = platform::listLinePieces(user.item(110), 1);
        MoveWindow(user.item(111), 0, 0, 80, 3 * rowHeight + 3 + 2, TRUE);  // a new height from the program
    });
    user.then([&] {
        EXPECT_EQ(platform::widgetOf(user.item(111))->height(), 3 * rowHeight + 2);
        EndDialog(user.dialog(), 11);
    });
    EXPECT_EQ(user.run([&] { return DialogBoxParam(app, MAKEINTRESOURCE(501), 0, proc(), 0); }), 11);
    for (const std::string& c : clipped) ADD_FAILURE() << c;
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ((fullHeight - 2) % rowHeight, 0) << "a list with a border shows whole rows";
    EXPECT_EQ(unfitted, asked.bottom) << "LBS_NOINTEGRALHEIGHT keeps the height asked for";
    ASSERT_EQ(valueLine.size(), 2u);
    EXPECT_EQ(valueLine[1].text, "2.00");
    EXPECT_GT(valueLine[1].x, valueLine[0].x + valueLine[0].width) << "the value keeps clear of the name";
}

// A line inserted and followed by UpdateWindow is on the screen at once, before the program
// gets back to its queue (the page dialog's status list during a card command).
TEST_F(Dialogs, UpdateWindowShowsANewListLineAtOnce) {
    std::vector<int> inkBefore, inkAfter;
    auto inkInFirstRow = [](HWND list) {
        // What the screen shows now (grab() would lay the list out first).
        const QImage shown = shownPicture(qobject_cast<QListWidget*>(platform::widgetOf(list))->viewport());
        int ink = 0;
        for (int y = 0; y < 10 && y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) ink += qGray(shown.pixel(x, y)) < 128;
        return ink;
    };
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0) {
            HWND list = GetDlgItem(h, 102);
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            UpdateWindow(list);
            inkBefore.push_back(inkInFirstRow(list));
            SendMessage(list, LB_INSERTSTRING, 0, LPARAM("f0100000"));
            UpdateWindow(list);
            inkAfter.push_back(inkInFirstRow(list));
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] { user.click(998); }).then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 11);
    ASSERT_EQ(inkAfter.size(), 1u);
    EXPECT_EQ(inkBefore[0], 0);
    EXPECT_GT(inkAfter[0], 10);
}

// How a test adds its lines: at the top (LB_INSERTSTRING 0) or in their order (LB_ADDSTRING to
// the sorted list), with the text of the n-th line.
struct AddCase {
    const char* name;
    UINT message;
    std::string (*text)(int n);
};

void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }

class LineAddedTest : public Dialogs, public ::testing::WithParamInterface<AddCase> {};

// A line added alone, as the page dialog's rolling header adds one at the top seven times a
// second: the lines below it move down in the picture and only the new line is painted, once
// (nothing when it comes below the lines shown); the scroll bar is painted again only when it
// looks different, and nothing else is. The list then shows what painting it whole shows.
TEST_P(LineAddedTest, PaintsOnlyItself) {
    struct Step {
        std::vector<std::string> painted;  // the widgets painted, besides the lines and the scroll bar
        int linePaints = 0;
        QRegion lineArea, addedRow;
        int barPaints = 0;
        bool barChanged = false, barShownBefore = false, barShown = false;
        bool linesAsWhole = false, barAsWhole = false;
    };
    std::vector<Step> steps;
    platform::testing::PaintCount paints;
    ScriptedUser user;
    QImage barBefore;
    bool barShownBefore = false;
    int added = -1;
    for (int n = 0; n <= 16; ++n)
        user.then([&, n] {
            // Qt lays the list out and paints it as the queue is looked at.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents();
            }
            HWND list = user.item(102);
            auto* widget = qobject_cast<QListWidget*>(platform::widgetOf(list));
            QWidget* lines = widget->viewport();
            QScrollBar* bar = widget->verticalScrollBar();
            if (n > 0) {
                Step step;
                // Each other widget painted, with the area it painted, to tell in a failure.
                const std::vector<std::string> names = paints.names();
                const std::vector<const QWidget*> painted = paints.painted();
                for (size_t i = 0; i < painted.size(); ++i) {
                    if (painted[i] == lines || painted[i] == bar) continue;
                    const QRect area = paints.area(painted[i]).boundingRect();
                    step.painted.push_back(names[i] + " " + std::to_string(area.width()) + "x" +
                                           std::to_string(area.height()));
                }
                step.linePaints = paints.events(lines);
                step.lineArea = paints.area(lines);
                const QRect row = widget->visualItemRect(widget->item(added));
                step.addedRow = QRegion(QRect(0, row.top(), lines->width(), row.height()) & lines->rect());
                step.barPaints = paints.events(bar);
                step.barShownBefore = barShownBefore;
                step.barShown = bar->isVisible();
                step.barChanged = step.barShown && shownPicture(bar) != barBefore;
                step.linesAsWhole = shownPicture(lines) == wholePicture(lines);
                step.barAsWhole = !step.barShown || shownPicture(bar) == wholePicture(bar);
                steps.push_back(step);
            }
            barShownBefore = bar->isVisible();
            barBefore = barShownBefore ? shownPicture(bar) : QImage();
            paints.clear();
            added = int(SendMessage(list, GetParam().message, 0, LPARAM(GetParam().text(n).c_str())));
        });
    user.then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 11);
    ASSERT_EQ(steps.size(), 16u);
    int barChanges = 0, barStill = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("line " + std::to_string(i + 2));
        EXPECT_TRUE(step.linesAsWhole);
        EXPECT_TRUE(step.barAsWhole);
        // The step that shows the scroll bar narrows the lines: they are painted anew.
        if (step.barShown != step.barShownBefore) continue;
        EXPECT_EQ(step.painted, std::vector<std::string>{});
        EXPECT_EQ(step.linePaints, step.addedRow.isEmpty() ? 0 : 1);
        EXPECT_EQ(step.lineArea, step.addedRow);
        if (!step.barShown) continue;
        EXPECT_EQ(step.barPaints, step.barChanged ? 1 : 0);
        (step.barChanged ? barChanges : barStill) += 1;
    }
    // The thumb shrinks with the first lines beyond the list's height, then keeps its least length.
    EXPECT_GT(barChanges, 0);
    EXPECT_GT(barStill, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineAddedTest,
    ::testing::Values(
        AddCase{"AtTheTop", LB_INSERTSTRING, [](int n) { return "Seite " + std::to_string(100 + 7 * n); }},
        // 0, 7, 14, 4, 11, 1, ...: each line among the others, above and below the rows shown
        AddCase{"InItsOrder", LB_ADDSTRING, [](int n) { return "Wert " + std::to_string(10 + 7 * n % 17); }}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

}  // namespace
