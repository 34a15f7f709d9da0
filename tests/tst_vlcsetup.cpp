// Setting up the VLC player: the request for its packages to a stand-in package installer on a
// private session bus, the panels and buttons around it, the window while the installer has not
// answered, and the player start after a successful installation.
#include "FakePlayers.h"
#include "SessionBus.h"
#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "playback/frmVLCPlayer.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
// How late the stand-in installer answers: long enough to tell a request that waits from one that
// does not.
constexpr int kLateMs = 1500;
} // namespace

class TestVlcSetup : public QObject {
    Q_OBJECT

private:
    PrivateSessionBus bus_;
    std::unique_ptr<PlaybackScene> scene_;
    frmMain* main_ = nullptr;
    QList<QUrl> opened_;

    // Starts the request as the timer does and checks that it returns at once, the panel shown.
    void requestReturnsAtOnce() {
        QElapsedTimer clock;
        clock.start();
        main_->DownloadAndRunVlcSetup();
        QVERIFY2(clock.elapsed() < kLateMs / 2, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(main_->picDiskDownload->Visible());
    }

private slots:
    void initTestCase() {
        setUpPlaybackTests();
        QVERIFY2(bus_.start(), qPrintable(bus_.error()));
    }

    void init() {
        buildSettings().vlcPackages = QStringList{QStringLiteral("libvlc5"), QStringLiteral("vlc-plugin-base")};
        buildSettings().vlcInstallHelpUrl = QStringLiteral("https://127.0.0.1:9/vlc-help");
        scene_ = std::make_unique<PlaybackScene>();
        main_ = scene_->main;
        opened_.clear();
        ShellSeam::install([this](const QUrl& target) {
            opened_ << target;
            return true;
        });
    }

    void cleanup() {
        ShellSeam::install({});
        scene_.reset();
        buildSettings() = defaultBuildSettings();
    }

    void requestAndItsOutcome_data() {
        QTest::addColumn<QString>("installer"); // what the stand-in answers; empty: no stand-in
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("error");
        QTest::newRow("installed") << "install" << true << "";
        QTest::newRow("no installer on the bus") << "" << false << "org.freedesktop.DBus.Error.ServiceUnknown";
        QTest::newRow("refused by the student")
            << "org.freedesktop.PackageKit.Modify.Cancelled" << false << "org.freedesktop.PackageKit.Modify.Cancelled";
        QTest::newRow("installation failed")
            << "org.freedesktop.PackageKit.Modify.Failed" << false << "org.freedesktop.PackageKit.Modify.Failed";
        QTest::newRow("no session bus") << "" << false << "no session bus";
    }
    void requestAndItsOutcome() {
        QFETCH(QString, installer);
        QFETCH(bool, installed);
        QFETCH(QString, error);
        if (error == QLatin1String("no session bus") && !PrivateSessionBus::none()) {
            QVERIFY(bus_.runWithout(QStringLiteral("requestAndItsOutcome:no session bus")));
            return;
        }
        StandInInstaller standIn;
        if (!installer.isEmpty())
            QVERIFY(standIn.start(installer, kLateMs));
        FakeMessageBox box;
        main_->Show();
        main_->picDisk->show();

        requestReturnsAtOnce();

        if (!installer.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 1, 5000);
            QCOMPARE(standIn.requests().first().packages, buildSettings().vlcPackages);
            // The panel stays while the installer has not answered.
            QVERIFY(main_->picDiskDownload->Visible());
        }
        // Installed: the panel goes when the answer comes. Otherwise it stays with the link and the
        // address of the help page.
        if (installed)
            QTRY_VERIFY_WITH_TIMEOUT(!main_->picDiskDownload->Visible(), 10000);
        QTest::qWait(kLateMs + 500);
        QCOMPARE(main_->picDiskDownload->Visible(), !installed);
        QVERIFY(box.shown().isEmpty());
        QVERIFY(opened_.isEmpty());
    }

