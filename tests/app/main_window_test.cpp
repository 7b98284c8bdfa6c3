// The main window: menu hints and the clock in the status line, the command table's edges,
// the delete commands.
#include <cstdio>
#include <cstring>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/state/handover.h"
#include "platform/clock.h"
#include "print/fonts.h"
#include "shell_fixture.h"
#include "user_control.h"
#include "win/dos.h"

using platform::testing::ScriptedUser;

namespace {

// Each test starts from a freshly set up shell with the program running, so mainWindow, mdiClient
// and the loaded strings can be used at once. Steps queued on a ScriptedUser act only inside its
// run(), while the command under test waits in its dialog or menu; results they collect therefore
// live in locals that are checked after run() returns.
class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
    }

    // Empties the queue without blocking: PeekMessage returns 0 once nothing is left, where
    // GetMessage would wait for the next message and hang the test.
    void pump() {
        MSG message;
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }

    // Pixels of the status line between x0 and x1 that are not the bar's light grey.
    int inkIn(int x0, int x1) {
        RECT client;
        GetClientRect(mainWindow, &client);
        HDC hdc = GetDC(mainWindow);
        int ink = 0;
        // The bar fills the last statusLineHeight rows of the client area. Three rows at its top
        // and bottom are left out, so edge lines there do not count as ink.
        for (int y = client.bottom - statusLineHeight + 3; y < client.bottom - 3; ++y)
            for (int x = x0; x < x1; ++x) {
                COLORREF c = GetPixel(hdc, x, y);
                // Both greys count as background; a pixel of any other colour is ink.
                if (c != RGB(192, 192, 192) && c != RGB(195, 195, 195)) ++ink;
            }
        ReleaseDC(mainWindow, hdc);
        return ink;
    }
};

}  // namespace

TEST_F(MainWindowTest, FrameHasCaptionMenuAndBlueClient) {
    char caption[40];
    GetWindowText(mainWindow, caption, sizeof caption);
    EXPECT_STREQ(caption, "Kurslupe  V1.2");
    HMENU menu = GetMenu(mainWindow);
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    // Positions count from 0, so this is the third entry of the third popup.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 2), 2), 302u);
    // GW_CHILD gives the child at the top of the Z order, so the status line must not be a child
    // window lying above the MDI client.
    EXPECT_EQ(GetWindow(mainWindow, GW_CHILD), mdiClient);

    RECT client;
    GetClientRect(mdiClient, &client);
    HDC hdc = GetDC(mdiClient);
    // One pixel in the middle stands for the whole area; it reads blue only as long as no child
    // window covers it.
    EXPECT_EQ(GetPixel(hdc, client.right / 2, client.bottom / 2), RGB(0, 0, 255));
    ReleaseDC(mdiClient, hdc);
}

TEST_F(MainWindowTest, HintFollowsTheHighlightedItem) {
    ScriptedUser user;
    // The start values make a step that never ran fail the test: 0 is not above 20, and -1 is not
    // 0.
    int inkWithHint = 0, hintAfterPopup = -1, inkAfterClose = -1;
    user.then([&] { user.openMenu(mainWindow, 2); })
        .then([&] { user.hoverMenuItem(302); })
        .then([&] {
            EXPECT_EQ(menuHintId, 302);
            inkWithHint = inkIn(310, 600);
            user.openMenu(mainWindow, 3);  // the next popup title: no hint
        })
        .then([&] {
            hintAfterPopup = menuHintId;
            // Highlights an item again, because the popup title has already cleared menuHintId;
            // otherwise the check after closing would pass even if closing the menu cleared
            // nothing.
            user.hoverMenuItem(415);
        })
        .then([&] { user.closeMenu(); })
        .then([&] {
            // Messages left over from closing the menu, repaints included, have to be handled
            // before the hint id and the pixels are read.
            pump();
            EXPECT_EQ(menuHintId, 0);
            inkAfterClose = inkIn(310, 600);
        });
    user.run([this] { pump(); });
    EXPECT_GT(inkWithHint, 20);
    EXPECT_EQ(hintAfterPopup, 0);
    EXPECT_EQ(inkAfterClose, 0);
}

TEST_F(MainWindowTest, HintTableCoversEveryItem) {
    struct Case {
        WORD command;
        const char* text;
    };
    // The lowest and highest ids here, 99 and 700, lie far apart, so the lookup must go by command
    // id and not by a position in the menu.
    const Case cases[] = {{99, "Information über das Programm"},
                          {302, "Übertragen der Börsenkurse aus BayernText"},
                          {430, "Berechnung der Rendite"},
                          {700, "Lizenzbedingungen & Beschreibung der Funkionen"}};
    for (const Case& c : cases) {
        char text[128];
        ASSERT_GT(LoadString(programInstance, menuHintString(c.command), text, sizeof text), 0);
        EXPECT_STREQ(text, c.text);
    }
    // An id without a table entry gives string id 0, the same answer that separators get.
    EXPECT_EQ(menuHintString(111), 0u);
}

