// The two real player components, headless: libvlc with its dummy outputs and Qt Multimedia with
// its video sink, playing the sample clip and failing on addresses that cannot be played.
#include "FakeServer.h"
#include "TestSupport.h"

#include "platform/BuildSettings.h"
#include "platform/LibVlcPlayer.h"
#include "platform/PlayerComponents.h"
#include "platform/PlayerModule.h"
#include "platform/QtMediaPlayer.h"
#include "platform/VbError.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>
#include <dlfcn.h>

namespace {
QString samplePath() {
    return qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4");
}

// The sample clip from a loopback media server: the players open streams on the network only.
QString sampleUrl() {
    static FakeServer* media = [] {
        auto* server = new FakeServer();
        server->serveFile(QStringLiteral("/sample.mp4"), samplePath());
        return server;
    }();
    return media->url(QStringLiteral("/sample.mp4"));
}

// Addresses that no player may open, and what each would have opened.
void addAddressesThatAreNoStream() {
    QTest::newRow("a local file") << QUrl::fromLocalFile(samplePath()).toString();
    QTest::newRow("a path") << samplePath();
    QTest::newRow("a camera") << QStringLiteral("v4l2:///dev/video0");
    QTest::newRow("the screen") << QStringLiteral("screen://");
    QTest::newRow("http without a host") << QStringLiteral("http:///etc/passwd");
    QTest::newRow("a blank before a local file") << QLatin1Char(' ') + QUrl::fromLocalFile(samplePath()).toString();
    QTest::newRow("empty") << QString();
}

// A loopback port that nothing listens on.
QString closedPortUrl() {
    return QStringLiteral("http://127.0.0.1:9/sample.mp4");
}
} // namespace

