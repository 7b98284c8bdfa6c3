// The message queue: posted messages, WM_PAINT for invalid windows, WM_TIMER on the platform
// clock, the quit message, and the loops that hand them out while Qt delivers its input.
//
// Qt input is turned into window messages as it arrives (inside processEvents); the messages
// the program posts wait here until GetMessage or PeekMessage takes them, in Windows' order:
// posted messages first, then WM_PAINT, then WM_TIMER; WM_QUIT when nothing else is left.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>

#include "platform/clock.h"
#include "text/text.h"
#include "user_control.h"
#include "win/kernel.h"
#include "window_core.h"

namespace platform::qt {
namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT period;
    DWORD due;
    TIMERPROC proc;
};

struct Queue {
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    DWORD lastTime = 0;
    UINT nextTimerId = 0x100;
    platform::IdleHook idle;
    QTimer* wake = nullptr;
    QTimer* waitEnd = nullptr;  // ends a MsgWaitForMultipleObjects
};

Queue& queue() {
    static Queue q;
    return q;
}

constexpr size_t maxTimers = 32;  // what Windows 3.1 offered a session

// Not GetTickCount: reading it moves virtual time on, and the queue must not.
DWORD now() { return DWORD(platform::clock::nowMicros() / 1000); }

bool belongsTo(HWND hwnd, HWND filter) {
    if (filter == 0) return true;
    for (Window* w = windowOf(hwnd); w; w = windowOf(w->parent))
        if (w->hwnd == filter) return true;
    return false;
}

bool inRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

// In real time a waiting loop must wake up when the next timer is due; a Qt timer does that.
void updateWakeTimer() {
    Queue& q = queue();
    if (q.timers.empty() && q.wake) q.wake->stop();
}

void armWakeTimer() {
    Queue& q = queue();
    if (q.timers.empty()) return;
    DWORD t = now();
    LONG soonest = 0x7FFFFFFF;
    for (const Timer& timer : q.timers) soonest = std::min(soonest, LONG(timer.due - t));
    if (!q.wake) {
        q.wake = new QTimer();
        q.wake->setSingleShot(true);
        q.wake->setTimerType(Qt::PreciseTimer);
        QObject::connect(q.wake, &QTimer::timeout, [] {});
    }
    q.wake->start(int(std::max<LONG>(1, soonest + 1)));
}

}  // namespace

void pumpQt() {
    ensureApplication();
    QApplication::processEvents(QEventLoop::AllEvents);
    // What that input asked for (a list laid out anew posts its repaint) is done in the same look.
    QApplication::sendPostedEvents();
}

void waitForInput() {
    ensureApplication();
    armWakeTimer();
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

bool noPersonCanAnswer() { return !queue().idle && QGuiApplication::platformName() == QLatin1String("offscreen"); }

bool runIdleHooks(bool blocking) {
    // A copy: the hook may replace itself.
    platform::IdleHook hook = queue().idle;
    if (!hook) return false;
    hook(blocking);
    return true;
}

bool takeMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool pump) {
    if (pump) pumpQt();
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!inRange(it->message, first, last)) continue;
        if (hwnd && !belongsTo(it->hwnd, hwnd)) continue;
        *msg = *it;
        if (remove) q.posted.erase(it);
        q.lastTime = msg->time;
        return true;
    }
    if (inRange(WM_PAINT, first, last))
        if (Window* w = nextInvalidWindow(hwnd)) {
            *msg = MSG{w->hwnd, WM_PAINT, 0, 0, now(), {0, 0}};
            return true;
        }
    if (!q.timers.empty() && inRange(WM_TIMER, first, last)) {
        DWORD t = now();
        for (Timer& timer : q.timers) {
            if (hwnd && !belongsTo(timer.hwnd, hwnd)) continue;
            if (LONG(t - timer.due) < 0) continue;
            *msg = MSG{timer.hwnd, WM_TIMER, WPARAM(timer.id), LPARAM(timer.proc), t, {0, 0}};
            if (remove) timer.due = t + timer.period;
            q.lastTime = t;
            return true;
        }
    }
    if (q.quit && hwnd == 0) {
        *msg = MSG{0, WM_QUIT, WPARAM(q.quitCode), 0, now(), {0, 0}};
        if (remove) q.quit = false;
        return true;
    }
    return false;
}