// The menu bar and the hints come from the one command table: every command of the menu has
// a hint text in the string table, every separator none.
TEST_F(MainWindowTest, EveryMenuCommandHasItsHint) {
    HMENU bar = GetMenu(mainWindow);
    ASSERT_EQ(GetMenuItemCount(bar), 7);
    int commands = 0;
    for (int popup = 0; popup < GetMenuItemCount(bar); ++popup) {
        HMENU items = GetSubMenu(bar, popup);
        for (int position = 0; position < GetMenuItemCount(items); ++position) {
            // GetMenuItemID gives 0 for a separator. A nested popup would give -1, which becomes
            // 65535 here and would be treated as a command that needs a hint.
            const WORD id = static_cast<WORD>(GetMenuItemID(items, position));
            SCOPED_TRACE(id);
            if (id == 0) {
                EXPECT_EQ(menuHintString(id), 0u);
                continue;
            }
            char text[128];
            EXPECT_GT(LoadString(programInstance, menuHintString(id), text, sizeof text), 0);
            ++commands;
        }
    }
    // The exact count keeps the loops from passing over an empty menu; whoever adds or removes a
    // menu command has to change it.
    EXPECT_EQ(commands, 29);
}

TEST_F(MainWindowTest, ClockAndMemoryComeWithTheTimer) {
    // UpdateWindow paints at once without going through the queue, so no timer message is
    // dispatched between the repaint and the two checks for an empty bar.
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
    EXPECT_EQ(inkIn(5, 95), 0);  // right after a repaint: bar and dividers only
    EXPECT_EQ(inkIn(140, 290), 0);

    // Moves the platform's clock instead of sleeping; the timer message that falls due is then
    // delivered by pump().
    platform::clock::advance(2000);
    pump();
    EXPECT_EQ(clockDue, 0);
    EXPECT_GT(inkIn(5, 95), 20);
    EXPECT_GT(inkIn(140, 290), 20);

    // The memory figure stands wholly inside its field, which ends at x 95.
    char text[64];
    // Bytes are turned into MByte with six decimals: 16777216 free bytes give "16.000000 MByte".
    // The figure is measured from the current freeMemory, so the width checked depends on its
    // number of digits.
    int length = std::snprintf(text, sizeof text, "%2.6f MByte", freeMemory / 1024.0 / 1024.0);
    HDC hdc = GetDC(mainWindow);
    // The extent is taken with the font selected into the DC, so the small font has to be in place
    // before measuring. The old one goes back before the DC is released.
    HGDIOBJ old = SelectObject(hdc, smallScreenFont);
    // GetTextExtent packs the width into the low word and the height into the high word.
    EXPECT_LE(int(LOWORD(GetTextExtent(hdc, text, length))), 95) << text;
    SelectObject(hdc, old);
    ReleaseDC(mainWindow, hdc);
}

