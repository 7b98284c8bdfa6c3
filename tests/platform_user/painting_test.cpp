// Painting: an owner-drawn button draws into its surface, and only what changed is painted
// again, once.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "paint_count.h"
#include "scripted_user.h"
#include "surface.h"
#include "user_control.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using namespace usertest;

namespace {

TEST_F(Dialogs, OwnerDrawnButtonPaintsIntoItsSurface) {
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            EXPECT_EQ(item->CtlType, UINT(ODT_BUTTON));
            EXPECT_EQ(item->itemAction, UINT(ODA_DRAWENTIRE));
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(item->hDC, &item->rcItem, red);
            DeleteObject(red);
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    COLORREF inside = 0;
    user.then([&] { inside = user.pixel(600, 3, 3); }).then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    EXPECT_EQ(inside, RGB(255, 0, 0));
    EXPECT_GE(log.countMessage(WM_DRAWITEM, 600), 1);
}

// InvalidateRect of the whole dialog, as the chart's right click does: the owner-drawn button
// draws anew and is the only widget painted again, once; the dialog's grey and the controls
// that did not change are not painted.
TEST_F(Dialogs, OnlyWhatChangedIsPaintedAgainAndOnce) {
    int colour = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            HBRUSH brush = CreateSolidBrush(colour % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
            FillRect(item->hDC, &item->rcItem, brush);
            DeleteObject(brush);
            return TRUE;
        }
        if (m == WM_RBUTTONDOWN) {
            ++colour;
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    platform::testing::PaintCount paints;
    ScriptedUser user;
    std::vector<const QWidget*> painted;
    std::vector<std::string> names;
    QWidget* button = nullptr;
    int events = 0;
    QRegion area, whole;
    user.then([&] {
            paints.clear();
            user.rightClick({2, 2});
        })
        .then([&] {
            button = platform::widgetOf(user.item(600));
            painted = paints.painted();
            names = paints.names();
            events = paints.events(button);
            area = paints.area(button);
            whole = QRegion(button->rect());
            EXPECT_EQ(user.pixel(600, 3, 3), RGB(255, 0, 0));
        })
        .then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    EXPECT_EQ(painted, std::vector<const QWidget*>{button}) << testing::PrintToString(names);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(area, whole);
}

// A window with a procedure paints inside the area BeginPaint hands it, whatever it draws; the
// widget shows exactly that area again.
TEST(Painting, AWindowIsPaintedOnceInItsInvalidArea) {
    static int painting = 0;
    WNDCLASS wc{};
    wc.lpszClassName = "TESTPAINT";
    wc.hInstance = app;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
        // The whole client area, even without a clip of the program's own: what is drawn stays
        // inside the invalid area.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SelectClipRgn(dc, 0);
        RECT all;
        GetClientRect(h, &all);
        HBRUSH brush = CreateSolidBrush(painting % 2 ? RGB(0, 128, 0) : RGB(128, 0, 0));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EndPaint(h, &ps);
        ++painting;
        return 0;
    };
    RegisterClass(&wc);
    HWND frame = makeFrame();
    HWND child = CreateWindow("TESTPAINT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, frame, HMENU(1), app, nullptr);
    HWND label = CreateWindow("STATIC", "Kurs", WS_CHILD | WS_VISIBLE, 10, 120, 80, 20, frame, HMENU(2), app, nullptr);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    platform::testing::PaintCount paints;
    painting = 1;
    const RECT part{20, 30, 60, 40};
    InvalidateRect(child, &part, TRUE);
    InvalidateRect(label, nullptr, TRUE);
    UpdateWindow(frame);
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    QWidget* widget = platform::widgetOf(child);
    const QImage* picture = platform::qt::surfaceOf(child);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixel(25, 35), qRgb(0, 128, 0));
    EXPECT_EQ(picture->pixel(5, 5), qRgb(128, 0, 0));
    EXPECT_EQ(picture->pixel(65, 35), qRgb(128, 0, 0));
    EXPECT_EQ(painting, 2);
    EXPECT_EQ(paints.painted(), std::vector<const QWidget*>{widget}) << testing::PrintToString(paints.names());
    EXPECT_EQ(paints.events(widget), 1);
    EXPECT_EQ(paints.area(widget), QRegion(20, 30, 40, 10));
    platform::resetWindows();
}

}  // namespace
