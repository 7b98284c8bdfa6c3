// The PDF driver tells where a document went: a notification of the desktop's notification
// service when one runs, otherwise a line on the main window's status line.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QLabel>

#include "platform/printers.h"
#include "user_control.h"
#include "win/windows.h"

namespace fs = std::filesystem;

namespace {

// Prints one sheet to a PDF file in a fresh folder and checks by which of two ways the file's path
// is announced. The environment variable KQ_TEST_SESSION_BUS decides which test runs, and the
// other skips itself. Without it, the path must appear in a label of the main window; with it, a
// fake notification service on the session bus must receive the path and the label must be absent.
// In both, the main window has to exist before printing, and the windows are reset at the end.
fs::path freshFolder() {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/kq_notice_XXXXXX";
    return fs::path(mkdtemp(pattern));
}

// One document of one sheet on the PDF printer into `folder`; the file's path.
std::string printOneSheet(const fs::path& folder) {
    const std::string port = "PDF:" + folder.string();
    HDC dc = CreateDC("PDF", "PDF-Drucker", port.c_str(), nullptr);
    const char* title = "Druck Depot";
    Escape(dc, STARTDOC, int(std::strlen(title)), title, nullptr);
    TextOut(dc, 100, 100, "Depot", 5);
    Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    // Asked only after ENDDOC, when the document is finished.
    return platform::lastPdfFile();
}

LRESULT frameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

HWND makeMainWindow() {
    WNDCLASS wc{0, frameProc, 0, 0, 1, 0, 0, 0, nullptr, "NOTICEFRAME"};
    RegisterClass(&wc);
    HWND frame = CreateWindow("NOTICEFRAME", "Kurslupe", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, 0, 0, 1, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    return frame;
}

QLabel* statusNotice(HWND frame) {
    // Gives null when the window has no such label; one test requires the label, the other
    // requires null.
    return platform::widgetOf(frame)->findChild<QLabel*>(QStringLiteral("printNotice"));
}

// The desktop's notification service as far as the driver uses it: Notify, recorded.
class FakeNotifications : public QDBusVirtualObject {
public:
    // Filled together by one call, so the same index in both lists belongs to the same
    // notification.
    QStringList bodies, summaries;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Notify takes eight arguments, with the summary at index 3 and the body at index 4.
        // Returning false leaves any other call unhandled.
        if (message.member() != QLatin1String("Notify") || message.arguments().size() != 8) return false;
        summaries << message.arguments()[3].toString();
        bodies << message.arguments()[4].toString();
        // The caller expects the notification's id as an unsigned number. The size of the list
        // after adding serves as the id, so the first is 1 and zero does not occur.
        connection.send(message.createReply(QVariant::fromValue(uint(bodies.size()))));
        return true;
    }
};

TEST(PrintNotice, WithoutANotificationServiceTheStatusLineTellsWhereTheFileWent) {
    if (std::getenv("KQ_TEST_SESSION_BUS")) GTEST_SKIP() << "this run has a notification service";
    HWND frame = makeMainWindow();
    const std::string file = printOneSheet(freshFolder());
    ASSERT_TRUE(fs::exists(file));
    QLabel* notice = statusNotice(frame);
    ASSERT_NE(notice, nullptr) << "the main window shows nothing";
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text().toStdString(), "Ausdruck gespeichert: " + file);
    // QRect's bottom is the last row inside the label: in a parent 600 high it must be 599.
    EXPECT_EQ(notice->geometry().bottom(), notice->parentWidget()->height() - 1) << "at the foot of the window";
    platform::resetWindows();
}

TEST(PrintNotice, ANotificationServiceOnTheSessionBusIsToldTheFilesPath) {
    if (!std::getenv("KQ_TEST_SESSION_BUS")) GTEST_SKIP() << "run by the test with a session bus of its own";
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake"));
    ASSERT_TRUE(service.isConnected());
    FakeNotifications fake;
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &fake));
    // The object is registered before the name, so a caller that finds the service can already
    // reach it.
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    HWND frame = makeMainWindow();
    const std::string file = printOneSheet(freshFolder());
    // The fake receives its call only while events are processed. The loop therefore pumps them in
    // slices of up to 50 ms and gives up after 10 seconds.
    QElapsedTimer waited;
    waited.start();
    while (fake.bodies.isEmpty() && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(fake.bodies.size(), 1);
    EXPECT_EQ(fake.bodies[0].toStdString(), file);
    EXPECT_EQ(fake.summaries[0].toStdString(), "Ausdruck gespeichert");
    EXPECT_EQ(statusNotice(frame), nullptr) << "told twice";
    platform::resetWindows();
}

}  // namespace