// Numbers beside the table's commands, those with only a hint (100, 425, 430) and those far
// beyond: none opens a dialog or a message, calls the help, ends the program or leaves the
// main window disabled or inactive.
TEST_F(MainWindowTest, CommandsOutsideTheTableOpenNothingAndEndNothing) {
    platform::clearRecordedWinHelpCalls();
    for (WORD id : {0,   98,  100, 101, 103, 111, 199, 201, 205, 301,  307,
                    401, 425, 430, 421, 501, 509, 602, 606, 701, 4321, 0xFFFF}) {
        SCOPED_TRACE(id);
        ScriptedUser user;
        LRESULT result = -1;
        user.run([&] { result = SendMessage(mainWindow, WM_COMMAND, id, 0); });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(user.messageBoxes().empty());
        EXPECT_EQ(GetActiveWindow(), mainWindow);
        EXPECT_TRUE(IsWindowEnabled(mainWindow));
        MSG quit;
        EXPECT_FALSE(PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    EXPECT_TRUE(platform::recordedWinHelpCalls().empty());
    EXPECT_TRUE(IsWindow(mainWindow));
}

// Quote correction, export and the charts begin with the selection box; only the correction
// keeps the days without a price in the series.
TEST_F(MainWindowTest, QuoteCommandsBeginWithTheSelectionBox) {
    for (WORD command : {102, 104, 400, 405, 410}) {
        SCOPED_TRACE(command);
        std::string caption;
        ScriptedUser user;
        user.then([&] {
                caption = user.caption();
                user.selectLine(104, 0);
            })
            .then([&] { user.click(IDOK); });
        // The correction goes on to its dialog, the ASCII export to the file dialog for its
        // target, the charts to the chart window; the user cancels each.
        std::string next;
        // This third step is queued before run() starts, although it acts only in the dialog that
        // follows the selection box.
        user.then([&] {
            next = user.caption();
            user.click(IDCANCEL);
        });
        user.run([command] { SendMessage(mainWindow, WM_COMMAND, command, 0); });
        EXPECT_EQ(caption, "Wahl Box");
        if (command == 104) EXPECT_EQ(next, "Speichern unter ...");
        // The correction and the three charts carry the chosen security's name as their caption,
        // so this also shows that the choice reached currentSecurity.
        if (command >= 400 || command == 102) EXPECT_EQ(next, std::string(currentSecurity.name));
        EXPECT_TRUE(user.messageBoxes().empty());
        EXPECT_EQ(currentSecurity.keepEmptyDays, command == 102 ? 1 : 0);
        EXPECT_GE(currentSecurity.seriesCount, 2500);
        int empty = 0;
        // Each comparison adds 1 for a day whose price is 0. For the correction such days are
        // allowed but not demanded, so its count is not checked.
        for (int i = 0; i < currentSecurity.seriesCount; ++i) empty += currentSecurity.series[i].price == 0;
        if (command != 102) EXPECT_EQ(empty, 0);
    }
}

TEST_F(MainWindowTest, MenuCommandsOpenTheirDialogs) {
    struct Case {
        WORD command;
        int closeWith;     // the card test closes only with its OK button
        int control;       // a control only this command's dialog has (0: the caption tells)
        const char* name;  // that control's accessible name
    };
    // "KQ RAM Löschen" and "KQ Test" open the same card test dialog. The teletext page dialog
    // and the stored texts share their caption, so a control of each tells them apart.
    const Case cases[] = {{200, IDOK, 600, "Videosignal Test"},
                          {204, IDOK, 600, "Videosignal Test"},
                          {202, IDCANCEL, 2000, "Adresse :"},
                          {302, IDCANCEL, 5552, "zweifach"},
                          {304, IDCANCEL, 420, "432"},
                          {109, IDCANCEL, 5503, "Linken"},
                          {300, IDCANCEL, 4500, "Start"},
                          {500, IDCANCEL},
                          {502, IDCANCEL},
                          {504, IDCANCEL},
                          {506, IDCANCEL},
                          {508, IDCANCEL},
                          {600, IDCANCEL},
                          {601, IDCANCEL},
                          {603, IDCANCEL},
                          {605, IDCANCEL}};
    std::vector<std::string> captions;
    for (const Case& c : cases) {
        ScriptedUser user;
        std::string name;
        user.then([&] {
            captions.push_back(user.caption());
            if (c.control && GetDlgItem(user.dialog(), c.control)) name = user.accessibleName(c.control);
            user.click(c.closeWith);
        });
        user.run([&] { SendMessage(mainWindow, WM_COMMAND, c.command, 0); });
        EXPECT_TRUE(user.messageBoxes().empty()) << c.command;
        if (c.control) EXPECT_EQ(name, c.name) << c.command;
    }
    ASSERT_EQ(captions.size(), std::size(cases));
    EXPECT_EQ(captions[0], captions[1]);
    for (const auto& caption : captions) EXPECT_FALSE(caption.empty());
    EXPECT_NE(captions[2], captions[0]);
    const std::vector<std::string> depotCaptions(captions.begin() + 7, captions.end());
    EXPECT_EQ(depotCaptions,
              (std::vector<std::string>{"Depot ", "Datei öffnen ...", "Depot umbenennen ...", "Depot kopieren ...",
                                        "Depotdatei löschen ...", "Datei öffnen ...", "Depotarchiv umbenennen ...",
                                        "Depotarchiv kopieren ...", "Archivdatei löschen ..."}));
}

// A click on the main window while a dialog of a menu command is open activates the dialog
// again, as on the old desktop: Esc and Return still reach it.
TEST_F(MainWindowTest, AClickOnTheMainWindowLeavesTheKeysWithTheOpenDialog) {
    struct Case {
        WORD command;
        void (*key)(ScriptedUser&);
    };
    const Case cases[] = {{420, [](ScriptedUser& u) { u.escape(); }},  // "Gewinner / Verlierer"
                          {415, [](ScriptedUser& u) { u.enter(); }}};  // "gleitende Durchschnitte"
    for (const Case& c : cases) {
        ScriptedUser user;
        HWND dialog = 0;
        user.then([&] {
                dialog = user.dialog();
                user.clickWindow(mainWindow);
            })
            .then([&] {
                EXPECT_EQ(GetActiveWindow(), dialog) << c.command;
                c.key(user);
            });
        user.run([&] { SendMessage(mainWindow, WM_COMMAND, c.command, 0); });
        EXPECT_NE(dialog, 0) << c.command;
        EXPECT_FALSE(IsWindow(dialog)) << c.command;
        EXPECT_TRUE(user.messageBoxes().empty()) << c.command;
    }
}

TEST_F(MainWindowTest, HelpIndexFromTheMenu) {
    ScriptedUser user;
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 700, 0); });
    const auto& calls = platform::recordedWinHelpCalls();
    // Nothing is cleared beforehand, so this also requires that starting the program has not
    // called WinHelp itself.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "KQ_HELP.HLP");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_INDEX));
}

