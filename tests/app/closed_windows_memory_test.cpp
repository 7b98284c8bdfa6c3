// A closed window gives back what it held: its picture, its widgets and its record. Every
// dialog of the program opened and closed a hundred times, and a hundred daily charts shown
// through their menu, leave the heap where it was.
#include <malloc.h>

#include <vector>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "shell_fixture.h"
#include "user_control.h"
#include "win/resources.h"

using platform::testing::ScriptedUser;

namespace {

// What the heap may gain over a whole run from the toolkit's tables growing a step now and then
// (up to about 120 kB); a closed chart window used to keep 3 MB, a dialog cycle 0.8 MB, the
// drawing of a chart 7 kB of handle table.
constexpr long long tolerance = 512 * 1024;

// Bytes the program holds on the heap now, mapped blocks included.
long long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return (long long)(info.uordblks + info.hblkhd);
}

BOOL templateOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::vector<WORD> programTemplates() {
    std::vector<WORD> ids;
    for (int id = 1; id <= 0xFFFF; ++id)
        if (FindDialogTemplate(programInstance, MAKEINTRESOURCE(id))) ids.push_back(WORD(id));
    return ids;
}

// One open and close of each template, and of each kind of message box.
void openAndCloseEach(const std::vector<WORD>& templates) {
    for (WORD id : templates) {
        ScriptedUser user;
        user.then([&] { EndDialog(user.dialog(), IDCANCEL); });
        user.run([&] {
            return DialogBoxParam(programInstance, MAKEINTRESOURCE(id), mainWindow, FARPROC(&templateOnly), 0);
        });
    }
    ScriptedUser user;
    user.answer(IDOK).answer(IDOK);
    user.run([] {
        MessageBox(mainWindow, "Kurse\nSpeichern ?", "Meldung", MB_OK);
        BWCCMessageBox(mainWindow, "Kurse\nSpeichern ?", "Meldung", MB_OK);
    });
}

class ClosedWindowsMemory : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
    }
};

TEST_F(ClosedWindowsMemory, EveryDialogOpenedAndClosedAHundredTimesLeavesTheHeapFlat) {
    const std::vector<WORD> templates = programTemplates();
    ASSERT_GE(templates.size(), 20u);
    // The first rounds fill the caches of fonts, glyphs and styles that every later one uses
    // (about 150 kB in the first ten).
    for (int round = 0; round < 20; ++round) openAndCloseEach(templates);
    const long long before = heapInUse();
    for (int round = 0; round < 100; ++round) openAndCloseEach(templates);
    const long long grown = heapInUse() - before;
    const long long cycles = 100 * (long long)(templates.size() + 2);
    EXPECT_LT(grown, tolerance) << grown / cycles << " bytes per dialog cycle over " << cycles << " cycles";
}

// Analyse > Tageskurse: the selection box and the chart of a security, OK for the next one.
TEST_F(ClosedWindowsMemory, AHundredDailyChartsLeaveTheHeapFlat) {
    constexpr int charts = 110;
    long long before = 0, after = 0;
    ScriptedUser user;
    for (int chart = 0; chart < charts; ++chart) {
        user.then([&, chart] {
                // The same moment each time: the box open again, before the choice.
                if (chart == 10) before = heapInUse();
                if (chart == charts - 1) after = heapInUse();
                user.selectLine(104, chart % 7);
            })
            .then([&] { user.click(IDOK); })
            .then([&] { user.click(IDOK); });
    }
    user.then([&] { user.click(IDCANCEL); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 400, 0); });
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_LT(after - before, tolerance) << (after - before) / (charts - 11) << " bytes per chart";
}

}  // namespace
