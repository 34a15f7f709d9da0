// Handlers that let the waiting window messages run: the main window closed by the student during
// each of their waits, and double-clicks on the buttons of the lesson road.
#include "FakePlayers.h"
#include "LessonFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmErrTooMany.h"
#include "mainwindow/frmMain.h"
#include "platform/Forms.h"
#include "playback/frmVLCPlayer.h"

#include <QPointer>
#include <QtTest>

namespace {

// The roads to a handler that waits, and the moment of the wait at which the window is closed.
enum Road {
    LoginStarts,      // the fourth password character: the dispatch before the login request
    FailedLoginWait,  // the error picture's second and a half
    AfterFailedLogin, // the dispatch once the error picture is hidden
    LockOutWindow,    // the lock-out window of a third failure
    Confirmation,     // 確定收看: the loading panel's dispatch before the records
    MediaPlayerStart, // a part in the Media Player: its window shown and waited for
    VlcStart,         // a part in VLC: its window shown
    Installer,        // the VLC download notice
    Logout,           // 登出: back to the login panel
    LogoutQuestion,   // 登出: the question "確定要登出?" open
    PlayerClose,      // the back button: the playing part's window closing
};

int requestsOf(const LessonFixture& f) {
    return static_cast<int>(f.server.targets().size() + f.media.targets().size());
}

// Runs the action from an event loop, as the program's own loop runs the student's clicks.
void fromEventLoop(const std::function<void()>& action) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        action();
        loop.quit();
    });
    loop.exec();
}

// Double-clicks the control through its window, as the window system delivers it: press, release,
// press (the double-click) and release at the control's centre. What the first click opens may
// lie under the pointer by the second press.
void doubleClick(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}
} // namespace

