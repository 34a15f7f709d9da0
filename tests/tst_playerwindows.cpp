// The two player windows and the time window, with fake player controls: speed buttons, the rate
// and time texts, the watermark timer, errors, the right-button menu and the ways a window closes.
#include "FakePlayers.h"
#include "FakeServer.h"
#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "platform/MediaPlayerControl.h"
#include "platform/PlayerComponents.h"
#include "playback/PlayerWindow.h"
#include "playback/frmTime.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using Module1::IsFormLoaded;

namespace {
// One of the two player windows with its fake control, seen the same way.
struct Player {
    PlayerWindow* window = nullptr;
    FakeMediaPlayer* wmp = nullptr;
    FakeVlcPlugin* vlc = nullptr;

    // Returns the fake's call log by reference, so callers can clear it as well as read it.
    // openPlayer sets exactly one of wmp and vlc, and every accessor here tests wmp first and
    // falls back to vlc.
    QStringList& calls() const { return wmp ? wmp->calls : vlc->calls; }
    // Writes the rate the fake reports, so a speed step starts from this value instead of the rate
    // set while opening.
    void setRate(double r) const { (wmp ? wmp->rate : vlc->rate) = r; }
    // The accept function decides what rate the fake keeps when the window asks for one. This lets
    // a test make the player answer with a rate other than the one requested.
    void setAccept(std::function<double(double)> f) const { (wmp ? wmp->accept : vlc->accept) = std::move(f); }
    void setFailRate(bool on) const { (wmp ? wmp->failRate : vlc->failRate) = on; }
    // Each fake has its own error signal: Error on the Media Player and
    // MediaPlayerEncounteredError on VLC. This emits the one that belongs to the control in use.
    void raiseError() const {
        if (wmp)
            emit wmp->Error();
        else
            emit vlc->MediaPlayerEncounteredError();
    }
};

// Opened as the start routines open it: connected to the main window, then shown.
Player openPlayer(frmMain* main, const QString& kind) {
    Player p;
    if (kind == QLatin1String("wmp")) {
        auto* w = new frmWMPPlayer();
        main->ConnectPlayerWindow(w);
        w->Show();
        p.window = w;
        // The control is reached through the window's own member and cast to the fake type. The
        // cast yields null if that member is not a FakeMediaPlayer.
        p.wmp = qobject_cast<FakeMediaPlayer*>(w->WindowsMediaPlayer1);
    } else {
        auto* w = new frmVLCPlayer();
        main->ConnectPlayerWindow(w);
        w->Show();
        p.window = w;
        p.vlc = qobject_cast<FakeVlcPlugin*>(w->VLC1);
    }
    // The log is cleared after Show, so each test sees only the calls made by its own clicks and
    // signals, not those made while the window opened.
    p.calls().clear();
    return p;
}

// Gives a data-driven test two rows. openPlayer reads the kind column, and any value other than
// "wmp" opens the VLC window.
void addKinds() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("Media Player") << "wmp";
    QTest::newRow("VLC") << "vlc";
}

// The sizes a widget is given, in the order its resize events tell them.
class SizesSeen : public QObject {
public:
    // Sizes are appended in event order, and the test compares the whole list. A single entry
    // therefore means exactly one resize.
    QList<QSize> sizes;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            sizes.append(static_cast<QResizeEvent*>(event)->size());
        // Returning false only watches: every event, Resize included, still reaches the widget.
        return false;
    }
};

// Whole twips of the window's client area: the player windows have no frame.
double pixelsToTwips(int px) {
    // Tests compare positions after a round trip through whole pixels. This way the expected twips
    // carry the same rounding as the geometry the window actually got.
    return Twips::fromPixels(px);
}
} // namespace

class TestPlayerWindows : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so every test function and every data row starts from
    // a fresh main window. main_ points into it and must not be used after cleanup.
    std::unique_ptr<PlaybackScene> scene_;
    frmMain* main_ = nullptr;

