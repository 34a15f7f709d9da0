// The request to the desktop's package installer, on a private session bus of the test's own with a
// stand-in installer (a process of its own) that installs, refuses or fails, late or never, or with
// none at all.
#include "SessionBus.h"

#include "platform/PackageInstaller.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace {
const QStringList packages{QStringLiteral("libvlc5"), QStringLiteral("vlc-plugin-base"),
                           QStringLiteral("vlc-plugin-video-output")};
// How late the stand-in answers: long enough to tell a request that waits from one that does not.
constexpr int kLateMs = 1500;
} // namespace

class TestPackageInstaller : public QObject {
    Q_OBJECT

private:
    PrivateSessionBus bus_;

private slots:
    void initTestCase() { QVERIFY2(bus_.start(), qPrintable(bus_.error())); }

    void requestAndAnswer_data() {
        QTest::addColumn<QString>("installer"); // what the stand-in answers; empty: no stand-in
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("error");
        QTest::newRow("installs") << "install" << true << "";
        QTest::newRow("the student refuses")
            << "org.freedesktop.PackageKit.Modify.Cancelled" << false << "org.freedesktop.PackageKit.Modify.Cancelled";
        QTest::newRow("the installation fails")
            << "org.freedesktop.PackageKit.Modify.Failed" << false << "org.freedesktop.PackageKit.Modify.Failed";
        QTest::newRow("no installer on the bus") << "" << false << "org.freedesktop.DBus.Error.ServiceUnknown";
        QTest::newRow("no session bus") << "" << false << "no session bus";
    }
    void requestAndAnswer() {
        QFETCH(QString, installer);
        QFETCH(bool, installed);
        QFETCH(QString, error);
        if (error == QLatin1String("no session bus") && !PrivateSessionBus::none()) {
            QVERIFY(bus_.runWithout(QStringLiteral("requestAndAnswer:no session bus")));
            return;
        }
        StandInInstaller standIn;
        if (!installer.isEmpty())
            QVERIFY(standIn.start(installer, kLateMs));
        QWidget window;
        QList<PackageInstaller::Outcome> outcomes;
        QElapsedTimer clock;
        clock.start();

        PackageInstaller::Install(packages, &window,
                                  [&outcomes](const PackageInstaller::Outcome& outcome) { outcomes << outcome; });

        // The request does not wait for the answer, which comes from the event loop.
        QVERIFY2(clock.elapsed() < kLateMs / 2, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(outcomes.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 10000);
        QCOMPARE(outcomes.first().installed, installed);
        QCOMPARE(outcomes.first().error, error);
        if (!installer.isEmpty())
            QVERIFY(clock.elapsed() >= kLateMs);
        const QList<StandInInstaller::Request> requests = standIn.requests();
        QCOMPARE(requests.size(), installer.isEmpty() ? 0 : 1);
        if (!installer.isEmpty()) {
            QCOMPARE(requests.first().packages, packages);
            // No X11 window here to hang the installer's questions on; its own choice of questions.
            QCOMPARE(requests.first().xid, 0u);
            QCOMPARE(requests.first().interaction, QString());
        }
        QTest::qWait(200);
        QCOMPARE(outcomes.size(), 1);
    }

    // The window goes while the installer has not answered (late or never): the answer goes nowhere.
    void theWindowGoesBeforeTheAnswer_data() {
        QTest::addColumn<QString>("installer");
        QTest::newRow("answers late") << "install";
        QTest::newRow("never answers") << "never";
    }
    void theWindowGoesBeforeTheAnswer() {
        QFETCH(QString, installer);
        StandInInstaller standIn;
        QVERIFY(standIn.start(installer, kLateMs));
        auto* window = new QWidget;
        bool answered = false;
        QElapsedTimer clock;
        clock.start();
        PackageInstaller::Install(packages, window, [&answered](const PackageInstaller::Outcome&) { answered = true; });
        QVERIFY(clock.elapsed() < kLateMs / 2);
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 1, 5000);
        delete window;
        QTest::qWait(kLateMs + 500);
        QVERIFY(!answered);
    }
};

QTEST_MAIN(TestPackageInstaller)
#include "tst_packageinstaller.moc"
