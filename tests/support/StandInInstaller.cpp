// A stand-in for the desktop's package installer on the session bus: it owns the installer's name,
// prints each request on standard output ("request <xid> <interaction>|<package> <package>..."),
// and answers as its arguments say: "install", "never" (it keeps the request unanswered) or an
// error name to refuse with, after a delay in milliseconds.
//
//     kestrova_stand_in_installer ANSWER DELAY_MS
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTimer>
#include <cstdio>

class StandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Modify")

public:
    StandIn(QString answer, int delayMs) : answer_(std::move(answer)), delayMs_(delayMs) {}

public slots:
    void InstallPackageNames(uint xid, const QStringList& packages, const QString& interaction) {
        std::printf("request %u %s|%s\n", xid, qPrintable(interaction), qPrintable(packages.join(u' ')));
        std::fflush(stdout);
        setDelayedReply(true);
        if (answer_ == QLatin1String("never"))
            return;
        const QDBusMessage request = message();
        const QDBusMessage reply = answer_ == QLatin1String("install")
                                       ? request.createReply()
                                       : request.createErrorReply(answer_, QStringLiteral("not installed"));
        QTimer::singleShot(delayMs_, this, [reply] { QDBusConnection::sessionBus().send(reply); });
    }

private:
    QString answer_;
    int delayMs_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    StandIn installer(args.at(1), args.at(2).toInt());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/PackageKit"), &installer,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.PackageKit")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "StandInInstaller.moc"