void killTimersOf(HWND hwnd) {
    std::erase_if(queue().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
    updateWakeTimer();
}

void removeMessagesOf(HWND hwnd) {
    std::erase_if(queue().posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void clearQueue() {
    Queue& q = queue();
    q.posted.clear();
    q.timers.clear();
    q.quit = false;
    updateWakeTimer();
    clearKeyState();
}

}  // namespace platform::qt

using namespace platform::qt;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : topLevelWindows()) PostMessage(top, message, wParam, lParam);
        return TRUE;
    }
    if (hwnd != 0 && !windowOf(hwnd)) return FALSE;
    queue().posted.push_back(MSG{hwnd, message, wParam, lParam, now(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    queue().quit = true;
    queue().quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    for (;;) {
        if (takeMessage(msg, hwnd, first, last, true)) return msg->message != WM_QUIT;
        bool scripted = runIdleHooks(true);
        if (takeMessage(msg, hwnd, first, last, true)) return msg->message != WM_QUIT;
        // With a script in force its next step is the next input; nothing else to wait for.
        if (!scripted) waitForInput();
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (takeMessage(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
    // A wait looks at its queue fifty times a second: Qt has had its turn in this look; what
    // a scripted user did meanwhile is delivered before the second look.
    if (runIdleHooks(false)) QApplication::sendPostedEvents();
    return takeMessage(msg, hwnd, first, last, (remove & PM_REMOVE) != 0, false);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
    // Input the controls answered at once ends the wait as a message does.
    const uint64_t inputBefore = inputSeen();
    MSG msg;
    auto inputCame = [&] { return takeMessage(&msg, 0, 0, 0, false, false) || inputSeen() != inputBefore; };
    if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) || inputSeen() != inputBefore) return WAIT_OBJECT_0 + count;
    if (platform::clock::isVirtual()) {
        if (milliseconds != INFINITE) platform::clock::sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    Queue& q = queue();
    if (!q.waitEnd) {
        q.waitEnd = new QTimer();
        q.waitEnd->setSingleShot(true);
        q.waitEnd->setTimerType(Qt::PreciseTimer);
        QObject::connect(q.waitEnd, &QTimer::timeout, [] {});
    }
    const uint64_t end = platform::clock::nowMicros() + uint64_t(milliseconds) * 1000;
    for (;;) {
        const uint64_t now = platform::clock::nowMicros();
        if (milliseconds != INFINITE && now >= end) return WAIT_TIMEOUT;
        if (milliseconds != INFINITE) q.waitEnd->start(int((end - now + 999) / 1000));
        // Qt sleeps until its input, a timer of the queue or the end of the wait wakes it.
        waitForInput();
        QApplication::sendPostedEvents();
        if (inputCame()) {
            q.waitEnd->stop();
            return WAIT_OBJECT_0 + count;
        }
    }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || msg->hwnd == 0) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, DWORD(msg->time));
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() { return queue().lastTime; }

UINT RegisterWindowMessage(LPCSTR name) {
    static std::map<std::string, UINT> registered;
    if (!name || !*name) return 0;
    std::string key = upperAscii(name);
    auto it = registered.find(key);
    if (it != registered.end()) return it->second;
    if (registered.size() >= 0x4000) return 0;
    UINT id = UINT(0xC000 + registered.size());
    registered[key] = id;
    return id;
}

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC procedure) {
    Queue& q = queue();
    if (hwnd && !windowOf(hwnd)) return 0;
    if (hwnd == 0) id = q.nextTimerId++;
    for (Timer& t : q.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.period = milliseconds;
            t.due = now() + milliseconds;
            t.proc = procedure;
            updateWakeTimer();
            return id ? id : 1;
        }
    if (q.timers.size() >= maxTimers) return 0;
    q.timers.push_back(Timer{hwnd, id, milliseconds, now() + milliseconds, procedure});
    updateWakeTimer();
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    Queue& q = queue();
    size_t before = q.timers.size();
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A WM_TIMER already taken from the queue is not recalled, as on Windows.
    updateWakeTimer();
    return q.timers.size() != before;
}

namespace platform {

void setIdleHook(IdleHook hook) { queue().idle = std::move(hook); }

}  // namespace platform
