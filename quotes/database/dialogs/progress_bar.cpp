#include "progress_bar.h"

ProgressBar::ProgressBar(HWND dialog, int id)
    : control(GetDlgItem(dialog, id)),
      dc(GetDC(control)),
      green(CreateSolidBrush(RGB(0, 255, 0))),
      previousBrush(SelectObject(dc, green)),
      previousCursor(SetCursor(LoadCursor(0, IDC_WAIT))) {
    GetClientRect(control, &client);
}

ProgressBar::~ProgressBar() {
    ShowWindow(control, SW_HIDE);  // erases the bar
    ShowWindow(control, SW_SHOW);
    SelectObject(dc, previousBrush);
    DeleteObject(green);
    ReleaseDC(control, dc);
    SetCursor(previousCursor);
}

int ProgressBar::rightEdge(int done, int total, int width) {
    if (total <= 0) return width;
    return int((long long)done * width / total) + 2;
}

void ProgressBar::show(int done, int total) {
    const int right = client.left + rightEdge(done, total, client.right - client.left);
    if (right == drawnRight) return;
    drawnRight = right;
    Rectangle(dc, client.left, client.top, right, client.bottom);
    // The copy gives the dialog no time to paint, so the grown bar goes to the screen now.
    UpdateWindow(control);
}
