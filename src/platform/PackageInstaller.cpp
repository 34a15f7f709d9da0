#include "platform/PackageInstaller.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QWidget>

namespace {
PackageInstallerSeam::Handler& handler() {
    static PackageInstallerSeam::Handler h;
    return h;
}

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

PackageInstaller::Outcome PackageInstaller::Install(const QStringList& packages, QWidget* parent) {
    if (handler())
        return handler()(packages);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {false, QStringLiteral("no session bus")};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.PackageKit"), QStringLiteral("/org/freedesktop/PackageKit"),
        QStringLiteral("org.freedesktop.PackageKit.Modify"), QStringLiteral("InstallPackageNames"));
    // The installer is started by the bus when the desktop has one that is not running yet; the
    // empty interaction leaves the questions and progress windows to the installer.
    call << parentWindowOf(parent) << packages << QString();
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kAnswerWithinMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {true, QString()};
    return {false, reply.errorName().left(256)};
}

void PackageInstallerSeam::install(Handler h) {
    handler() = std::move(h);
}