TEST_F(MainWindowTest, DeleteCommandsReportTheOutcome) {
    dos::mkdir("\\kq_daten");
    dos::mkdir("\\kq_daten\\depot");
    dos::fclose(dos::fopen("\\kq_daten\\depot\\alt.qxd", "wb"));
    // The path is set directly, as a dialog would leave it, because deleteCurrentDepotFile takes
    // its target from this global.
    std::strcpy(currentDepotPath, "C:\\KQ_DATEN\\DEPOT\\ALT.QXD");

    ScriptedUser user;
    // One answer for each of the two boxes. The first call removes the file and the second finds
    // it gone, so success and failure are both seen with the same path.
    user.answer(IDOK).answer(IDOK);
    user.run([] {
        deleteCurrentDepotFile();
        deleteCurrentDepotFile();
    });

    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Datei\nC:\\KQ_DATEN\\DEPOT\\ALT.QXD\nist gelöscht!",
                                                        "kann Datei\nC:\\KQ_DATEN\\DEPOT\\ALT.QXD\nnicht löschen !"}));
    for (const auto& box : user.messageBoxes()) {
        EXPECT_EQ(box.caption, "Meldung");
        EXPECT_EQ(box.flags, 0u);
    }
    // Mode 0 only asks whether the file exists; a result other than 0 means it does not.
    EXPECT_NE(dos::access("\\kq_daten\\depot\\alt.qxd", 0), 0);
}

TEST_F(MainWindowTest, ArchiveDeleteCommandDeletesTheFileChosenInItsListing) {
    dos::mkdir("\\kq_daten");
    dos::mkdir("\\kq_daten\\depot");
    // Two files that differ only in their extension: the first line of the listing must be the
    // archive, and deleting it must leave its neighbour alone.
    for (const char* name : {"\\kq_daten\\depot\\alt.qxd", "\\kq_daten\\depot\\alt.qxa"})
        dos::fclose(dos::fopen(name, "wb"));
    ScriptedUser user;
    user.then([&] { user.selectLine(2404, 0); })
        .then([&] {
            EXPECT_EQ(user.text(2400), "alt.qxa");
            user.click(IDOK);
        })
        .answer(IDOK);
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 605, 0); });
    EXPECT_EQ(boxTexts(user),
              (std::vector<std::string>{"Datei\n" + std::string(currentDepotPath) + "\nist gelöscht!"}));
    // The drive letter is skipped, so the test holds whichever drive is current; the box text
    // above is built from the same global for that reason.
    EXPECT_STREQ(currentDepotPath + 1, ":\\KQ_DATEN\\DEPOT\\ALT.QXA");
    EXPECT_NE(dos::access("\\kq_daten\\depot\\alt.qxa", 0), 0);
    EXPECT_EQ(dos::access("\\kq_daten\\depot\\alt.qxd", 0), 0);  // the depot stays
}

TEST_F(MainWindowTest, TheAsciiExportWritesTheChosenSecuritysSeries) {
    ScriptedUser user;
    user.then([&] { user.selectLine(104, 0); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            EXPECT_EQ(user.caption(), "Speichern unter ...");
            // Typed without an extension; the file read below shows that .TXT is added.
            user.replaceText(2400, "KURSE");
        })
        .then([&] { user.click(IDOK); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 104, 0); });
    EXPECT_TRUE(user.messageBoxes().empty());
    const std::string text = readFile("\\kq_daten\\kq_text\\KURSE.TXT");
    ASSERT_GE(currentSecurity.seriesCount, 2500);
    // One line for each day of the series, so the line feeds must match its length exactly.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), currentSecurity.seriesCount);
    const SeriesPoint& first = currentSecurity.series[0];
    char line[40];
    // A price is held in hundredths: 12345 on 3 March 1992 gives "03031992 123.45" and the line
    // end.
    std::snprintf(line, sizeof line, "%02d%02d%04d %5.2f\r\n", first.day, first.month, first.year, first.price / 100.0);
    std::string expected = line;
    // Counted from the end come line feed, carriage return and two decimals, so the fifth
    // character from the end is the point, which the export writes as a comma.
    expected[expected.size() - 5] = ',';
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}