    void oneRunForEachClick() {
        StandInInstaller standIn;
        QVERIFY(standIn.start(QStringLiteral("org.freedesktop.PackageKit.Modify.Cancelled"), kLateMs));
        main_->imgDiskVLC_Click();
        QVERIFY(main_->picDiskDownload->Visible());
        QVERIFY(main_->TimerVLC->Enabled());
        QCOMPARE(main_->TimerVLC->Interval(), 1000);
        // A long request, with a second run asked for while it goes on.
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 1, 3000);
        QVERIFY(!main_->TimerVLC->Enabled());
        main_->picDiskVLCSetupOK_Click();
        QTest::qWait(kLateMs + 500);
        QCOMPARE(standIn.requests().size(), 1);
        QVERIFY(main_->picDiskDownload->Visible());
        // Once it has ended, a further click asks again.
        main_->imgDiskVLC_Click();
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 2, 3000);
    }

    void setUpPanelButtons_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("runs");
        QTest::newRow("是") << "picDiskVLCSetupOK" << 1;
        QTest::newRow("是, its caption") << "lblDiskVLCSetupOK" << 1;
        QTest::newRow("否") << "picDiskVLCSetupCancel" << 0;
        QTest::newRow("否, its caption") << "lblDiskVLCSetupCancel" << 0;
    }
    void setUpPanelButtons() {
        QFETCH(QString, control);
        QFETCH(int, runs);
        StandInInstaller standIn;
        QVERIFY(standIn.start(QStringLiteral("install"), 0));
        main_->Show();
        main_->picDisk->show();
        main_->picDiskVLCSetup->show();
        auto* target = main_->picDiskVLCSetup->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!main_->picDiskVLCSetup->Visible());
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), runs, 3000);
        QTest::qWait(300);
        QCOMPARE(standIn.requests().size(), runs);
    }

    void manualLinkOpensTheHelpPage() {
        StandInInstaller standIn;
        QVERIFY(standIn.start(QStringLiteral("install"), 0));
        main_->Show();
        main_->picDisk->show();
        main_->picDiskDownload->show();
        QCOMPARE(main_->Text1->Text(), defaultBuildSettings().vlcInstallHelpUrl);
        QTest::mouseClick(main_->blbDownLoadVLC1, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(opened_, QList<QUrl>{QUrl(buildSettings().vlcInstallHelpUrl)});
        QVERIFY(!main_->picDiskDownload->Visible());
        QTest::qWait(300);
        QVERIFY(standIn.requests().isEmpty());
    }

    void afterTheInstallationVlcPlays() {
        StandInInstaller standIn;
        QVERIFY(standIn.start(QStringLiteral("install"), kLateMs));
        FakeMessageBox box;
        main_->lblmovie->setCaption(QStringLiteral("http://127.0.0.1:9/1234.mp4"));
        scene_->players->vlcMissing = true;
        QVERIFY(!main_->PlayWithVlc());
        QVERIFY(main_->picDiskVLCSetup->Visible());
        main_->picDiskVLCSetupOK_Click();
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 1, 3000);
        // The installer installs the player while the window waits for its answer.
        scene_->players->vlcMissing = false;
        QTRY_VERIFY_WITH_TIMEOUT(!main_->picDiskDownload->Visible(), 10000);
        QVERIFY(main_->PlayWithVlc());
        QVERIFY(Forms::find<frmVLCPlayer>());
        QVERIFY(box.shown().isEmpty());
    }

    // The student closes the window while the installer has not answered (late or never): the window
    // closes at once, the answer goes nowhere, and the next window asks again.
    void theWindowClosedDuringTheRequest_data() {
        QTest::addColumn<QString>("installer");
        QTest::newRow("answers late") << "install";
        QTest::newRow("never answers") << "never";
    }
    void theWindowClosedDuringTheRequest() {
        QFETCH(QString, installer);
        StandInInstaller standIn;
        QVERIFY(standIn.start(installer, kLateMs));
        main_->Show();
        const QPointer<frmMain> window(main_);
        requestReturnsAtOnce();
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 1, 3000);
        main_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QTest::qWait(kLateMs + 500);
        // The next window asks again.
        scene_->main = main_ = new frmMain();
        main_->Load();
        main_->DownloadAndRunVlcSetup();
        QTRY_COMPARE_WITH_TIMEOUT(standIn.requests().size(), 2, 3000);
    }
};

QTEST_MAIN(TestVlcSetup)
#include "tst_vlcsetup.moc"
