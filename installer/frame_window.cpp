/*
 * Makes the installer's main window and answers its messages. Creation comes first: it stores the
 * frame handle, resets the conversation state and makes the MDI client, on which painting, sizing
 * and default handling rely. DDE answers and the close request go on to the conversation
 * functions.
 */
#include "frame_window.h"

#include "app/framework/frame_paint.h"
#include "progman_conversation.h"

// Set during WM_CREATE; messages that reach the frame earlier pass 0 to DefFrameProc.
HWND installerMdiClient = 0;

namespace {

void onCreate(HWND hwnd, HINSTANCE instance) {
    CLIENTCREATESTRUCT client;
    client.hWindowMenu = 0;
    client.idFirstChild = 2000;
    // Made without a size, since WM_SIZE stretches it over the frame's client area. For a child
    // window the menu parameter is the child identifier, here 1.
    installerMdiClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                      static_cast<HMENU>(1), instance, &client);
    fillClientBlue(hwnd);
}

}  // namespace

LRESULT installerFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        frameWindow = hwnd;
        startConversationState();
        onCreate(hwnd, reinterpret_cast<CREATESTRUCT*>(lParam)->hInstance);
        return 0;
    case WM_PAINT:
        // There is no BeginPaint here, so the update region is cleared by hand; otherwise Windows
        // would keep sending WM_PAINT.
        ValidateRect(hwnd, nullptr);
        fillClientBlue(installerMdiClient);
        return 0;
    case WM_SIZE:
        MoveWindow(installerMdiClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ENTERIDLE: return 0;
    case WM_DDE_ACK: ddeAcknowledged(wParam, lParam); return 0;
    case WM_DDE_TERMINATE: ddeTerminated(wParam); return 0;
    case WM_CLOSE: closeConversation(); return 0;
    default: return DefFrameProc(hwnd, installerMdiClient, message, wParam, lParam);
    }
}

void registerFrameClass(HINSTANCE instance) {
    WNDCLASS windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = installerFrameProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(installerIconId));
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = frameClass;
    RegisterClass(&windowClass);
}

HWND createFrameWindow(HINSTANCE instance) {
    return CreateWindow(frameClass, "KQ_INSTALL", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, 0, 0, instance,
                        nullptr);
}
