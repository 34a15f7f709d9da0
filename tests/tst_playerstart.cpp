// The start of a part in either player, with fake player controls: the probes, the closing of the
// open player windows, the error and set-up panels, the error road and a start inside a start.
#include "FakePlayers.h"
#include "TestSupport.h"
#include "WindowSize.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "platform/PlayerComponents.h"
#include "platform/Screen.h"
#include "playback/frmTime.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Module1::IsFormLoaded;

namespace {
const QString movie = QStringLiteral("http://127.0.0.1:9/1234.mp4");

// Counts the loaded forms that are player windows of either kind. The tests expect 1 after a
// start, and 0 when no player could be made.
int playerWindowsLoaded() {
    int n = 0;
    for (const Form* f : Forms::loaded())
        if (qobject_cast<const PlayerWindow*>(f))
            ++n;
    return n;
}
} // namespace

// Each test function gets a fresh PlaybackScene in init and loses it in cleanup. This keeps the
// fake players' flags (vlcMissing, mediaPlayerMissing, failInWindows), set by one row, out of the
// next.
class TestPlayerStart : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PlaybackScene> scene_;
    // Points into scene_ and is only valid between init and cleanup.
    frmMain* main_ = nullptr;

    // The kind "vlc" starts VLC, and any other kind starts Media Player. The result is whatever
    // the main window's start returns: true when the player was started.
    bool start(const QString& kind) {
        return kind == QLatin1String("vlc") ? main_->PlayWithVlc() : main_->PlayWithMediaPlayer();
    }

    // Finds the loaded player form of that kind. It may be null, which the error-road test allows
    // for.
    PlayerWindow* playing(const QString& kind) const {
        if (kind == QLatin1String("vlc"))
            return Forms::find<frmVLCPlayer>();
        return Forms::find<frmWMPPlayer>();
    }

