// Setting up the VLC player: the request for its packages with a fake package installer, the panels
// and buttons around it, and the player start after a successful installation.
#include "FakePlayers.h"
#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "platform/PackageInstaller.h"
#include "platform/Shell.h"
#include "playback/frmVLCPlayer.h"

#include <QtTest>

class TestVlcSetup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PlaybackScene> scene_;
    frmMain* main_ = nullptr;
    QList<QUrl> opened_;
    QList<QStringList> requests_;
    // What the fake installer answers, and what it does while the request runs.
    PackageInstaller::Outcome outcome_;
    std::function<void()> duringRequest_;
    bool panelShownDuringRequest_ = false;

private slots:
    void initTestCase() { setUpPlaybackTests(); }

    void init() {
        buildSettings().vlcPackages = QStringList{QStringLiteral("libvlc5"), QStringLiteral("vlc-plugin-base")};
        buildSettings().vlcInstallHelpUrl = QStringLiteral("https://127.0.0.1:9/vlc-help");
        scene_ = std::make_unique<PlaybackScene>();
        main_ = scene_->main;
        opened_.clear();
        requests_.clear();
        outcome_ = {true, QString()};
        duringRequest_ = nullptr;
        panelShownDuringRequest_ = false;
        ShellSeam::install([this](const QUrl& target) {
            opened_ << target;
            return true;
        });
        PackageInstallerSeam::install([this](const QStringList& packages) {
            requests_ << packages;
            panelShownDuringRequest_ = main_->picDiskDownload->Visible();
            if (duringRequest_)
                duringRequest_();
            return outcome_;
        });
    }

    void cleanup() {
        ShellSeam::install({});
        PackageInstallerSeam::install({});
        scene_.reset();
        buildSettings() = defaultBuildSettings();
    }

    void requestAndItsOutcome_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("error");
        QTest::newRow("installed") << true << "";
        QTest::newRow("no installer on the bus") << false << "org.freedesktop.DBus.Error.ServiceUnknown";
        QTest::newRow("refused by the student") << false << "org.freedesktop.PackageKit.Modify.Cancelled";
        QTest::newRow("installation failed") << false << "org.freedesktop.PackageKit.Modify.Failed";
        QTest::newRow("no session bus") << false << "no session bus";
    }
    void requestAndItsOutcome() {
        QFETCH(bool, installed);
        QFETCH(QString, error);
        FakeMessageBox box;
        main_->Show();
        main_->picDisk->show();
        outcome_ = {installed, error};

        main_->DownloadAndRunVlcSetup();

        QCOMPARE(requests_, QList<QStringList>{buildSettings().vlcPackages});
        QVERIFY(panelShownDuringRequest_);
        // Installed: the panel goes. Otherwise it stays with the link and the address of the help page.
        QCOMPARE(main_->picDiskDownload->Visible(), !installed);
        QVERIFY(box.shown().isEmpty());
        QVERIFY(opened_.isEmpty());
    }

    void oneRunForEachClick() {
        main_->imgDiskVLC_Click();
        QVERIFY(main_->picDiskDownload->Visible());
        QVERIFY(main_->TimerVLC->Enabled());
        QCOMPARE(main_->TimerVLC->Interval(), 1000);
        // A long request, with a second run asked for while it goes on.
        outcome_ = {false, QStringLiteral("org.freedesktop.PackageKit.Modify.Cancelled")};
        duringRequest_ = [this] {
            QTest::qWait(1500);
            main_->picDiskVLCSetupOK_Click();
        };
        QTRY_COMPARE_WITH_TIMEOUT(requests_.size(), 1, 3000);
        QVERIFY(!main_->TimerVLC->Enabled());
        QTest::qWait(1500);
        QCOMPARE(requests_.size(), 1);
        QVERIFY(main_->picDiskDownload->Visible());
        // Once it has ended, a further click asks again.
        duringRequest_ = nullptr;
        main_->imgDiskVLC_Click();
        QTRY_COMPARE_WITH_TIMEOUT(requests_.size(), 2, 3000);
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
        main_->Show();
        main_->picDisk->show();
        main_->picDiskVLCSetup->show();
        auto* target = main_->picDiskVLCSetup->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!main_->picDiskVLCSetup->Visible());
        QCOMPARE(requests_.size(), runs);
    }

    void manualLinkOpensTheHelpPage() {
        main_->Show();
        main_->picDisk->show();
        main_->picDiskDownload->show();
        QCOMPARE(main_->Text1->Text(), defaultBuildSettings().vlcInstallHelpUrl);
        QTest::mouseClick(main_->blbDownLoadVLC1, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(opened_, QList<QUrl>{QUrl(buildSettings().vlcInstallHelpUrl)});
        QVERIFY(!main_->picDiskDownload->Visible());
        QVERIFY(requests_.isEmpty());
    }

    void afterTheInstallationVlcPlays() {
        FakeMessageBox box;
        main_->lblmovie->setCaption(QStringLiteral("http://127.0.0.1:9/1234.mp4"));
        scene_->players->vlcMissing = true;
        QVERIFY(!main_->PlayWithVlc());
        QVERIFY(main_->picDiskVLCSetup->Visible());
        duringRequest_ = [this] { scene_->players->vlcMissing = false; };
        main_->picDiskVLCSetupOK_Click();
        QCOMPARE(requests_.size(), 1);
        QVERIFY(!main_->picDiskDownload->Visible());
        QVERIFY(main_->PlayWithVlc());
        QVERIFY(Forms::find<frmVLCPlayer>());
        QVERIFY(box.shown().isEmpty());
    }

    void theWindowClosedDuringTheRequest() {
        duringRequest_ = [this] {
            main_->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const QPointer<frmMain> window(main_);
        main_->DownloadAndRunVlcSetup();
        QVERIFY(!window);
        // The next window asks again.
        scene_->main = main_ = new frmMain();
        main_->Load();
        duringRequest_ = nullptr;
        main_->DownloadAndRunVlcSetup();
        QCOMPARE(requests_.size(), 2);
    }
};

QTEST_MAIN(TestVlcSetup)
#include "tst_vlcsetup.moc"