class TestPlayerComponents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        buildSettings() = defaultBuildSettings();
        vlcSettings().videoOutput = QStringLiteral("dummy");
        vlcSettings().audioOutput = QStringLiteral("dummy");
    }

    void networkStreams_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("stream");
        QTest::newRow("http") << "http://127.0.0.1:8081/12.mp4" << true;
        QTest::newRow("HTTPS, with a query") << "HTTPS://media.example/12.mp4?X-Sig=a%2Fb&e=1" << true;
        QTest::newRow("rtsp") << "rtsp://127.0.0.1/live" << true;
        QTest::newRow("rtmp") << "rtmp://127.0.0.1/app/12" << true;
        QTest::newRow("mms") << "mms://127.0.0.1/12" << true;
        QTest::newRow("mmsh") << "mmsh://127.0.0.1/12" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("camera") << "v4l2://" << false;
        QTest::newRow("screen") << "screen://" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/12.mp4" << false;
        QTest::newRow("no host") << "http:///etc/passwd" << false;
        QTest::newRow("a path") << "/etc/passwd" << false;
        QTest::newRow("blanks around") << "  http://127.0.0.1/12.mp4 " << true;
        QTest::newRow("a blank before a file") << " file:///etc/passwd" << false;
        QTest::newRow("a tab before") << "\thttp://127.0.0.1/12.mp4" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("a stream named in a query") << "file:///etc/passwd?x=http://127.0.0.1/" << false;
        QTest::newRow("empty") << "" << false;
    }
    void networkStreams() {
        QFETCH(QString, address);
        QFETCH(bool, stream);
        QCOMPARE(PlayerComponents::IsNetworkStream(address), stream);
    }

    // ---- libvlc

    void vlcPlaysAndReportsTimeAndLength() {
        LibVlcPlayer vlc(nullptr);
        QSignalSpy times(&vlc, &VlcPluginControl::MediaPlayerTimeChanged);
        QSignalSpy errors(&vlc, &VlcPluginControl::MediaPlayerEncounteredError);
        vlc.PlaylistAdd(sampleUrl());
        vlc.PlaylistPlay();
        QTRY_VERIFY_WITH_TIMEOUT(times.size() >= 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(vlc.InputLength(), 24000.0, 5000);
        QVERIFY(times.last().at(0).toInt() > 0);
        vlc.setInputRate(1.1);
        QCOMPARE(QString::number(vlc.InputRate(), 'f', 1), QStringLiteral("1.1"));
        // libvlc keeps the rate in single precision; it reads back as the decimal that was set.
        for (const double rate : {0.1, 0.3, 0.9, 1.7}) {
            vlc.setInputRate(rate);
            QCOMPARE(vlc.InputRate(), rate);
        }
        vlc.PlaylistStop();
        QCOMPARE(errors.size(), 0);
    }

    void vlcReportsAnAddressItCannotPlayOnce_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("closed port") << closedPortUrl();
        QTest::newRow("a word") << QStringLiteral("abc");
        addAddressesThatAreNoStream();
    }
    void vlcReportsAnAddressItCannotPlayOnce() {
        QFETCH(QString, address);
        LibVlcPlayer vlc(nullptr);
        QSignalSpy errors(&vlc, &VlcPluginControl::MediaPlayerEncounteredError);
        vlc.PlaylistAdd(address);
        vlc.PlaylistPlay();
        QCOMPARE(errors.size(), 0); // delivered by the event loop, not inside the call
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(errors.size(), 1);
    }

    void vlcWithoutAWindowToDrawInReportsAnError() {
        // Under the offscreen platform there is no X window for a real video output.
        vlcSettings().videoOutput = QStringLiteral("xcb_x11");
        LibVlcPlayer vlc(nullptr);
        vlcSettings().videoOutput = QStringLiteral("dummy");
        QSignalSpy errors(&vlc, &VlcPluginControl::MediaPlayerEncounteredError);
        vlc.PlaylistAdd(sampleUrl());
        vlc.PlaylistPlay();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
    }

    void vlcEventsStopWithTheControl() {
        // Events queued from libvlc's threads never reach a control that is gone.
        int delivered = 0;
        for (int round = 0; round < 3; ++round) {
            auto* vlc = new LibVlcPlayer(nullptr);
            connect(vlc, &VlcPluginControl::MediaPlayerTimeChanged, this, [&delivered] { ++delivered; });
            vlc->PlaylistAdd(sampleUrl());
            vlc->PlaylistPlay();
            QTRY_VERIFY_WITH_TIMEOUT(delivered > 0, 10000);
            QTest::qWait(150); // more events are on their way
            delete vlc;
            delivered = 0;
            QTest::qWait(300);
            QCOMPARE(delivered, 0);
        }
    }

    void vlcMissingLibraryIsAnErrorNotACrash() {
        vlcSettings().library = QStringLiteral("libvlc-not-installed.so.5");
        QVERIFY(!libVlcAvailable());
        QVERIFY_THROWS_EXCEPTION(VbError, LibVlcPlayer(nullptr));
        vlcSettings().library = QStringLiteral("libvlc.so.5");
        QVERIFY(libVlcAvailable());
    }

    // Installed while the client runs: the next start finds it.
    void vlcInstalledLaterIsFound() {
        void* real = dlopen("libvlc.so.5", RTLD_NOW | RTLD_LOCAL);
        QVERIFY(real);
        Dl_info info{};
        QVERIFY(dladdr(dlsym(real, "libvlc_new"), &info) && info.dli_fname);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("libvlc.so.5"));
        vlcSettings().library = library;
        QVERIFY(!libVlcAvailable());
        QVERIFY_THROWS_EXCEPTION(VbError, LibVlcPlayer(nullptr));
        QVERIFY(QFile::link(QString::fromLocal8Bit(info.dli_fname), library));
        QVERIFY(libVlcAvailable());
        vlcSettings().library = QStringLiteral("libvlc.so.5");
        dlclose(real);
    }

    // ---- Qt Multimedia

    void mediaPlayerPlaysIntoItsVideoSink() {
        QtMediaPlayer wmp(nullptr);
        wmp.resize(320, 240);
        wmp.show();
        auto* sink = wmp.findChild<QMediaPlayer*>()->videoSink();
        QVERIFY(sink);
        int frames = 0;
        connect(sink, &QVideoSink::videoFrameChanged, this, [&frames](const QVideoFrame& f) {
            if (f.isValid())
                ++frames;
        });
        QSignalSpy errors(&wmp, &MediaPlayerControl::Error);
        wmp.setURL(sampleUrl()); // starts by itself
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 5, 10000);
        // The frames are painted into the control: the picture shows, not the black of no video.
        auto* video = wmp.findChild<QWidget*>(QStringLiteral("video"));
        QVERIFY(video);
        const QImage shown = video->grab().toImage();
        QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2) != QColor(Qt::black));
        QCOMPARE(wmp.findChild<QLabel*>(QStringLiteral("time"))->text().section(QLatin1Char('/'), 1).trimmed(),
                 QStringLiteral("0:24"));
        wmp.Pause();
        wmp.setRate(0.9);
        wmp.Play();
        QCOMPARE(wmp.Rate(), 0.9);
        wmp.Stop();
        wmp.Close();
        QCOMPARE(errors.size(), 0);
    }

    // The video's area shows from the first stream on; before, it keeps its place, and the row of
    // controls stays where it is as the video comes.
    void mediaPlayerVideoComesInItsPlace() {
        QtMediaPlayer wmp(nullptr);
        wmp.resize(320, 240);
        wmp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wmp));
        auto* video = wmp.findChild<QWidget*>(QStringLiteral("video"));
        auto* controls = wmp.findChild<QWidget*>(QStringLiteral("controls"));
        QVERIFY(video && controls);
        const QRect videoBefore = video->geometry(), controlsBefore = controls->geometry();
        QCOMPARE(controlsBefore.bottom(), wmp.height() - 1);
        QCOMPARE(videoBefore, QRect(0, 0, wmp.width(), controlsBefore.top()));
        wmp.setURL(sampleUrl());
        QVERIFY(video->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(video->geometry(), videoBefore);
        QCOMPARE(controls->geometry(), controlsBefore);
        wmp.Close();
    }

    void mediaPlayerReportsAFailureOnce_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("closed port") << closedPortUrl();
        QTest::newRow("a word") << QStringLiteral("abc");
        addAddressesThatAreNoStream();
    }
    void mediaPlayerReportsAFailureOnce() {
        QFETCH(QString, address);
        QtMediaPlayer wmp(nullptr);
        QSignalSpy errors(&wmp, &MediaPlayerControl::Error);
        wmp.setURL(address);
        QCOMPARE(errors.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
        QTest::qWait(500); // the backend's further errors for the same failure
        QCOMPARE(errors.size(), 1);
        // A second address that fails is a failure of its own.
        wmp.setURL(address);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 2, 10000);
    }

    void mediaPlayerRightButtonReachesTheWindow() {
        QtMediaPlayer wmp(nullptr);
        wmp.resize(320, 240);
        wmp.show();
        QSignalSpy down(&wmp, &MediaPlayerControl::MouseDown);
        auto* video = wmp.findChild<QWidget*>(QStringLiteral("video"));
        QVERIFY(video);
        QTest::mousePress(video, Qt::RightButton, {}, QPoint(10, 20));
        QCOMPARE(down.size(), 1);
        QCOMPARE(down.at(0).at(0).toInt(), 2);
        QCOMPARE(down.at(0).at(2).toDouble(), 150.0);
        QCOMPARE(down.at(0).at(3).toDouble(), 300.0);
    }

    void withoutABackendNoPlayerIsMade() {
        // Qt 6.4 would end the process on a player made without a backend plugin.
        const QStringList paths = QCoreApplication::libraryPaths();
        QTemporaryDir empty;
        QCoreApplication::setLibraryPaths({empty.path()});
        const bool available = qtMediaBackendAvailable();
        bool raised = false;
        try {
            QtMediaPlayer wmp(nullptr);
        } catch (const VbError&) {
            raised = true;
        }
        QCoreApplication::setLibraryPaths(paths);
        QVERIFY(!available);
        QVERIFY(raised);
        QVERIFY(qtMediaBackendAvailable());
    }
};

QTEST_MAIN(TestPlayerComponents)
#include "tst_playercomponents.moc"
