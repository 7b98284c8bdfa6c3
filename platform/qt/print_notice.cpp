// Where a printed file went: a desktop notification over the freedesktop notification service,
// or without one a line laid over the foot of the main window for a while, where the program's
// status line stands.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QTimer>
#include <QVariantMap>

#include "print_driver.h"
#include "window_widgets.h"

namespace platform::qt {
namespace {

constexpr const char* noticeName = "printNotice";
constexpr int noticeMilliseconds = 10000;
const QString notificationService = u"org.freedesktop.Notifications"_qs;

bool notifyDesktop(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(notificationService))
        return false;
    QDBusMessage notify = QDBusMessage::createMethodCall(notificationService, u"/org/freedesktop/Notifications"_qs,
                                                         notificationService, u"Notify"_qs);
    notify << u"Kurslupe"_qs << 0u << u"document-print"_qs << u"Ausdruck gespeichert"_qs << path << QStringList()
           << QVariantMap() << -1;
    // No answer is awaited: a slow notification service never holds the print job.
    return bus.send(notify);
}

// The program's main window: the frame that is active, else the first one shown.
FrameWidget* mainFrame() {
    if (auto* active = dynamic_cast<FrameWidget*>(QApplication::activeWindow())) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<FrameWidget*>(top); frame && frame->isVisible()) return frame;
    return nullptr;
}

void showOnStatusLine(const QString& path) {
    FrameWidget* frame = mainFrame();
    if (!frame) return;
    QWidget* client = frame->client();
    auto* line = client->findChild<QLabel*>(QString::fromLatin1(noticeName), Qt::FindDirectChildrenOnly);
    if (!line) {
        line = new QLabel(client);
        line->setObjectName(QString::fromLatin1(noticeName));
        line->setFrameShape(QFrame::Panel);
        line->setFrameShadow(QFrame::Sunken);
        line->setAutoFillBackground(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->setAccessibleName(u"Ausdruck gespeichert"_qs);
        auto* hide = new QTimer(line);
        hide->setSingleShot(true);
        QObject::connect(hide, &QTimer::timeout, line, &QWidget::hide);
    }
    line->setText(u"Ausdruck gespeichert: "_qs + path);
    line->setAccessibleDescription(path);
    const int height = line->sizeHint().height();
    line->setGeometry(0, client->height() - height, client->width(), height);
    line->show();
    line->raise();
    line->findChild<QTimer*>()->start(noticeMilliseconds);  // a second notice stays its whole while
}

}  // namespace

void tellPrintedFile(const QString& path) {
    if (!notifyDesktop(path)) showOnStatusLine(path);
}

}  // namespace platform::qt
