// Menus: what WM_MENUSELECT tells the frame while a person moves through them, and the menu
// from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <utility>
#include <vector>

#include "form_fixture.h"
#include "platform/clock.h"
#include "scripted_user.h"
#include "user_control.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using namespace usertest;

namespace {

TEST_F(Dialogs, MenuSelectReportsItemsPopupsAndTheClose) {
    static const MenuTemplate menu{
        100, {{"&Datei", {{102, "&Kurse"}, {0, ""}, {110, "&Beenden"}}}, {"&Hilfe", {{700, "&Index"}}}}};
    RegisterMenu(app, menu);
    std::vector<std::pair<WPARAM, WORD>> seen;
    menuSelects = &seen;
    HMENU bar = LoadMenu(app, MAKEINTRESOURCE(100));
    ASSERT_NE(bar, 0);
    HMENU file = GetSubMenu(bar, 0);
    HWND frame = makeFrame(bar);
    ScriptedUser user;
    MSG msg{};
    user.then([&] { user.openMenu(frame, 0); }).then([&] { user.hoverMenuItem(110); }).then([&] {
        user.chooseMenuItem(102);
    });
    user.run([&] {
        while (GetMessage(&msg, 0, 0, 0)) {
            if (msg.message == WM_COMMAND) break;
            DispatchMessage(&msg);
        }
    });
    menuSelects = nullptr;
    EXPECT_EQ(msg.message, UINT(WM_COMMAND));
    EXPECT_EQ(msg.wParam, 102);
    // The popup as it opens, each item the pointer highlights, and the close.
    const std::vector<std::pair<WPARAM, WORD>> expected{
        {file, MF_POPUP | MF_HILITE}, {110, MF_HILITE}, {102, MF_HILITE}, {0, 0xFFFF}};
    EXPECT_EQ(seen, expected);
}

// The menu from the keyboard, as on the old desktop: F10 or a lone Alt highlights the first
// title, the arrows move, Down opens, Enter chooses, Esc leaves; the titles need no mnemonics.
TEST(KeyboardMenus, F10ArrowsAndEnterChooseAnItemAndAltThenEscLeaves) {
    static const MenuTemplate menu{103, {{"Datei", {{110, "Laden"}, {111, "Beenden"}}}, {"Test", {{120, "KQ Test"}}}}};
    RegisterMenu(app, menu);
    platform::clock::useVirtual();
    HWND frame = makeFrame(LoadMenu(app, MAKEINTRESOURCE(103)));
    auto* bar = platform::widgetOf(frame)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<WPARAM> commands;
    frameCommands = &commands;
    QString afterF10, afterRight, afterAlt;
    bool openAfterF10 = true, openAfterDown = false, barAfterEsc = true;
    ScriptedUser user;
    auto title = [&] { return bar->activeAction() ? bar->activeAction()->text() : QString(); };
    user.then([&] { user.key(VK_F10); })
        .then([&] {
            afterF10 = title();
            openAfterF10 = QApplication::activePopupWidget() != nullptr;
            user.key(VK_RIGHT);
        })
        .then([&] {
            afterRight = title();
            user.key(VK_DOWN);
        })
        .then([&] {
            openAfterDown = QApplication::activePopupWidget() != nullptr;
            user.key(VK_RETURN);
        })
        .then([&] { QTest::keyClick(platform::widgetOf(frame), Qt::Key_Alt); })
        .then([&] {
            afterAlt = title();
            user.key(VK_ESCAPE);
        })
        .then([&] {
            barAfterEsc = bar->activeAction() != nullptr;
            PostQuitMessage(0);
        });
    user.run([] {
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    frameCommands = nullptr;
    EXPECT_EQ(afterF10, "Datei");
    EXPECT_FALSE(openAfterF10);
    EXPECT_EQ(afterRight, "Test");
    EXPECT_TRUE(openAfterDown);
    EXPECT_EQ(commands, (std::vector<WPARAM>{120}));
    EXPECT_EQ(afterAlt, "Datei");
    EXPECT_FALSE(barAfterEsc);
    platform::resetWindows();
}

}  // namespace
