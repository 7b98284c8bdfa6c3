// The stand-in's window: the server side of a DDE conversation with Program Manager.
#include <strings.h>

#include <cstring>
#include <string>

#include "platform/config.h"
#include "platform/progman.h"
#include "win/windows.h"

namespace platform::progman {
namespace {

constexpr const char* serviceName = "PROGMAN";
constexpr WORD ackPositive = 0x8000;  // fAck of the DDEACK status word

HWND window = 0;
Settings active;

// An atom of the initiate names the text (any case); 0 stands for any.
bool names(ATOM atom, const char* text) {
    if (atom == 0) return true;
    char name[64];
    return GlobalGetAtomName(atom, name, sizeof name) > 0 && strcasecmp(name, text) == 0;
}

void answerInitiate(HWND self, HWND client, LPARAM lParam) {
    if (!names(LOWORD(lParam), serviceName) || !names(HIWORD(lParam), serviceName)) return;
    ATOM application = GlobalAddAtom(serviceName);
    ATOM topic = GlobalAddAtom(serviceName);
    SendMessage(client, WM_DDE_ACK, self, MAKELPARAM(application, topic));
}

// The commands travel in a global block named in the high word; the acknowledgement hands
// the same block back so that the client frees it.
void answerExecute(HWND self, HWND client, LPARAM lParam) {
    HGLOBAL block = HIWORD(lParam);
    const char* text = static_cast<const char*>(GlobalLock(block));
    bool done = false;
    if (text) {
        std::string commands(text, strnlen(text, GlobalSize(block)));
        GlobalUnlock(block);
        done = execute(commands, active);
    }
    if (!PostMessage(client, WM_DDE_ACK, self, MAKELPARAM(done ? ackPositive : 0, block))) GlobalFree(block);
}

LRESULT progmanProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DDE_INITIATE:
        if (wParam != hwnd) answerInitiate(hwnd, wParam, lParam);
        return 0;
    case WM_DDE_EXECUTE: answerExecute(hwnd, wParam, lParam); return 0;
    case WM_DDE_TERMINATE:
        if (IsWindow(wParam)) PostMessage(wParam, WM_DDE_TERMINATE, hwnd, 0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

HWND start(const Settings& settings) {
    if (configValue("progman", "enabled", "1") == "0") return 0;
    active = settings;
    if (window && IsWindow(window)) return window;
    static bool registered = false;
    if (!registered) {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = progmanProc;
        windowClass.lpszClassName = "Progman";
        registered = RegisterClass(&windowClass);
    }
    // Never shown: it is there to be talked to, as Program Manager sits behind other windows.
    window = CreateWindow("Progman", "Programm-Manager", WS_OVERLAPPED, 0, 0, 0, 0, 0, 0, 0, nullptr);
    return window;
}

void stop() {
    if (window && IsWindow(window)) DestroyWindow(window);
    window = 0;
}

}  // namespace platform::progman