class TestHandlers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { catchProgramEnd(); }
    void cleanup() { Forms::setOnLastUnloaded({}); }

    void closedDuringAWait_data() {
        QTest::addColumn<int>("road");
        QTest::newRow("login starts") << int(LoginStarts);
        QTest::newRow("failed login's wait") << int(FailedLoginWait);
        QTest::newRow("after the failed login's wait") << int(AfterFailedLogin);
        QTest::newRow("lock-out window") << int(LockOutWindow);
        QTest::newRow("confirmation") << int(Confirmation);
        QTest::newRow("Media Player start") << int(MediaPlayerStart);
        QTest::newRow("VLC start") << int(VlcStart);
        QTest::newRow("installer notice") << int(Installer);
        QTest::newRow("logout") << int(Logout);
        QTest::newRow("logout question") << int(LogoutQuestion);
        QTest::newRow("back road closing the player") << int(PlayerClose);
    }
    // The handler stops where it waits: nothing is sent, shown or loaded after the close; the main
    // window goes once the handler has returned, and the run ends once.
    void closedDuringAWait() {
        QFETCH(int, road);
        FakePlayersGuard players;
        LessonFixture f;
        const QPointer<frmMain> main = f.window();
        std::function<void()> action;
        std::function<bool()> when = [] { return true; };
        bool errorSeen = false;
        // What the handler would do to the window itself if it went on.
        std::function<bool()> wentOn = [] { return false; };
        switch (road) {
        case LoginStarts:
            action = [&] { f.type(QStringLiteral("123456"), QStringLiteral("1234")); };
            break;
        case FailedLoginWait:
        case AfterFailedLogin:
        case LockOutWindow:
            f.server.answer(Page::Login, "-1");
            // The third failure in a row: going on would lock the login.
            f->lblErrCount->setCaption(QStringLiteral("2"));
            action = [&] { f.type(QStringLiteral("123456"), QStringLiteral("9999")); };
            if (road == FailedLoginWait)
                when = [&] { return f->fraError->Visible(); };
            else if (road == AfterFailedLogin)
                when = [&] {
                    errorSeen = errorSeen || f->fraError->Visible();
                    return errorSeen && !f->fraError->Visible();
                };
            else
                when = [] {
                    const frmErrTooMany* lock = Forms::find<frmErrTooMany>();
                    return lock && lock->isVisible();
                };
            break;
        case Confirmation:
            f.signInToWeeks();
            f.watch();
            action = [&] { QTest::mouseClick(f->picPointOK, Qt::LeftButton); };
            break;
        case MediaPlayerStart:
        case VlcStart:
            f.openLesson();
            (road == MediaPlayerStart ? f->optWMP : f->optVLC)->setValue(true);
            action = [&] { QTest::mouseClick(f->imgDisk[0], Qt::LeftButton); };
            // The Media Player's start dispatches before it makes its window, VLC's once it shows.
            if (road == VlcStart)
                when = [] { return Forms::find<frmVLCPlayer>() != nullptr; };
            break;
        case Installer:
            f.openLesson();
            action = [&] { QTest::mouseClick(f->imgDiskVLC, Qt::LeftButton); };
            wentOn = [&] { return f->TimerVLC->Enabled(); };
            break;
        case Logout:
            f.openLesson();
            action = [&] { QTest::mouseClick(f->lblLogOut, Qt::LeftButton); };
            break;
        case LogoutQuestion:
            f.openLesson();
            f.box.setDispatching(true);
            action = [&] { QTest::mouseClick(f->lblLogOut, Qt::LeftButton); };
            // Closing keeps the lesson's start time; the logout empties it.
            wentOn = [&] { return f->lblStartPlayTime->Caption().isEmpty(); };
            break;
        case PlayerClose:
            f.openLesson();
            f->optVLC->setValue(true);
            QTest::mouseClick(f->imgDisk[0], Qt::LeftButton);
            QVERIFY(Forms::find<frmVLCPlayer>());
            action = [&] { QTest::mouseClick(f->lblPrevious, Qt::LeftButton); };
            wentOn = [&] { return f->picClass->Visible(); };
            break;
        }
        int ended = 0;
        Forms::setOnLastUnloaded([&] { ++ended; });
        bool closing = false;
        int requestsAtClose = -1;
        qsizetype boxesAtClose = -1;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, [&] {
            if (closing || !main || !when())
                return;
            closing = true;
            main->close();
            // The unload's own requests (the pending logout) are part of the close.
            requestsAtClose = requestsOf(f);
            boxesAtClose = f.box.shown().size();
        });
        fromEventLoop([&] {
            closer.start();
            action();
            closer.stop();
        });
        QVERIFY(requestsAtClose >= 0);
        QCOMPARE(ended, 1);
        QVERIFY(Forms::loaded().isEmpty());
        QCOMPARE(requestsOf(f), requestsAtClose);
        QCOMPARE(f.box.shown().size(), boxesAtClose);
        QVERIFY(main);
        QVERIFY(!wentOn());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);
    }

    // 確定收看 sends the records once and opens the parts panel; the second press starts no part.
    void doubleClickOnTheConfirmation_data() {
        QTest::addColumn<bool>("onCaption");
        QTest::newRow("button") << false;
        QTest::newRow("its caption") << true;
    }
    void doubleClickOnTheConfirmation() {
        QFETCH(bool, onCaption);
        FakePlayersGuard players;
        LessonFixture f;
        f.signInToWeeks();
        f.watch();
        // A part button under the pointer once the parts panel shows, as on a maximised window.
        QWidget* ok = onCaption ? static_cast<QWidget*>(f->lblPointOK) : f->picPointOK;
        const QPoint centre = ok->mapTo(f.window(), ok->rect().center());
        f->imgDisk[0]->move(f->imgDisk[0]->parentWidget()->mapFrom(f.window(), centre) - QPoint(5, 5));
        f.server.clearRequests();
        doubleClick(ok);
        QVERIFY(f->picDisk->Visible());
        QCOMPARE(f.targetsOf(Page::Record).size(), 1);
        QVERIFY(f.mediaTargetsOf(Page::Movie).isEmpty());
        QVERIFY(!Forms::find<frmVLCPlayer>());
    }

    // A watch button double-clicked runs the watch action once.
    void doubleClickOnAWatchButton() {
        LessonFixture f;
        f.signInToWeeks();
        f.server.clearRequests();
        doubleClick(f->lblGoSee[0]);
        QVERIFY(f->picPoint->Visible());
        QCOMPARE(f.targetsOf(Page::Parts).size(), 1);
        QCOMPARE(f.targetsOf(Page::Price).size(), 1);
    }
};

QTEST_MAIN(TestHandlers)
#include "tst_handlers.moc"