private slots:
    // Runs once before any test, ahead of the first init.
    void initTestCase() { setUpPlaybackTests(); }

    void init() {
        // rateTextUsesTheUsersDecimalPoint switches the default locale to German. Without this
        // reset, later rate texts would be formatted with a comma.
        QLocale::setDefault(QLocale::c());
        scene_ = std::make_unique<PlaybackScene>();
        main_ = scene_->main;
    }

    void cleanup() { scene_.reset(); }

    void windowsFillTheScreenWithoutBorder_data() { addKinds(); }
    void windowsFillTheScreenWithoutBorder() {
        QFETCH(QString, kind);
        const Player p = openPlayer(main_, kind);
        QWidget* w = p.window;
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->windowFlags() & Qt::Tool); // no taskbar button
        // QTRY_VERIFY polls, because the maximized state may only be reached after events are
        // processed.
        QTRY_VERIFY(w->isMaximized());
        QCOMPARE(p.window->txtRate->Text(), QStringLiteral("1.0x"));
        QVERIFY(p.window->txtRate->isReadOnly());
        QCOMPARE(p.window->Timer1->Interval(), 3000);
        QVERIFY(!p.window->Timer1->Enabled());
        // The close button is expected at the window width in twips less 520 and less 200, flush
        // with the top.
        const double width = pixelsToTwips(w->width());
        QCOMPARE(p.window->cmdSMSClose->Left(), width - 520 - 200);
        QCOMPARE(p.window->cmdSMSClose->Top(), 0.0);
        QCOMPARE(p.window->cmdSMSClose->icon().availableSizes().value(0), QSize(28, 28));
    }

    // Shown, the window has the size it keeps from the start: it is not first laid out and drawn at
    // its design size and then again at the screen's, with the video following it as it starts.
    void windowsAreLaidOutOnceAtTheScreensSize_data() { addKinds(); }
    void windowsAreLaidOutOnceAtTheScreensSize() {
        QFETCH(QString, kind);
        // The window is built by hand rather than through openPlayer. That way the filter is in
        // place before ConnectPlayerWindow and Show, and sees the very first resize.
        PlayerWindow* w = kind == QLatin1String("wmp") ? static_cast<PlayerWindow*>(new frmWMPPlayer())
                                                       : static_cast<PlayerWindow*>(new frmVLCPlayer());
        SizesSeen seen;
        w->installEventFilter(&seen);
        main_->ConnectPlayerWindow(w);
        w->Show();
        QTRY_VERIFY(w->isMaximized());
        // The 50 ms wait after maximizing gives a late second resize time to arrive before the
        // filter is removed, so it would show up as a second entry.
        QTest::qWait(50);
        w->removeEventFilter(&seen);
        QCOMPARE(seen.sizes, QList<QSize>{w->screen()->availableGeometry().size()});
    }

    void mediaPlayerLiesBelowTheButtons() {
        const Player p = openPlayer(main_, QStringLiteral("wmp"));
        QCOMPARE(p.wmp->Left(), 0.0);
        QCOMPARE(p.wmp->Top(), 400.0);
        // The Media Player control sits 400 twips down, under the buttons, and its width and
        // height follow the window less fixed margins.
        QCOMPARE(p.wmp->Width(), p.window->Width() - 200);
        QCOMPARE(p.wmp->Height(), p.window->Height() - 1200);
    }

    void vlcWindowMakesItsPlayerAndTimeWindow() {
        const Player p = openPlayer(main_, QStringLiteral("vlc"));
        auto* w = static_cast<frmVLCPlayer*>(p.window);
        // The VLC control carries the object name txtName, starts with its own full screen off,
        // and covers the window from the origin, less fixed margins.
        QCOMPARE(p.vlc->objectName(), QStringLiteral("txtName"));
        QVERIFY(!p.vlc->fullscreenEnabled);
        QVERIFY(p.vlc->isVisible());
        QCOMPARE(p.vlc->Left(), 0.0);
        QCOMPARE(p.vlc->Top(), 0.0);
        QCOMPARE(p.vlc->Width(), w->Width() - 200);
        QCOMPARE(p.vlc->Height(), w->Height() - 680);
        // The buttons stay over the video.
        QVERIFY(w->children().indexOf(p.vlc) < w->children().indexOf(w->cmdSpeedUp));

        // The VLC window creates the time window itself; openPlayer does nothing for it. The
        // window stays on top and starts with both times at zero.
        frmTime* time = Forms::find<frmTime>();
        QVERIFY(time);
        QVERIFY(time->isVisible());
        QVERIFY(time->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(time->lblTime->Caption(), QStringLiteral("00:00:00 / 00:00:00"));
        QCOMPARE(time->Top(), 0.0);
        QCOMPARE(time->Width(), 4260.0);
        // The time window's left edge is the player width less its own 4260 twips and fixed
        // margins, compared after the pixel round trip.
        QCOMPARE(time->Left(), pixelsToTwips(Twips::toPixels(w->Width() - 4260 - 520 - 180)));
    }

    void toPlayHandsOverTheAddressAsItCame() {
        const Player p = openPlayer(main_, QStringLiteral("vlc"));
        static_cast<frmVLCPlayer*>(p.window)->ToPlay(QStringLiteral(" abc def "));
        // The expected log is one add carrying the address, then play, and nothing else.
        QCOMPARE(p.calls(), (QStringList{QStringLiteral("add: abc def "), QStringLiteral("play")}));
    }

    // Each row gives the starting rate, the direction, the rate text expected and the calls
    // expected. On the Media Player a step pauses, sets the rate and plays again; on VLC it only
    // sets the rate.
    void speedButtons_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        const QStringList paused{"pause", "rate", "play"};
        const QStringList unpaused{"rate"};
        QTest::newRow("Media Player slower") << "wmp" << 1.0 << false << "0.9x" << paused;
        QTest::newRow("Media Player faster") << "wmp" << 1.0 << true << "1.1x" << paused;
        // From 4.0 a step up still adds 0.1, so no upper bound applies here.
        QTest::newRow("Media Player faster, no limit") << "wmp" << 4.0 << true << "4.1x" << paused;
        // At 0.1 or below a step down makes no call at all. The text keeps "1.0x", the value
        // openPlayer left it with.
        QTest::newRow("Media Player at 0.1") << "wmp" << 0.1 << false << "1.0x" << QStringList();
        QTest::newRow("Media Player at 0.05") << "wmp" << 0.05 << false << "1.0x" << QStringList();
        // 0.10000000000000014 is 0.1 plus binary rounding error. It must be refused like 0.1
        // itself, not stepped down to about zero.
        QTest::newRow("Media Player at a 0.1 off by a bit")
            << "wmp" << 0.10000000000000014 << false << "1.0x" << QStringList();
        QTest::newRow("VLC slower") << "vlc" << 1.0 << false << "0.9x" << unpaused;
        QTest::newRow("VLC faster") << "vlc" << 1.0 << true << "1.1x" << unpaused;
        QTest::newRow("VLC at 0.1") << "vlc" << 0.1 << false << "1.0x" << QStringList();
        QTest::newRow("VLC at 0.05") << "vlc" << 0.05 << false << "1.0x" << QStringList();
        QTest::newRow("VLC at a 0.1 off by a bit") << "vlc" << 0.10000000000000014 << false << "1.0x" << QStringList();
    }
    void speedButtons() {
        QFETCH(QString, kind);
        QFETCH(double, rate);
        QFETCH(bool, up);
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        const Player p = openPlayer(main_, kind);
        p.setRate(rate);
        // A single click steps once. The text then shows the rate the fake holds after the step.
        QTest::mouseClick(up ? p.window->cmdSpeedUp : p.window->cmdSpeedDown, Qt::LeftButton);
        QCOMPARE(p.window->txtRate->Text(), text);
        QCOMPARE(p.calls(), calls);
    }

    // A quick second click on a speed button is a click too: two steps.
    void doubleClickStepsTwice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::newRow("Media Player faster") << "wmp" << true << "1.2x";
        QTest::newRow("Media Player slower") << "wmp" << false << "0.8x";
        QTest::newRow("VLC faster") << "vlc" << true << "1.2x";
        QTest::newRow("VLC slower") << "vlc" << false << "0.8x";
    }
    void doubleClickStepsTwice() {
        QFETCH(QString, kind);
        QFETCH(bool, up);
        QFETCH(QString, text);
        const Player p = openPlayer(main_, kind);
        QWidget* button = up ? p.window->cmdSpeedUp : p.window->cmdSpeedDown;
        // The double click is sent to the window's QWindow at the button's centre, mapped into
        // window coordinates. It therefore passes through normal hit-testing to the button. Two
        // steps from 1.0 give 1.2x or 0.8x.
        QTest::mouseDClick(p.window->windowHandle(), Qt::LeftButton, {},
                           button->mapTo(p.window, button->rect().center()));
        QCOMPARE(p.window->txtRate->Text(), text);
    }

    void rateTextShowsWhatThePlayerReports_data() { addKinds(); }
    void rateTextShowsWhatThePlayerReports() {
        QFETCH(QString, kind);
        const Player p = openPlayer(main_, kind);
        // The fake answers every requested rate with 1.5. A step down from 1.0 still shows 1.5x,
        // because the text follows the player's answer, not the computed step.
        p.setAccept([](double) { return 1.5; });
        QTest::mouseClick(p.window->cmdSpeedDown, Qt::LeftButton);
        QCOMPARE(p.window->txtRate->Text(), QStringLiteral("1.5x"));
    }

    void aPlayerInTroubleEndsTheClickQuietly_data() { addKinds(); }
    void aPlayerInTroubleEndsTheClickQuietly() {
        QFETCH(QString, kind);
        // FakeMessageBox records any box that would be shown. The test expects none.
        FakeMessageBox box;
        const Player p = openPlayer(main_, kind);
        // With failRate on, both clicks fail inside the player. The window must stay loaded with
        // its text unchanged at 1.0x.
        p.setFailRate(true);
        QTest::mouseClick(p.window->cmdSpeedUp, Qt::LeftButton);
        QTest::mouseClick(p.window->cmdSpeedDown, Qt::LeftButton);
        QCOMPARE(p.window->txtRate->Text(), QStringLiteral("1.0x"));
        QVERIFY(p.window->IsLoaded());
        QVERIFY(box.shown().isEmpty());
    }

    // The real Media Player sums the steps in binary: nine steps down leave it a little above 0.1,
    // and a tenth must not take it to nothing. It keeps playing at 0.1x and goes back up from there.
    void tenStepsDownWithTheRealMediaPlayer() {
        // The media is served by a local fake server from the directory named in
        // KESTROVA_TEST_DATA.
        PlayerComponents::install(nullptr);
        FakeServer media;
        media.serveFile(QStringLiteral("/sample.mp4"),
                        qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4"));
        const QPointer<frmWMPPlayer> w = new frmWMPPlayer();
        w->Show();
        w->WindowsMediaPlayer1->setURL(media.url(QStringLiteral("/sample.mp4")));
        // The wait ends once the control's time label ends in 0:24, giving up after ten seconds.
        // This way the media is loaded before the rate changes. The QPointer check makes a window
        // destroyed during the wait fail the test instead of being dereferenced.
        QTRY_VERIFY_WITH_TIMEOUT(w && w->WindowsMediaPlayer1->findChild<QLabel*>(QStringLiteral("time"))
                                          ->text()
                                          .endsWith(QStringLiteral("0:24")),
                                 10000);
        // From 1.0, nine steps reach just above 0.1 and the tenth is refused. The text therefore
        // reads 0.1x, and the rate stays above 0.05.
        for (int click = 0; click < 10; ++click)
            QTest::mouseClick(w->cmdSpeedDown, Qt::LeftButton);
        QCOMPARE(w->txtRate->Text(), QStringLiteral("0.1x"));
        QVERIFY(w->WindowsMediaPlayer1->Rate() > 0.05);
        QTest::mouseClick(w->cmdSpeedUp, Qt::LeftButton);
        QCOMPARE(w->txtRate->Text(), QStringLiteral("0.2x"));
        w->Unload();
    }

    void rateTextUsesTheUsersDecimalPoint() {
        // One decimal place: 10.04 becomes "10.0x".
        QCOMPARE(RateText(0.9), QStringLiteral("0.9x"));
        QCOMPARE(RateText(10.04), QStringLiteral("10.0x"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // With the default locale set to German the separator becomes a comma, so RateText follows
        // QLocale's default.
        QCOMPARE(RateText(1.1), QStringLiteral("1,1x"));
    }

    // Position is whole milliseconds, length is milliseconds as a double. For example, 3723000 ms
    // is 3723 s, shown as 01:02:03. 59999 ms drops its fraction to 59 s. A length of 0 or -1 shows
    // zeros, and 360000000 ms widens the hour field to 100.
    void timeText_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("text");
        QTest::newRow("an hour and a half") << 3723000 << 5400000.0 << "01:02:03 / 01:30:00";
        QTest::newRow("fraction cut off") << 59999 << 60000.0 << "00:00:59 / 00:01:00";
        QTest::newRow("length not known") << 1000 << 0.0 << "00:00:01 / 00:00:00";
        QTest::newRow("length -1") << 1000 << -1.0 << "00:00:01 / 00:00:00";
        QTest::newRow("100 hours") << 0 << 360000000.0 << "00:00:00 / 100:00:00";
        // 999.5 ms rounds half to even, to 1000 ms, which is 1 s.
        QTest::newRow("length rounded, halves to even") << 0 << 999.5 << "00:00:00 / 00:00:01";
        // 3e9 ms is beyond the range of a 32-bit int. The label keeps its starting text, and even
        // the 5000 ms position is not shown.
        QTest::newRow("length too long keeps the text") << 5000 << 3e9 << "00:00:00 / 00:00:00";
    }
    void timeText() {
        QFETCH(int, position);
        QFETCH(double, length);
        QFETCH(QString, text);
        const Player p = openPlayer(main_, QStringLiteral("vlc"));
        // The length is set on the fake before the time signal, because the window reads it while
        // handling that signal.
        p.vlc->length = length;
        emit p.vlc->MediaPlayerTimeChanged(position);
        QCOMPARE(Forms::find<frmTime>()->lblTime->Caption(), text);
    }

    void playbackErrorClosesTheWindowAndShowsThePanel_data() { addKinds(); }
    void playbackErrorClosesTheWindowAndShowsThePanel() {
        QFETCH(QString, kind);
        FakeMessageBox box;
        const Player p = openPlayer(main_, kind);
        // The name is read before the error, since the window is unloaded by it.
        const QString name = p.window->Name();
        // The watermark window is shown first, so the test can see the error take it down along
        // with the player and the time window.
        Forms::use<frmWater>()->Show();
        p.raiseError();
        QVERIFY(!IsFormLoaded(name));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWater")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTime")));
        QVERIFY(main_->picDiskError->Visible());
        // The main window's error panel shows two fixed captions and clears the third.
        QCOMPARE(main_->lblDiskError1->Caption(), QStringLiteral("播放發生錯誤"));
        QCOMPARE(main_->lblDiskError2->Caption(), QStringLiteral("請改用其他播放器播放"));
        QCOMPARE(main_->lblDiskError3->Caption(), QString());
        QVERIFY(box.shown().isEmpty());
    }

    void closeButtonStopsThePlayerAndTakesTheOverlays_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("calls");
        // Closing stops the Media Player and closes it twice, and stops VLC twice. The close path
        // therefore stops the player more than once.
        QTest::newRow("Media Player") << "wmp" << QStringList{"stop", "close", "stop", "close"};
        QTest::newRow("VLC") << "vlc" << QStringList{"stop", "stop"};
    }
    void closeButtonStopsThePlayerAndTakesTheOverlays() {
        QFETCH(QString, kind);
        QFETCH(QStringList, calls);
        const Player p = openPlayer(main_, kind);
        // The QPointer nulls itself when the control is deleted, which shows the control went with
        // the window.
        const QPointer<QObject> control = p.wmp ? static_cast<QObject*>(p.wmp) : p.vlc;
        // The timer is switched on first, so the test can show that closing switches it off.
        p.window->Timer1->setEnabled(true);
        Forms::use<frmWater>()->Show();
        QTest::mouseClick(p.window->cmdSMSClose, Qt::LeftButton);
        QCOMPARE(p.calls(), calls);
        QVERIFY(!p.window->IsLoaded());
        QVERIFY(!p.window->Timer1->Enabled());
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWater")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTime")));
        QVERIFY(!main_->picDiskError->Visible());
        // Objects released with deleteLater are only destroyed when deferred-delete events are
        // delivered. Before this line the control would still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!control); // released with the window
    }

    // Closing the VLC window stops the player and its timer first, then lets the waiting messages
    // run (a time event there still finds both overlays loaded), and unloads the overlays last.
    void vlcUnloadStopsFirstAndTakesTheOverlaysLast() {
        const Player p = openPlayer(main_, QStringLiteral("vlc"));
        p.window->Timer1->setEnabled(true);
        Forms::use<frmWater>()->Show();
        // Each flag starts opposite to what the test expects, and dispatched is checked too. A
        // lambda that never ran therefore cannot pass.
        bool dispatched = false, timerThen = true, waterThen = false, timeThen = false;
        QStringList callsThen;
        // The zero-time shot is posted before Unload. It can only have run by the next check if
        // Unload itself processes pending events, and it records the state at that moment.
        QTimer::singleShot(0, p.window, [&] {
            dispatched = true;
            callsThen = p.calls();
            timerThen = p.window->Timer1->Enabled();
            waterThen = IsFormLoaded(QStringLiteral("frmWater"));
            timeThen = IsFormLoaded(QStringLiteral("frmTime"));
        });
        p.window->Unload();
        QVERIFY(dispatched);
        QCOMPARE(callsThen, QStringList{QStringLiteral("stop")});
        QVERIFY(!timerThen);
        QVERIFY(waterThen);
        QVERIFY(timeThen);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWater")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTime")));
    }

    void noEventReachesAClosedWindow_data() { addKinds(); }
    void noEventReachesAClosedWindow() {
        QFETCH(QString, kind);
        const Player p = openPlayer(main_, kind);
        // The control is still alive after Unload because its deletion is deferred. Its signals
        // can therefore still be emitted at the closed window.
        const QPointer<QObject> control = p.wmp ? static_cast<QObject*>(p.wmp) : p.vlc;
        p.window->Unload();
        QVERIFY(control); // still on its way out
        if (p.vlc)
            emit p.vlc->MediaPlayerTimeChanged(1000);
        // A time change and an error arriving now must have no effect: no time window comes back
        // and no error panel appears.
        p.raiseError();
        QVERIFY(!IsFormLoaded(QStringLiteral("frmTime")));
        QVERIFY(!main_->picDiskError->Visible());
    }

    void timerKeepsTheWatermarkOverTheWindow_data() { addKinds(); }
    void timerKeepsTheWatermarkOverTheWindow() {
        QFETCH(QString, kind);
        const Player p = openPlayer(main_, kind);
        Forms::unload<frmWater>(); // the student closed it
        // Tick is emitted directly, so the 3000 ms interval need not pass.
        emit p.window->Timer1->Tick();
        frmWater* water = Forms::find<frmWater>();
        QVERIFY(water);
        QVERIFY(water->isVisible()); // back over the video at once
        QCOMPARE(water->Label1->Caption(), watermarkText(QStringLiteral("123456"), QStringLiteral("王小明")));
        // The watermark is centred on the player. For example, a 20000-twip window with a
        // 4000-twip watermark gives (20000 - 4000) / 2 = 8000, plus the window's left edge.
        const double left = (p.window->Width() - water->Width()) / 2 + p.window->Left();
        const double top = (p.window->Height() - water->Height()) / 2 + p.window->Top();
        QCOMPARE(water->Left(), pixelsToTwips(Twips::toPixels(left)));
        QCOMPARE(water->Top(), pixelsToTwips(Twips::toPixels(top)));
    }

    void mediaPlayerLeavesItsOwnFullScreen() {
        const Player p = openPlayer(main_, QStringLiteral("wmp"));
        p.wmp->fullScreen = true;
        // Each StatusChange turns the control's full screen off. A second one with it already off
        // leaves it off.
        emit p.wmp->StatusChange();
        QVERIFY(!p.wmp->fullScreen);
        emit p.wmp->StatusChange();
        QVERIFY(!p.wmp->fullScreen);
    }

    void rightButtonShowsTheMenuThatDoesNothing_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("menu");
        // The button value arrives as an integer. Rows 2 and 3 show the menu, while 1 and 4 do
        // not.
        QTest::newRow("right") << 2 << true;
        QTest::newRow("left and right") << 3 << true;
        QTest::newRow("left") << 1 << false;
        QTest::newRow("middle") << 4 << false;
    }
    void rightButtonShowsTheMenuThatDoesNothing() {
        QFETCH(int, button);
        QFETCH(bool, menu);
        const Player p = openPlayer(main_, QStringLiteral("wmp"));
        // The position 1500, 1500 is passed along with the button; only the button decides whether
        // the menu opens.
        emit p.wmp->MouseDown(button, 0, 1500, 1500);
        QCOMPARE(main_->mnuControl->isVisible(), menu);
        QCOMPARE(main_->mnuControl->title(), QStringLiteral("選項"));
        QStringList items;
        for (QAction* a : main_->mnuControl->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("暫停"), QStringLiteral("繼續"), QStringLiteral("停止")}));
        // Triggering every action must leave the fake's log empty and the control enabled. The
        // menu's actions do not reach the player.
        for (QAction* a : main_->mnuControl->actions())
            a->trigger();
        // The menu is hidden so it does not stay open into cleanup.
        main_->mnuControl->hide();
        QVERIFY(p.calls().isEmpty());
        QVERIFY(p.wmp->isEnabled());
    }
};

// QTEST_MAIN is used rather than the GUI-less form, because the tests show real windows.
QTEST_MAIN(TestPlayerWindows)
#include "tst_playerwindows.moc"
