// A part played from the loopback media server by the real players, headless: libvlc with its
// dummy outputs, Qt Multimedia into its video sink. Addresses that cannot be played end in the
// error panel.
#include "FakePlayers.h"
#include "FakeServer.h"
#include "HostileServer.h"
#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/LibVlcPlayer.h"
#include "platform/QtMediaPlayer.h"
#include "playback/frmTime.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QMediaPlayer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

using Module1::IsFormLoaded;

namespace {
// The real players, counting the errors that reach their windows.
class CountingPlayers : public PlayerFactory {
public:
    // Builds a real Qt Multimedia player under the given parent and counts each Error it emits;
    // the lambda holds this, so the factory must outlive the player.
    MediaPlayerControl* createMediaPlayer(QWidget* parent) override {
        auto* p = new QtMediaPlayer(parent);
        QObject::connect(p, &MediaPlayerControl::Error, [this] { ++errors; });
        return p;
    }
    // The libvlc counterpart, counting each MediaPlayerEncounteredError.
    VlcPluginControl* createVlcPlugin(QWidget* parent) override {
        auto* p = new LibVlcPlayer(parent);
        QObject::connect(p, &VlcPluginControl::MediaPlayerEncounteredError, [this] { ++errors; });
        return p;
    }
    // Errors from both kinds together; a played part expects 0, an address that cannot be played
    // exactly 1.
    int errors = 0;
};

// A folder of this computer with a playable clip in it, watched for anything that opens either.
class WatchedFolder {
public:
    // The clip is copied before the watch is set, so the copy's own open and read are not
    // reported. The descriptor is non-blocking so touched() returns at once, and close-on-exec
    // keeps it out of any process started later.
    WatchedFolder() {
        copied_ = QFile::copy(qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4"), clip());
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watching_ = inotify_add_watch(fd_, QFile::encodeName(dir_.path()).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    // If inotify_init1 fails, fd_ is -1, inotify_add_watch fails too and ready() is false.
    bool ready() const { return copied_ && watching_; }
    ~WatchedFolder() { close(fd_); }
    QString path() const { return dir_.path(); }
    QString clip() const { return dir_.filePath(QStringLiteral("canary.mp4")); }
    // Whether anything opened or read the folder or the clip since the watch began.
    bool touched() const {
        // No event parsing: any queued event counts. With nothing queued a non-blocking read
        // returns -1, not 0.
        char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    // Removed when the object goes, after the destructor body has closed the descriptor.
    QTemporaryDir dir_;
    bool copied_ = false;
    bool watching_ = false;
    int fd_ = -1;
};
} // namespace

class TestPlayback : public QObject {
    Q_OBJECT

private:
    // Held in a shared_ptr because PlayerComponents::install takes it that way; init replaces it
    // for each test.
    std::shared_ptr<CountingPlayers> players_;
    std::unique_ptr<FakeServer> server_;
    frmMain* main_ = nullptr;

    // Any kind other than "vlc" starts Media Player.
    bool start(const QString& kind) {
        return kind == QLatin1String("vlc") ? main_->PlayWithVlc() : main_->PlayWithMediaPlayer();
    }

private slots:
    void initTestCase() {
        setUpPlaybackTests();
        // Dummy video and audio outputs let libvlc play with no display or sound device.
        vlcSettings().videoOutput = QStringLiteral("dummy");
        vlcSettings().audioOutput = QStringLiteral("dummy");
    }

    // Each test gets a fresh counting factory, a server offering the sample clip at /1234.mp4 and
    // a loaded main form.
    void init() {
        players_ = std::make_shared<CountingPlayers>();
        PlayerComponents::install(players_);
        server_ = std::make_unique<FakeServer>();
        server_->serveFile(QStringLiteral("/1234.mp4"),
                           qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4"));
        main_ = new frmMain();
        main_->Load();
    }

    // The forms and their players are unloaded before the factory is removed and the server
    // stopped.
    void cleanup() {
        unloadAllForms();
        PlayerComponents::install(nullptr);
        server_.reset();
    }

    void vlcPlaysThePart() {
        main_->lblmovie->setCaption(server_->url(QStringLiteral("/1234.mp4")));
        QVERIFY(main_->PlayWithVlc());
        frmTime* time = Forms::find<frmTime>();
        QVERIFY(time);
        QVERIFY(Forms::find<frmWater>()->isVisible());
        // The total 00:00:24 matches the clip's 24000 ms duration; a position from 1 to 9 seconds
        // shows that playback has advanced.
        const QRegularExpression playing(QStringLiteral("^00:00:0[1-9] / 00:00:24$"));
        QTRY_VERIFY_WITH_TIMEOUT(playing.match(time->lblTime->Caption()).hasMatch(), 10000);
        auto* vlc = Forms::find<frmVLCPlayer>();
        // One step up from 1x gives 1.1x; one step down on Media Player gives 0.9x.
        QTest::mouseClick(vlc->cmdSpeedUp, Qt::LeftButton);
        QCOMPARE(vlc->txtRate->Text(), QStringLiteral("1.1x"));
        // Closing unloads both the player window and the time form.
        QTest::mouseClick(vlc->cmdSMSClose, Qt::LeftButton);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmVLCPlayer")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTime")));
        QCOMPARE(players_->errors, 0);
    }

    // The blanks around the address are no part of it, for either player.
    void blanksAroundTheAddressAreNoPartOfIt_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Media Player") << "wmp";
        QTest::newRow("VLC") << "vlc";
    }
    void blanksAroundTheAddressAreNoPartOfIt() {
        QFETCH(QString, kind);
        // Two blanks before the address and one after.
        main_->lblmovie->setCaption(QStringLiteral("  ") + server_->url(QStringLiteral("/1234.mp4")) +
                                    QLatin1Char(' '));
        QVERIFY(start(kind));
        if (kind == QLatin1String("vlc")) {
            const QRegularExpression playing(QStringLiteral("^00:00:0[1-9] / 00:00:24$"));
            QTRY_VERIFY_WITH_TIMEOUT(playing.match(Forms::find<frmTime>()->lblTime->Caption()).hasMatch(), 10000);
        } else {
            // Media Player has no time form, so progress is read from the QMediaPlayer position.
            auto* player = Forms::find<frmWMPPlayer>()->findChild<QMediaPlayer*>();
            QTRY_VERIFY_WITH_TIMEOUT(player->position() > 500, 10000);
        }
        QCOMPARE(players_->errors, 0);
    }

