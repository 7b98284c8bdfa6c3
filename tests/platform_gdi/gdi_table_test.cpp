// The handle table at its limit, in a program of its own: once it is full, freed handles are
// taken again, the lowest first, and objects selected in a context still stay alive when
// deleted. (The other GDI tests run on a table that has not reached its limit.)
#include <vector>

#include <gtest/gtest.h>

#include "win/windows.h"

namespace {

TEST(GdiTable, AFullTableGivesTheLowestFreedHandleAgainAndKeepsSelectedObjectsAlive) {
    HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    std::vector<HPEN> pens;
    for (HPEN pen; (pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3))) != 0;) pens.push_back(pen);
    ASSERT_GT(pens.size(), 60000u);
    EXPECT_EQ(CreateSolidBrush(RGB(0, 0, 0)), 0);  // full

    const HPEN low = pens[10], high = pens[pens.size() - 10];
    EXPECT_TRUE(DeleteObject(high));
    EXPECT_TRUE(DeleteObject(low));
    HBRUSH first = CreateSolidBrush(RGB(9, 9, 9)), second = CreateSolidBrush(RGB(8, 8, 8));
    EXPECT_EQ(first, low);
    EXPECT_EQ(second, high);
    EXPECT_EQ(CreateSolidBrush(RGB(0, 0, 0)), 0);

    // A pen deleted while selected stays until the context lets go of it.
    HGDIOBJ previous = SelectObject(dc, pens[20]);
    EXPECT_TRUE(DeleteObject(pens[20]));
    EXPECT_EQ(CreateSolidBrush(RGB(0, 0, 0)), 0);
    SelectObject(dc, previous);
    HBRUSH third = CreateSolidBrush(RGB(7, 7, 7));
    EXPECT_EQ(third, pens[20]);

    for (HGDIOBJ object : {HGDIOBJ(first), HGDIOBJ(second), HGDIOBJ(third)}) DeleteObject(object);
    for (HPEN pen : pens)
        if (pen != low && pen != high && pen != pens[20]) DeleteObject(pen);
    DeleteDC(dc);
}

}  // namespace