private slots:
    void initTestCase() { setUpPlaybackTests(); }

    void init() {
        scene_ = std::make_unique<PlaybackScene>();
        main_ = scene_->main;
        // Every start reads its address from this caption, so each test hands `movie` over unless
        // it sets another text. The fakes only record it, so the tests compare it within the
        // recorded calls.
        main_->lblmovie->setCaption(movie);
    }

    void cleanup() { scene_.reset(); }

    // The row names put the second start first: "VLC over Media Player" starts Media Player and
    // then VLC.
    void aFreshWindowForEveryStart_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("VLC over VLC") << "vlc"
                                      << "vlc";
        QTest::newRow("VLC over Media Player") << "wmp"
                                               << "vlc";
        QTest::newRow("Media Player over VLC") << "vlc"
                                               << "wmp";
        QTest::newRow("Media Player over Media Player") << "wmp"
                                                        << "wmp";
    }
    void aFreshWindowForEveryStart() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        FakeMessageBox box;
        QVERIFY(start(first));
        // A QPointer, so if the second start deletes the first window the pointer reads null
        // instead of dangling. The check below accepts either deleted or unloaded.
        const QPointer<PlayerWindow> old = playing(first);
        QVERIFY(old);
        QVERIFY(old->Timer1->Enabled());
        QVERIFY(start(second));
        QVERIFY(!old || !old->IsLoaded());
        PlayerWindow* now = playing(second);
        QVERIFY(now && now != old);
        // Exactly one player window survives two starts, whichever kinds they are.
        QCOMPARE(playerWindowsLoaded(), 1);
        QVERIFY(now->Timer1->Enabled());
        QVERIFY(now->isVisible());
        // The probes leave nothing behind.
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTestWMP")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTestVLC")));
        QVERIFY(box.shown().isEmpty());

        if (second == QLatin1String("vlc")) {
            auto* vlc = qobject_cast<FakeVlcPlugin*>(static_cast<frmVLCPlayer*>(now)->VLC1);
            // The fresh VLC window gets exactly two calls, in order: the address added, then play.
            QCOMPARE(vlc->calls, (QStringList{QStringLiteral("add:") + movie, QStringLiteral("play")}));
            // The watermark came back with the fresh window, centred on it and shown.
            frmWater* water = Forms::find<frmWater>();
            QVERIFY(water && water->isVisible());
            // For example, a player 6000 wide at Left 1000 with a watermark 2000 wide gives (6000
            // - 2000) / 2 + 1000 = 3000. The expected value is rounded through pixels and back, so
            // the comparison matches a position held at whole-pixel resolution.
            const double left = (now->Width() - water->Width()) / 2 + now->Left();
            QCOMPARE(water->Left(), Twips::fromPixels(Twips::toPixels(left)));
            QVERIFY(Forms::find<frmTime>());
            QCOMPARE(Forms::find<frmTime>()->lblTime->Caption(), QStringLiteral("00:00:00 / 00:00:00"));
        } else {
            auto* wmp = qobject_cast<FakeMediaPlayer*>(static_cast<frmWMPPlayer*>(now)->WindowsMediaPlayer1);
            // Media Player is stopped and closed before it gets the address. No time form is
            // loaded for it.
            QCOMPARE(wmp->calls,
                     (QStringList{QStringLiteral("stop"), QStringLiteral("close"), QStringLiteral("url:") + movie}));
            QCOMPARE(IsFormLoaded(QStringLiteral("frmTime")), false);
        }
    }

    // The watermark stands centred on the player window as soon as the window has its size, and
    // follows the window wherever it goes, whatever the main window behind it does; no tick of the
    // window's timer is needed for it.
    void watermarkFollowsThePlayerWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Media Player") << "wmp";
        QTest::newRow("VLC") << "vlc";
    }
    void watermarkFollowsThePlayerWindow() {
        QFETCH(QString, kind);
        // The watermark is moved away from any centred spot first, so a centred result cannot come
        // from where it already stood.
        frmWater* water = Forms::use<frmWater>();
        water->MoveTo(1500, 3000);
        QVERIFY(start(kind));
        PlayerWindow* player = playing(kind);
        QVERIFY(player);
        // The timer is turned off, so any re-centring below has to come from the window's own
        // moves and resizes.
        player->Timer1->setEnabled(false);
        auto centred = [&] {
            // Allows up to 2 pixels of combined horizontal and vertical difference. For example, 1
            // pixel across and 1 down still counts as centred.
            return (water->frameGeometry().center() - player->frameGeometry().center()).manhattanLength() <= 2;
        };
        QCoreApplication::processEvents();
        QVERIFY(centred());

        // Clears any maximised or similar state first, so the explicit geometry below applies.
        player->setWindowState(Qt::WindowNoState);
        player->setGeometry(100, 80, 640, 400);
        QTRY_VERIFY_WITH_TIMEOUT(centred(), 2000);
        // The main window moved and resized behind the player leaves the watermark on the video.
        resizeOuter(main_, 15000, 9000);
        main_->move(main_->pos() + QPoint(37, 23));
        QCoreApplication::processEvents();
        QVERIFY(centred());
    }

    void anyTextIsHandedOverUnchecked() {
        // "abc" is not a network stream, yet both starts pass it on as it is. Media Player's url
        // and VLC's first recorded call carry it unchanged.
        main_->lblmovie->setCaption(QStringLiteral("abc"));
        QVERIFY(main_->PlayWithMediaPlayer());
        auto* wmp = qobject_cast<FakeMediaPlayer*>(Forms::find<frmWMPPlayer>()->WindowsMediaPlayer1);
        QCOMPARE(wmp->url, QStringLiteral("abc"));
        QVERIFY(main_->PlayWithVlc());
        auto* vlc = qobject_cast<FakeVlcPlugin*>(Forms::find<frmVLCPlayer>()->VLC1);
        QCOMPARE(vlc->calls.first(), QStringLiteral("add:abc"));
    }

    void aMissingPlayerLeavesTheOpenWindowPlaying_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("missing");
        QTest::newRow("Media Player missing, VLC plays") << "vlc"
                                                         << "wmp";
        QTest::newRow("Media Player missing, Media Player plays") << "wmp"
                                                                  << "wmp";
        QTest::newRow("VLC missing, Media Player plays") << "wmp"
                                                         << "vlc";
        QTest::newRow("VLC missing, VLC plays") << "vlc"
                                                << "vlc";
    }
    void aMissingPlayerLeavesTheOpenWindowPlaying() {
        QFETCH(QString, open);
        QFETCH(QString, missing);
        FakeMessageBox box;
        QVERIFY(start(open));
        PlayerWindow* window = playing(open);
        // Reads the call log of whichever fake the open window holds: a FakeMediaPlayer if it has
        // one, otherwise its FakeVlcPlugin.
        const auto calls = [window] {
            if (const auto* wmp = window->findChild<FakeMediaPlayer*>())
                return wmp->calls;
            return window->findChild<FakeVlcPlugin*>()->calls;
        };
        const QStringList callsBefore = calls();
        // The player is marked missing only after the first start, so the open window was made
        // normally. The failing start must leave it alone: the same window, the timer still on,
        // and no new calls.
        if (missing == QLatin1String("vlc"))
            scene_->players->vlcMissing = true;
        else
            scene_->players->mediaPlayerMissing = true;

        QVERIFY(!start(missing));

        QCOMPARE(playing(open), window);
        QVERIFY(window->IsLoaded() && window->Timer1->Enabled());
        QCOMPARE(calls(), callsBefore);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTestWMP")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTestVLC")));
        QVERIFY(box.shown().isEmpty());
        if (missing == QLatin1String("vlc")) {
            // A missing VLC shows the set-up panel. A missing Media Player shows the error panel
            // naming the packages to install.
            QVERIFY(main_->picDiskVLCSetup->Visible());
            QVERIFY(!main_->picDiskError->Visible());
        } else {
            QVERIFY(!main_->picDiskVLCSetup->Visible());
            QVERIFY(main_->picDiskError->Visible());
            QCOMPARE(main_->lblDiskError1->Caption(), QStringLiteral("無法啟動 Media Player"));
            QCOMPARE(main_->lblDiskError2->Caption(), QStringLiteral("請安裝 libqt6multimedia6 與"));
            QCOMPARE(main_->lblDiskError3->Caption(), QStringLiteral("gstreamer1.0-plugins-good 套件"));
        }
    }

    // Without the client's own player module neither player can be made: the error panel says so,
    // for VLC too, whose packages would not help.
    void aMissingPlayerModuleShowsTheErrorPanel_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Media Player") << "wmp";
        QTest::newRow("VLC") << "vlc";
    }
    void aMissingPlayerModuleShowsTheErrorPanel() {
        QFETCH(QString, kind);
        FakeMessageBox box;
        QTemporaryDir empty;
        // With no component installed and an empty module folder, no player module can be loaded.
        PlayerComponents::install(nullptr);
        Modules::setFolder(empty.path());
        // The load's warning is expected. Qt Test fails the function if a message set up this way
        // does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot load ")));
        const bool started = start(kind);
        // The folder is restored before any check, because a failing QVERIFY returns at once and
        // would otherwise leave the empty folder in place.
        Modules::setFolder({});
        QVERIFY(!started);
        // The error panel shows even for VLC; its set-up panel stays hidden.
        QVERIFY(!main_->picDiskVLCSetup->Visible());
        QVERIFY(main_->picDiskError->Visible());
        QCOMPARE(main_->lblDiskError1->Caption(), QStringLiteral("無法啟動播放器"));
        QCOMPARE(main_->lblDiskError2->Caption(), QStringLiteral("本程式的播放元件不見了"));
        QCOMPARE(main_->lblDiskError3->Caption(), QStringLiteral("請重新安裝本程式"));
        QCOMPARE(playerWindowsLoaded(), 0);
        QVERIFY(box.shown().isEmpty());
    }

    void aWindowThatCannotStartTakesTheErrorRoad_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        // The expected message box title differs by player: empty for Media Player, and the text
        // given below for VLC.
        QTest::newRow("Media Player") << "wmp"
                                      << "";
        QTest::newRow("VLC") << "vlc"
                             << "rivadi";
    }
    void aWindowThatCannotStartTakesTheErrorRoad() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        FakeMessageBox box;
        // Makes the fake controls fail inside the player windows, so the start reaches the windows
        // and then fails there.
        scene_->players->failInWindows = true;
        // The hourglass is set beforehand so the test can show that the error road puts the
        // default pointer back.
        Screen::setMousePointer(MousePointer::vbHourglass);
        QVERIFY(!start(kind));
        QCOMPARE(box.shown().size(), 1);
        QCOMPARE(box.shown().at(0).prompt, QStringLiteral("無法建立播放元件"));
        QCOMPARE(box.shown().at(0).style, MsgStyle::vbCritical);
        QCOMPARE(box.shown().at(0).title, title);
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        const PlayerWindow* window = playing(kind);
        // The window may be gone, or left loaded with its timer off. Neither disk panel shows; the
        // message box is the only report.
        QVERIFY(!window || !window->Timer1->Enabled());
        QVERIFY(!main_->picDiskError->Visible());
        QVERIFY(!main_->picDiskVLCSetup->Visible());
    }

    void aStartInsideAStartIsRefused_data() {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        QTest::newRow("Media Player inside VLC") << "vlc"
                                                 << "wmp";
        QTest::newRow("VLC inside Media Player") << "wmp"
                                                 << "vlc";
        QTest::newRow("VLC inside VLC") << "vlc"
                                        << "vlc";
    }
    void aStartInsideAStartIsRefused() {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        // Starts as true, so an inner start that never ran cannot pass the check by default.
        // innerRan catches that case separately.
        bool innerStarted = true;
        bool innerRan = false;
        // A zero-delay timer fires only once the event loop runs. That happens inside the outer
        // start while it waits, so the inner start runs nested within it.
        QTimer::singleShot(0, this, [&] {
            innerRan = true;
            innerStarted = start(inner);
        });
        QVERIFY(start(outer));
        QVERIFY(innerRan);
        QVERIFY(!innerStarted);
        QCOMPARE(playerWindowsLoaded(), 1);
        QVERIFY(playing(outer)->Timer1->Enabled());
        QVERIFY(!main_->picDiskError->Visible());
        QVERIFY(!main_->picDiskVLCSetup->Visible());
        // Once the first start has returned, the next one runs.
        QVERIFY(start(inner));
    }

    void aFailureReportedAtOnceStillStartsTheMediaPlayer() {
        // The player reports its failure while the start still waits: the window has gone and
        // the error panel tells why; the address was handed over, so the start succeeded.
        QTimer watch;
        // Polls every millisecond. As soon as the fake Media Player has received an address, it
        // emits Error once and stops polling, so the failure arrives while PlayWithMediaPlayer is
        // still waiting.
        connect(&watch, &QTimer::timeout, this, [&watch] {
            frmWMPPlayer* w = Forms::find<frmWMPPlayer>();
            auto* wmp = w ? qobject_cast<FakeMediaPlayer*>(w->WindowsMediaPlayer1) : nullptr;
            if (wmp && !wmp->url.isEmpty()) {
                watch.stop();
                emit wmp->Error();
            }
        });
        watch.start(1);
        // The start still returns true because the address was handed over, even though the window
        // is unloaded and the error panel then reports the failure.
        QVERIFY(main_->PlayWithMediaPlayer());
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWMPPlayer")));
        QVERIFY(main_->picDiskError->Visible());
        QCOMPARE(main_->lblDiskError1->Caption(), QStringLiteral("播放發生錯誤"));
    }

    void errorPanelOkHidesIt_data() {
        QTest::addColumn<bool>("onTheCaption");
        QTest::newRow("button") << false;
        QTest::newRow("caption on the button") << true;
    }
    void errorPanelOkHidesIt() {
        QFETCH(bool, onTheCaption);
        // The third line is left empty; only the first two carry text.
        main_->ShowDiskError(QStringLiteral("a"), QStringLiteral("b"), QString());
        QWidget* target = onTheCaption ? static_cast<QWidget*>(main_->lblDiskErrorOK) : main_->picDiskErrorOK;
        // isVisible needs every ancestor shown, so the main window and picDisk are shown before
        // the panel's own visibility is checked.
        main_->Show();
        main_->picDisk->show();
        QVERIFY(main_->picDiskError->isVisible());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!main_->picDiskError->Visible());
        // A second click on the now hidden panel must not bring it back.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!main_->picDiskError->Visible());
    }
};

QTEST_MAIN(TestPlayerStart)
#include "tst_playerstart.moc"
