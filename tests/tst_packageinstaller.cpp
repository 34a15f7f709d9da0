// The request to the desktop's package installer, on a private session bus of the test's own
// (dbus-daemon) with a fake installer that installs, refuses or fails, or none at all.
#include "platform/PackageInstaller.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {
const QString service = QStringLiteral("org.freedesktop.PackageKit");
const QString path = QStringLiteral("/org/freedesktop/PackageKit");
} // namespace

// Answers InstallPackageNames as the test says: an empty answer installs, any other is the error
// that it replies with. Every call is recorded.
class FakeInstaller : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Modify")

public:
    struct Call {
        uint xid;
        QStringList packages;
        QString interaction;
    };
    QString answer;
    QList<Call> calls;

public slots:
    void InstallPackageNames(uint xid, const QStringList& packages, const QString& interaction) {
        calls << Call{xid, packages, interaction};
        if (!answer.isEmpty())
            sendErrorReply(answer, QStringLiteral("not installed"));
    }
};

class TestPackageInstaller : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QProcess bus_;
    QString address_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A session bus that starts no services of the machine's: only what the test puts on it is there.
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(dir_.path())
                       .toUtf8());
        file.close();
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QVERIFY2(bus_.waitForStarted(10000), "dbus-daemon did not start");
        while (!bus_.canReadLine() && bus_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QVERIFY2(!address_.isEmpty(), "dbus-daemon gave no address");
        // The installer's requests go to this bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-installer"));
        bus_.terminate();
        bus_.waitForFinished(5000);
    }

    void requestAndAnswer_data() {
        QTest::addColumn<bool>("onTheBus");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("error");
        QTest::newRow("installs") << true << "" << true << "";
        QTest::newRow("the student refuses") << true << "org.freedesktop.PackageKit.Modify.Cancelled" << false
                                             << "org.freedesktop.PackageKit.Modify.Cancelled";
        QTest::newRow("the installation fails") << true << "org.freedesktop.PackageKit.Modify.Failed" << false
                                                << "org.freedesktop.PackageKit.Modify.Failed";
        QTest::newRow("no installer on the bus") << false << "" << false << "org.freedesktop.DBus.Error.ServiceUnknown";
    }
    void requestAndAnswer() {
        QFETCH(bool, onTheBus);
        QFETCH(QString, answer);
        QFETCH(bool, installed);
        QFETCH(QString, error);
        FakeInstaller fake;
        fake.answer = answer;
        QDBusConnection connection = QDBusConnection::connectToBus(address_, QStringLiteral("fake-installer"));
        QVERIFY(connection.isConnected());
        if (onTheBus) {
            QVERIFY(connection.registerObject(path, &fake, QDBusConnection::ExportAllSlots));
            QVERIFY(connection.registerService(service));
        }
        // Window messages go on while the installer works.
        bool dispatched = false;
        QTimer::singleShot(0, this, [&dispatched] { dispatched = true; });
        const QStringList packages{QStringLiteral("libvlc5"), QStringLiteral("vlc-plugin-base"),
                                   QStringLiteral("vlc-plugin-video-output")};
        QWidget window;

        const PackageInstaller::Outcome outcome = PackageInstaller::Install(packages, &window);

        if (onTheBus) {
            connection.unregisterService(service);
            connection.unregisterObject(path);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-installer"));
        QCOMPARE(outcome.installed, installed);
        QCOMPARE(outcome.error, error);
        QCOMPARE(fake.calls.size(), onTheBus ? 1 : 0);
        if (onTheBus) {
            QCOMPARE(fake.calls.first().packages, packages);
            // No X11 window here to hang the installer's questions on; its own choice of questions.
            QCOMPARE(fake.calls.first().xid, 0u);
            QCOMPARE(fake.calls.first().interaction, QString());
            QVERIFY(dispatched);
        }
    }
};

QTEST_MAIN(TestPackageInstaller)
#include "tst_packageinstaller.moc"
