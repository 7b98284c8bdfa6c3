// Windows and their queue: a frame's client area, the order in which a window and its
// children learn that they go, timers on the platform clock, registered messages and WM_QUIT,
// and how often a look at an empty queue lets Qt deliver its input.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>

#include <optional>
#include <vector>

#include "form_fixture.h"
#include "platform/clock.h"
#include "scripted_user.h"
#include "user_control.h"
#include "win/windows.h"

using namespace usertest;

namespace {

TEST(Frames, ClientAreaExcludesCaptionFrameAndMenuAndReachesWmSize) {
    static const MenuTemplate menu{101, {{"&Datei", {{110, "&Beenden"}}}}};
    RegisterMenu(app, menu);
    HWND frame = makeFrame(LoadMenu(app, MAKEINTRESOURCE(101)));
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, 792);
    EXPECT_EQ(client.bottom, 553);
    HWND child = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame, HMENU(1), app, nullptr);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), child);
    EXPECT_EQ(SendMessage(child, WM_MDIGETACTIVE, 0, 0), 0);
    platform::resetWindows();
}

struct Heard {
    HWND window;
    int children;  // still there when it heard WM_DESTROY
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* out) {
    *out << "{window " << h.window << ", " << h.children << " children}";
}

// As on Windows a window hears WM_DESTROY first, while its children are still there, then each
// child in turn, a child's children before its next sibling; none of them is left afterwards.
TEST(Windows, DestroyWindowTellsTheWindowBeforeItsChildren) {
    static std::vector<Heard> heard;
    heard.clear();
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpszClassName = "TESTDESTROY";
        wc.hInstance = app;
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_DESTROY) {
                int children = 0;
                for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children += IsWindow(c);
                heard.push_back({h, children});
            }
            return DefWindowProc(h, m, w, l);
        };
        registered = RegisterClass(&wc);
    }
    HWND top = CreateWindow("TESTDESTROY", "Rahmen", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, app, nullptr);
    HWND first = CreateWindow("TESTDESTROY", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, HMENU(1), app, nullptr);
    HWND inner = CreateWindow("TESTDESTROY", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, first, HMENU(2), app, nullptr);
    HWND second = CreateWindow("TESTDESTROY", "", WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, top, HMENU(3), app, nullptr);
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_EQ(heard, (std::vector<Heard>{{top, 2}, {first, 1}, {inner, 0}, {second, 0}}));
    for (HWND h : {top, first, inner, second}) EXPECT_FALSE(IsWindow(h)) << h;
    platform::resetWindows();
}

TEST(Timers, WmTimerComesThroughTheQueueOnThePlatformClock) {
    platform::clock::useVirtual();
    HWND frame = makeFrame();
    ASSERT_EQ(SetTimer(frame, 1, 2000, nullptr), 1);
    MSG msg;
    platform::clock::advance(1000);
    bool early = false;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        early = early || msg.message == WM_TIMER;
        DispatchMessage(&msg);
    }
    platform::clock::advance(1000);
    bool due = false;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        due = due || (msg.message == WM_TIMER && msg.wParam == 1 && msg.hwnd == frame);
        DispatchMessage(&msg);
    }
    EXPECT_FALSE(early);
    EXPECT_TRUE(due);
    EXPECT_TRUE(KillTimer(frame, 1));
    EXPECT_FALSE(KillTimer(frame, 1));
    platform::resetWindows();
}

TEST(Messages, RegisteredMessagesAndPostQuit) {
    UINT a = RegisterWindowMessage("KQ_InsideDrawStatusLine");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("kq_insidedrawstatusline"), a);
    EXPECT_NE(RegisterWindowMessage("anderer"), a);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3);
}

// A wait looks at its queue fifty times a second: each look at an empty queue lets Qt deliver
// its input once, with or without a scripted user that has nothing to do then.
TEST(Messages, PeekMessageOnAnEmptyQueueRunsTheQtPumpOnce) {
    HWND frame = makeFrame();
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    int pumps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++pumps; });
    std::vector<int> perLook;
    for (bool scripted : {false, true}) {
        std::optional<platform::testing::ScriptedUser> user;
        if (scripted) user.emplace();
        pumps = 0;
        EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        perLook.push_back(pumps);
    }
    QObject::disconnect(counting);
    EXPECT_EQ(perLook, (std::vector<int>{1, 1}));
    platform::resetWindows();
}

// A wait for input ends at once for a message in the queue or for input the controls answered
// (a click inside the wait); without either it lasts its time, which the virtual clock passes.
TEST_F(Dialogs, MsgWaitForMultipleObjectsEndsWithInputOrAtItsTime) {
    struct Wait {
        DWORD result;
        uint64_t passedMs;
    };
    std::vector<Wait> waits;
    auto wait = [&](DWORD milliseconds) {
        const uint64_t before = platform::clock::nowMicros();
        const DWORD result = MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
        waits.push_back({result, (platform::clock::nowMicros() - before) / 1000});
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    };
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && HIWORD(l) == BN_CLICKED) {
            wait(5000);
            PostMessage(h, WM_COMMAND, 999, 0);
            wait(5000);
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    platform::testing::ScriptedUser user;
    user.then([&] { user.click(998); })
        .thenWhenWaiting([&] { user.click(998); })
        .then([&] { user.click(203); })  // inside the first wait of the second click
        .thenWhenWaiting([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 11);
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_EQ(waits[0].result, DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(waits[0].passedMs, 5000u);
    EXPECT_EQ(waits[1].result, DWORD(WAIT_OBJECT_0));  // the posted message
    EXPECT_EQ(waits[1].passedMs, 0u);
    EXPECT_EQ(waits[2].result, DWORD(WAIT_OBJECT_0));  // the click on the check box
    EXPECT_EQ(waits[2].passedMs, 0u);
    EXPECT_EQ(waits[3].result, DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(waits[3].passedMs, 0u);
}

}  // namespace