    void mediaPlayerPlaysThePartAndChangesSpeed() {
        main_->lblmovie->setCaption(server_->url(QStringLiteral("/1234.mp4")));
        QVERIFY(main_->PlayWithMediaPlayer());
        auto* wmp = Forms::find<frmWMPPlayer>();
        auto* player = wmp->WindowsMediaPlayer1->findChild<QMediaPlayer*>();
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 500, 10000);
        QCOMPARE(player->duration(), 24000);
        QTest::mouseClick(wmp->cmdSpeedDown, Qt::LeftButton);
        QCOMPARE(wmp->txtRate->Text(), QStringLiteral("0.9x"));
        // It plays on at the new rate: the player fetched the rest by ranges.
        const qint64 at = player->position();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > at + 500, 10000);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(players_->errors, 0);
    }

    // A viewing gives back what it took when its window closes: after a first one, which fills the
    // players' caches, more viewings hold no more memory, and the process's memory stays as it was.
    void aClosedViewingHoldsNoMemory_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Media Player") << "wmp";
        QTest::newRow("VLC") << "vlc";
    }
    void aClosedViewingHoldsNoMemory() {
        QFETCH(QString, kind);
        main_->lblmovie->setCaption(server_->url(QStringLiteral("/1234.mp4")));
        // One viewing: start, wait for progress, close. A failed QVERIFY inside returns only from
        // the lambda, hence the currentTestFailed checks after each call.
        const auto view = [&] {
            QVERIFY(start(kind));
            PlayerWindow* window = nullptr;
            if (kind == QLatin1String("vlc")) {
                window = Forms::find<frmVLCPlayer>();
                const QRegularExpression playing(QStringLiteral("^00:00:0[1-9] / 00:00:24$"));
                QTRY_VERIFY_WITH_TIMEOUT(playing.match(Forms::find<frmTime>()->lblTime->Caption()).hasMatch(), 10000);
            } else {
                window = Forms::find<frmWMPPlayer>();
                auto* player = window->findChild<QMediaPlayer*>();
                QTRY_VERIFY_WITH_TIMEOUT(player->position() > 500, 10000);
            }
            QTest::mouseClick(window->cmdSMSClose, Qt::LeftButton);
            QVERIFY(!IsFormLoaded(window->objectName()));
            // Objects left for deferred deletion are freed now so they do not count as held; the
            // wait lets the players wind down.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(200);
        };
        // The first viewing fills the caches; the baselines are taken after it.
        view();
        if (QTest::currentTestFailed())
            return;
        const qint64 held = heldHeapBytes();
        const qint64 resident = residentBytes();
        constexpr int viewings = 4;
        for (int i = 0; i < viewings; ++i) {
            view();
            if (QTest::currentTestFailed())
                return;
        }
        // Averaged over four viewings: 1 MiB more after them gives 256 KiB each, under the 512 KiB
        // limit.
        const qint64 heldEach = (heldHeapBytes() - held) / viewings;
        QVERIFY2(heldEach < 512 * 1024, qPrintable(QString::number(heldEach >> 10) + " KiB held a viewing"));
        // The resident check runs only where residentFollowsHeldMemory() allows it.
        if (residentFollowsHeldMemory()) {
            const qint64 residentEach = (residentBytes() - resident) / viewings;
            // Coarse: the players' threads leave a few MiB about that the allocator keeps.
            QVERIFY2(residentEach < 6 * 1024 * 1024,
                     qPrintable(QString::number(residentEach >> 10) + " KiB resident a viewing"));
        }
        QCOMPARE(players_->errors, 0);
    }

    void anAddressThatCannotBePlayedEndsInTheErrorPanel_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("address");
        const QString closedPort = QStringLiteral("http://127.0.0.1:9/1234.mp4");
        for (const char* kind : {"vlc", "wmp"}) {
            const QString name = QLatin1String(kind) == QLatin1String("vlc") ? "VLC" : "Media Player";
            QTest::newRow(qPrintable(name + ", closed port")) << kind << closedPort;
            // Starting with "/", it becomes an address on the loopback server, which serves no
            // such file.
            QTest::newRow(qPrintable(name + ", not found")) << kind << QStringLiteral("/missing.mp4");
            QTest::newRow(qPrintable(name + ", a word")) << kind << QStringLiteral("abc");
            // A file of this computer is never opened, a playable one neither.
            QTest::newRow(qPrintable(name + ", a local file"))
                << kind
                << QUrl::fromLocalFile(qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4"))
                       .toString();
            // An empty address.
            QTest::newRow(qPrintable(name + ", empty")) << kind << QString();
        }
    }
    void anAddressThatCannotBePlayedEndsInTheErrorPanel() {
        QFETCH(QString, kind);
        QFETCH(QString, address);
        FakeMessageBox box;
        // Addresses starting with "/" are made into server addresses; all others go to the player
        // as they are.
        main_->lblmovie->setCaption(address.startsWith(QLatin1Char('/')) ? server_->url(address) : address);
        const QString window =
            kind == QLatin1String("vlc") ? QStringLiteral("frmVLCPlayer") : QStringLiteral("frmWMPPlayer");
        // Whatever the address, the start hands it over and succeeds; the player reports the failure.
        QVERIFY(start(kind));
        // The player window unloads itself after the error, within 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!IsFormLoaded(window), 10000);
        QVERIFY(main_->picDiskError->Visible());
        QCOMPARE(main_->lblDiskError1->Caption(), QStringLiteral("播放發生錯誤"));
        QCOMPARE(main_->lblDiskError2->Caption(), QStringLiteral("請改用其他播放器播放"));
        QCOMPARE(main_->lblDiskError3->Caption(), QString());
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTime")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWater")));
        // Waits so that a second, late error would be counted; exactly one is expected.
        QTest::qWait(300);
        QCOMPARE(players_->errors, 1);
        // The error panel is the only report; no message box is shown.
        QVERIFY(box.shown().isEmpty());
    }

    // The media host's answer redirects the player to this computer: nothing there is opened, and
    // the player reports the error as for any address it cannot play.
    void aRedirectToThisComputerOpensNothing_data() {
        QTest::addColumn<QString>("kind");
        // %1 is filled in with the watched folder's path by location.arg.
        QTest::addColumn<QString>("location"); // %1 stands for the watched folder
        for (const char* kind : {"vlc", "wmp"}) {
            const QString name = QLatin1String(kind) == QLatin1String("vlc") ? "VLC" : "Media Player";
            QTest::newRow(qPrintable(name + ", a local file")) << kind << "file://%1/canary.mp4";
            QTest::newRow(qPrintable(name + ", a path")) << kind << "%1/canary.mp4";
            QTest::newRow(qPrintable(name + ", a folder")) << kind << "file://%1";
            QTest::newRow(qPrintable(name + ", a folder by its own scheme")) << kind << "directory://%1";
            QTest::newRow(qPrintable(name + ", a device")) << kind << "v4l2://%1/canary.mp4";
        }
    }
    void aRedirectToThisComputerOpensNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, location);
        FakeMessageBox box;
        WatchedFolder folder;
        QVERIFY(folder.ready());
        // The server is given the redirect location as bytes; requests() above 0 shows the player
        // reached it and was offered the redirect.
        HostileServer media(location.arg(folder.path()).toUtf8());
        main_->lblmovie->setCaption(media.url(QStringLiteral("/1234.mp4")));
        const QString window =
            kind == QLatin1String("vlc") ? QStringLiteral("frmVLCPlayer") : QStringLiteral("frmWMPPlayer");
        // Unlike the other tests, the result of the start is not checked here.
        start(kind);
        QTRY_VERIFY_WITH_TIMEOUT(!IsFormLoaded(window), 10000);
        QVERIFY(media.requests() > 0);
        QVERIFY(main_->picDiskError->Visible());
        QCOMPARE(main_->lblDiskError1->Caption(), QStringLiteral("播放發生錯誤"));
        QTest::qWait(300);
        // Checked after the wait, so an open that comes late is caught as well.
        QVERIFY2(!folder.touched(), "the player opened a file of this computer");
        QCOMPARE(players_->errors, 1);
        QVERIFY(box.shown().isEmpty());
    }
};

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
