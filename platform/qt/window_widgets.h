// The Qt widgets that stand for windows without a native Qt control: windows with a window
// procedure, dialogs, owner-drawn buttons and the frame of a top-level window. Internal.
#pragma once

#include <QWidget>

#include "win/types.h"

class QMenuBar;

namespace platform::qt {

// Shows the window's retained surface and turns Qt input into window messages.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(HWND hwnd, QWidget* parent);
    HWND hwnd() const { return hwnd_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    HWND hwnd_;
    bool pressed_ = false;
};

// A top-level overlapped window: menu bar (if any) above the client surface.
class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hwnd);
    SurfaceWidget* client() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HWND hwnd_;
    QMenuBar* menuBar_;
    SurfaceWidget* client_;
};

}  // namespace platform::qt
