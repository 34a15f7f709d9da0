#include "platform/PackageInstaller.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace {
// An installation may wait on the student's answers and on the mirror; past an hour it counts as
// failed.
constexpr int kAnswerWithinMs = 60 * 60 * 1000;

// The window that the installer's questions belong to: its X11 window, or none elsewhere.
uint parentWindowOf(QWidget* parent) {
    if (!parent || QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    return static_cast<uint>(parent->window()->winId());
}
} // namespace

void PackageInstaller::Install(const QStringList& packages, QWidget* parent, std::function<void(const Outcome&)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, parent, [done = std::move(done)] { done({false, QStringLiteral("no session bus")}); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.PackageKit"), QStringLiteral("/org/freedesktop/PackageKit"),
        QStringLiteral("org.freedesktop.PackageKit.Modify"), QStringLiteral("InstallPackageNames"));
    // The installer is started by the bus when the desktop has one that is not running yet; the
    // empty interaction leaves the questions and progress windows to the installer.
    call << parentWindowOf(parent) << packages << QString();
    // The watcher belongs to the window: when the window goes, so does the wait for the answer.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerWithinMs), parent);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         const QDBusPendingReply<> reply = *answered;
                         if (reply.isError())
                             done({false, reply.error().name().left(256)});
                         else
                             done({true, QString()});
                     });
}
