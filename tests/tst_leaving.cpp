// Every way out of a lesson and of a session: the back road, the logout, closing the main window
// and the two time limits of the leave-play timer, with what each sends to which server.
#include "FakePlayers.h"
#include "LessonFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmMain.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/SessionEnd.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QtTest>
#include <csignal>

using namespace Module1;

namespace {

// All clock times fall on one fixed day, so limits can be checked hours apart. The one row that
// crosses midnight builds the next day's time itself.
QDateTime at(int h, int m, int s) {
    return QDateTime(QDate(2026, 12, 16), QTime(h, m, s));
}
// A day whose month and day have one digit.
QDateTime at2027(int h, int m, int s) {
    return QDateTime(QDate(2027, 1, 2), QTime(h, m, s));
}

// One tick of the leave-play timer at the given time; the timer must be running.
void tickAt(LessonFixture& f, const QDateTime& t) {
    // A QVERIFY that fails here returns only from tickAt. The calling test records the failure but
    // keeps running.
    QVERIFY(f->TimerLeavePlay->Enabled());
    // The fake clock is set before the tick, so the tick handler reads this time.
    f.clock->set(t);
    // Emitting Tick runs the handler at once instead of waiting for the real 60 s interval.
    emit f->TimerLeavePlay->Tick();
}

// The panel on show: "login", "class", "parts" or "" for none.
QString panelShown(frmMain* w) {
    QStringList shown;
    if (w->picLogin->Visible())
        shown << QStringLiteral("login");
    if (w->picClass->Visible())
        shown << QStringLiteral("class");
    if (w->picDisk->Visible())
        shown << QStringLiteral("parts");
    // Panels are joined with '+', so two visible at once give, for example, "class+parts", which
    // no row expects.
    return shown.join(QLatin1Char('+'));
}

// The way out, taken on the window of the fixture.
void leave(LessonFixture& f, const QString& way) {
    if (way == QLatin1String("back")) {
        QTest::mouseClick(f->lblPrevious, Qt::LeftButton);
    } else if (way == QLatin1String("logout")) {
        // The fake box's answer is queued before the click, so the confirmation prompt the click
        // raises gets it without blocking.
        f.box.setNextAnswer(MsgAnswer::vbOK);
        QTest::mouseClick(f->lblLogOut, Qt::LeftButton);
    } else if (way == QLatin1String("logout cancelled")) {
        f.box.setNextAnswer(MsgAnswer::vbCancel);
        QTest::mouseClick(f->lblLogOut, Qt::LeftButton);
    } else if (way == QLatin1String("close")) {
        // Unloading as if from the window's control menu must be allowed, so Unload returns true.
        QVERIFY(f->Unload(UnloadMode::vbFormControlMenu));
    } else if (way == QLatin1String("login limit")) {
        // In returnToLoginHidesTheNotes the clock is set to 10:00:00 before sign-in, and 16:01 is
        // 361 minutes later, past the login limit.
        tickAt(f, at(16, 1, 0));
    } else if (way == QLatin1String("lesson limit")) {
        tickAt(f, at(15, 0, 30));
    } else {
        QFAIL("unknown way out");
    }
}

FakeServer::Reply dropped() {
    FakeServer::Reply r;
    // With cutAfter at 0 the server closes the connection at once, so the request ends with a
    // transport failure even though the body would have read "1".
    r.cutAfter = 0;
    r.body = "1";
    return r;
}
} // namespace

// One way out of a lesson and what it leaves behind. Unnamed fields: nothing asked, sent or kept.
struct WayOutCase {
    QString way{};         // as leave() takes it
    bool asked = false;    // "確定要登出?"
    bool toSchool = false; // the pending logout request
    bool toMedia = false;  // its copy
    // How many times the class list (Page::Weeks) is read after leaving.
    int weekReads = 0;
    QString shown{};        // the panel on show, as panelShown() tells it
    bool startKept = false; // lblStartPlayTime
    // Whether TimerLeavePlay is still enabled afterwards.
    bool timerOn = false;
    bool playing = false; // the player window still loaded
    // The window's SignedIn flag afterwards.
    bool signedIn = false;
};
// Registers WayOutCase, which QTest needs for a data column.
Q_DECLARE_METATYPE(WayOutCase)

class TestLeaving : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { catchProgramEnd(); }

    // A student of school L451, signed in at 10:00, watches a part with VLC; then leaves.
    void waysOut_data() {
        QTest::addColumn<WayOutCase>("c");
        // Only the back road and the lesson limit send the copy to the media host. Only the logout
        // asks first. Only the cancelled logout leaves the player loaded and the request pending.
        QTest::newRow("back road") << WayOutCase{
            .way = "back", .toSchool = true, .toMedia = true, .shown = "class", .signedIn = true};
        QTest::newRow("logout") << WayOutCase{
            .way = "logout", .asked = true, .toSchool = true, .shown = "login", .timerOn = true, .signedIn = false};
        QTest::newRow("logout cancelled") << WayOutCase{.way = "logout cancelled",
                                                        .asked = true,
                                                        .toSchool = false,
                                                        .shown = "parts",
                                                        .startKept = true,
                                                        .timerOn = true,
                                                        .playing = true,
                                                        .signedIn = true};
        QTest::newRow("closing the main window")
            << WayOutCase{.way = "close", .toSchool = true, .shown = "", .startKept = true, .signedIn = true};
        QTest::newRow("login limit") << WayOutCase{
            .way = "login limit", .toSchool = true, .shown = "login", .timerOn = true, .signedIn = false};
        QTest::newRow("lesson limit") << WayOutCase{.way = "lesson limit",
                                                    .toSchool = true,
                                                    .toMedia = true,
                                                    .weekReads = 1,
                                                    .shown = "class",
                                                    .signedIn = true};
    }
    void waysOut() {
        QFETCH(WayOutCase, c);

        // The guard swaps in fake players, so clicking a part loads frmVLCPlayer without starting
        // a real player.
        FakePlayersGuard players;
        LessonFixture f(QStringLiteral("L451"));
        f.openLesson();
        f->picClassInformOK_Click();
        f->imgDisk_Click(0);
        QVERIFY(IsFormLoaded(QStringLiteral("frmVLCPlayer")));
        // The pending logout address and the start time are captured before leaving, so the row
        // can compare what was sent and what was kept.
        const QString pending = f->lblLogoutCmd->Caption();
        const QString start = f->lblStartPlayTime->Caption();
        QVERIFY(pending.startsWith(QStringLiteral("http://") + f.server.hostPort() + Page::Logout + QLatin1Char('?')));
        // Requests and message boxes from opening the lesson are cleared, so only those caused by
        // leaving are counted.
        f.server.clearRequests();
        f.media.clearRequests();
        f.box.clear();

        leave(f, c.way);

        const QString target = pending.mid(QStringLiteral("http://").size() + f.server.hostPort().size());
        QCOMPARE(f.targetsOf(Page::Logout), c.toSchool ? QStringList{target} : QStringList());
        // The copy is the same path and query, on the media host.
        QCOMPARE(f.mediaTargetsOf(Page::Logout), c.toMedia ? QStringList{target} : QStringList());
        QCOMPARE(f.targetsOf(Page::Weeks).size(), c.weekReads);
        QCOMPARE(f.box.shown().size(), c.asked ? 1 : 0);
        if (c.asked) {
            QCOMPARE(f.box.shown().at(0).prompt, QStringLiteral("確定要登出?"));
            QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbOKCancel | MsgStyle::vbQuestion);
        }
        // The pending caption is cleared exactly in the rows where the request went to the school.
        QCOMPARE(f->lblLogoutCmd->Caption(), c.toSchool ? QString() : pending);
        QCOMPARE(f->lblStartPlayTime->Caption(), c.startKept ? start : QString());
        QCOMPARE(IsFormLoaded(QStringLiteral("frmVLCPlayer")), c.playing);
        QCOMPARE(IsFormLoaded(QStringLiteral("frmTime")), c.playing);
        // Closing unloads every form, so the panels, the timer and the sign-in state can no longer
        // be read; the row stops here.
        if (c.way == QLatin1String("close")) {
            QVERIFY(Forms::loaded().isEmpty());
            return;
        }
        QCOMPARE(panelShown(f.window()), c.shown);
        QCOMPARE(f->TimerLeavePlay->Enabled(), c.timerOn);
        QCOMPARE(f->SignedIn, c.signedIn);
        QCOMPARE(IsFormLoaded(QStringLiteral("frmWater")), c.playing);
        // After a sign-out the typed number and password are cleared, and so are the globals
        // StudentNo and StudentName.
        if (!c.signedIn) {
            QCOMPARE(f->txtSN->Text(), QString());
            QCOMPARE(f->txtPass->Text(), QString());
            QCOMPARE(StudentNo, QString());
            QCOMPARE(StudentName, QString());
        }
        // Going back to the class list also resets CurrentPage to 1.
        if (c.shown == QLatin1String("class"))
            QCOMPARE(f->CurrentPage, short(1));
    }

    // For every way out, neither caption counts as a pending request: an address whose scheme is
    // in capitals, and the caption's design text. Nothing is sent to either host and the caption
    // stays as it was.
    void pendingOnlyWhenItIsAnAddress_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        for (const char* way : {"back", "logout", "close", "login limit"}) {
            QTest::addRow("%s, capitals", way) << way << "HTTP://127.0.0.1:9/SaveStuLogout.aspx?Code=";
            QTest::addRow("%s, design caption", way) << way << "lblLogoutCmd";
        }
    }
    void pendingOnlyWhenItIsAnAddress() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        LessonFixture f(QStringLiteral("L451"));
        f.openLesson();
        f->lblLogoutCmd->setCaption(text);
        f.server.clearRequests();
        f.media.clearRequests();
        leave(f, way);
        QCOMPARE(f.targetsOf(Page::Logout).size(), 0);
        QCOMPARE(f.mediaTargetsOf(Page::Logout).size(), 0);
        QCOMPARE(f->lblLogoutCmd->Caption(), text);
    }

    // After the first back road sends the logout and clears the caption, the second back road and
    // the logout find nothing pending, so each host gets exactly one request.
    void pendingRequestIsSentOnce() {
        LessonFixture f(QStringLiteral("L451"));
        f.openLesson();
        f->lblPrevious_Click();
        f->lblPrevious_Click();
        f.box.setNextAnswer(MsgAnswer::vbOK);
        f->lblLogOut_Click();
        QCOMPARE(f.targetsOf(Page::Logout).size(), 1);
        QCOMPARE(f.mediaTargetsOf(Page::Logout).size(), 1);
    }

    void backRoadWhenNobodyIsSignedIn_data() {
        QTest::addColumn<bool>("failedAttempt");
        QTest::newRow("nobody") << false;
        QTest::newRow("after a failed login") << true;
    }
    // After a failed login StudentNo already holds the typed number while SignedIn stays false.
    // With nobody signed in, the back road sends nothing even with an address planted, stops the
    // timer and hides the watermark window.
    void backRoadWhenNobodyIsSignedIn() {
        QFETCH(bool, failedAttempt);
        LessonFixture f;
        if (failedAttempt) {
            f.server.answer(Page::Login, "-1");
            f.type(QStringLiteral("123456"), QStringLiteral("1234"));
            QCOMPARE(StudentNo, QStringLiteral("123456"));
            QVERIFY(!f->SignedIn);
        }
        f->lblLogoutCmd->setCaption(f.server.url(Page::Logout + QStringLiteral("?Code=")));
        f.server.clearRequests();
        Forms::use<frmWater>()->Show();
        f->lblPrevious_Click();
        QCOMPARE(panelShown(f.window()), QStringLiteral("login"));
        QVERIFY(!f->TimerLeavePlay->Enabled());
        QVERIFY(f.server.targets().isEmpty());
        QVERIFY(f.media.targets().isEmpty());
        QVERIFY(!Forms::use<frmWater>()->isVisible());
    }

    // The points prompt shown by watch(0) stays open across the back road, while the class panel
    // comes up.
    void backRoadLeavesAnOpenPromptOpen() {
        LessonFixture f;
        f.signInToWeeks();
        f.watch(0);
        QVERIFY(f->picPoint->Visible());
        f->lblPrevious_Click();
        QVERIFY(f->picPoint->Visible());
        QCOMPARE(panelShown(f.window()), QStringLiteral("class"));
    }

    void backRoadCopyLeavesTheSchoolPortOut() {
        LessonFixture f;
        f.openLesson();
        const QString pending = f->lblLogoutCmd->Caption();
        f->lblPrevious_Click();
        QCOMPARE(f.mediaTargetsOf(Page::Logout).size(), 1);
        // The media host's copy carries no school port; the school's own address does, as
        // ":port/".
        QVERIFY(!f.mediaTargetsOf(Page::Logout).at(0).contains(QString::number(f.server.port())));
        QVERIFY(pending.contains(QLatin1Char(':') + QString::number(f.server.port()) + QLatin1Char('/')));
    }

    // The back road goes on past a school's server that drops the logout request: the copy still
    // goes to the media host, nothing is left pending, and the student is not told.
    void backRoadGoesOnAfterAFailedLogoutRequest() {
        LessonFixture f;
        f.openLesson();
        const QString pending = f->lblLogoutCmd->Caption();
        // Only the school's logout page drops the connection; the media host still answers.
        f.server.answer(Page::Logout, dropped());
        f.box.clear();
        f->lblPrevious_Click();
        QCOMPARE(f.targetsOf(Page::Logout).size(), 1);
        QCOMPARE(f.mediaTargetsOf(Page::Logout),
                 QStringList{pending.mid(QStringLiteral("http://").size() + f.server.hostPort().size())});
        // Unlike the logout and the login limit in failedLogoutKeepsTheStudentSignedIn, the back
        // road clears the pending caption even though the school never got the request.
        QCOMPARE(f->lblLogoutCmd->Caption(), QString());
        QVERIFY(f.box.shown().isEmpty());
        QCOMPARE(panelShown(f.window()), QStringLiteral("class"));
    }

    // The logout and the login limit hide an open week-notes panel with the points prompt.
    void returnToLoginHidesTheNotes_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("logout") << "logout";
        QTest::newRow("login limit") << "login limit";
    }
    void returnToLoginHidesTheNotes() {
        QFETCH(QString, way);
        LessonFixture f(QStringLiteral("L451"));
        // With sign-in at 10:00:00, the login-limit tick at 16:01:00 is 361 minutes later and
        // acts.
        f.clock->set(at(10, 0, 0));
        f.signInToWeeks();
        f->picClassInformOK_Click();
        f->lblWeekNote_Click(0);
        QVERIFY(f->picWeekNote->Visible());
        leave(f, way);
        QVERIFY(!f->SignedIn);
        QVERIFY(!f->picWeekNote->Visible());
        QVERIFY(!f->picPoint->Visible());
    }

    void failedLogoutKeepsTheStudentSignedIn_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("logout") << "logout";
        QTest::newRow("login limit") << "login limit";
    }
    // When the school drops the logout, the student stays signed in with the request still
    // pending. The start time is cleared and the parts panel stays. The logout shows two boxes,
    // its question and then the critical one, and leaves the default pointer; the timer shows only
    // the critical box and leaves the pointer as it was.
    void failedLogoutKeepsTheStudentSignedIn() {
        QFETCH(QString, way);
        LessonFixture f(QStringLiteral("L451"));
        f.openLesson();
        const QString pending = f->lblLogoutCmd->Caption();
        f.server.answer(Page::Logout, dropped());
        f.box.clear();
        Screen::setMousePointer(MousePointer::vbHourglass);
        leave(f, way);
        QCOMPARE(f.box.shown().size(), way == QLatin1String("logout") ? 2 : 1);
        QCOMPARE(f.box.shown().last().style, MsgStyle::vbCritical);
        // The timer leaves the pointer as it was.
        QCOMPARE(Screen::mousePointer(),
                 way == QLatin1String("logout") ? MousePointer::vbDefault : MousePointer::vbHourglass);
        QVERIFY(f->SignedIn);
        QCOMPARE(f->lblLogoutCmd->Caption(), pending);
        QCOMPARE(f->lblStartPlayTime->Caption(), QString());
        QVERIFY(!f->picPoint->Visible());
        QCOMPARE(panelShown(f.window()), QStringLiteral("parts"));
        // Once the school's server answers again, the request goes.
        f.server.answer(Page::Logout, "1");
        leave(f, way);
        QVERIFY(!f->SignedIn);
        QCOMPARE(f->lblLogoutCmd->Caption(), QString());
    }

    // The leave-play timer ticks once a minute, counted afresh from the lesson's confirmation.
    void leavePlayTimerTicksEveryMinute() {
        LessonFixture f;
        f.openLesson();
        // TimerLeavePlay runs a child QTimer. More than 59000 ms remaining shows it restarted
        // within the last second, not that it kept running from sign-in.
        auto* running = f->TimerLeavePlay->findChild<QTimer*>();
        QVERIFY(running);
        QVERIFY(running->isActive());
        QCOMPARE(running->interval(), 60000);
        QVERIFY2(running->remainingTime() > 59000, qPrintable(QString::number(running->remainingTime())));
    }

    // The fixture's default school is not L451, so its first tick switches the timer off.
    // openLesson turns it on again, as tickAt requires, and the next tick switches it off once
    // more without acting on either limit, even at 17:00.
    void timerOfAnotherSchoolSwitchesItselfOff() {
        LessonFixture f;
        QVERIFY(f->TimerLeavePlay->Enabled());
        tickAt(f, at(10, 1, 0));
        QVERIFY(!f->TimerLeavePlay->Enabled());
        f.openLesson();
        f.server.clearRequests();
        tickAt(f, at(17, 0, 0));
        QVERIFY(!f->TimerLeavePlay->Enabled());
        QVERIFY(f->SignedIn);
        QCOMPARE(panelShown(f.window()), QStringLiteral("parts"));
        QVERIFY(f.server.targets().isEmpty());
    }

    // The login limit acts once the whole-minute difference exceeds 360. From 10:00:30, 16:00:59
    // is 360 minutes and does not act, while 16:01:00 is 361 and acts. 10:00:59 to 16:01:00 acts
    // after only 6 h and 1 s, and 10:00:00 to 16:00:59 does not act after 6 h 59 s, so seconds are
    // dropped before comparing. 23:00 to 05:01 the next day is 361 minutes.
    void loginLimit_data() {
        QTest::addColumn<QDateTime>("login");
        QTest::addColumn<QDateTime>("tick");
        QTest::addColumn<bool>("acts");
        QTest::newRow("10:00:30, tick at 16:00:59") << at(10, 0, 30) << at(16, 0, 59) << false;
        QTest::newRow("10:00:30, tick at 16:01:00") << at(10, 0, 30) << at(16, 1, 0) << true;
        QTest::newRow("10:00:59, tick at 16:01:00") << at(10, 0, 59) << at(16, 1, 0) << true;
        QTest::newRow("10:00:00, tick at 16:00:59") << at(10, 0, 0) << at(16, 0, 59) << false;
        QTest::newRow("23:00:00, tick at 05:01:00 the next day")
            << at(23, 0, 0) << QDateTime(QDate(2026, 12, 17), QTime(5, 1, 0)) << true;
        // Every field of the time written with two digits.
        const QDateTime january = at2027(9, 5, 7);
        QTest::newRow("2027/01/02 09:05:07, tick at 15:05:59") << january << at2027(15, 5, 59) << false;
        QTest::newRow("2027/01/02 09:05:07, tick at 15:06:00") << january << at2027(15, 6, 0) << true;
    }
    void loginLimit() {
        QFETCH(QDateTime, login);
        QFETCH(QDateTime, tick);
        QFETCH(bool, acts);
        LessonFixture f(QStringLiteral("L451"));
        f.clock->set(login);
        f.signInToWeeks();
        f->picClassInformOK_Click();
        const QString loginTime = f->lblLoginTime->Caption();
        // The login time is written as yyyy/MM/dd HH:mm:ss with two-digit fields, which the
        // January rows check.
        QCOMPARE(loginTime, login.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        tickAt(f, tick);
        QCOMPARE(panelShown(f.window()), acts ? QStringLiteral("login") : QStringLiteral("class"));
        QCOMPARE(f->SignedIn, !acts);
        // When the login limit acts, the timer keeps running and the login time stays, unlike
        // after the lesson limit.
        QVERIFY(f->TimerLeavePlay->Enabled());
        QCOMPARE(f->lblLoginTime->Caption(), loginTime);
        if (!acts)
            return;
        // Every later tick acts again, until a new good login.
        QTest::keyClicks(f->txtSN, QStringLiteral("12"));
        tickAt(f, tick.addSecs(60));
        QCOMPARE(f->txtSN->Text(), QString());
        QCOMPARE(QApplication::focusWidget(), f->txtSN);
        // After a new good sign-in, a tick two minutes past the limit no longer acts.
        f.signIn();
        f->picClassInformOK_Click();
        tickAt(f, tick.addSecs(120));
        QVERIFY(f->SignedIn);
    }

    // The lesson limit acts 300 whole minutes after the confirmation. From 12:00:10, 16:59:59 is
    // 299 minutes and does not act, while 17:00:00 is 300 and acts. The same holds from 09:05:07
    // at 14:04:59 and 14:05:00.
    void lessonLimit_data() {
        QTest::addColumn<QDateTime>("confirmed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QDateTime>("tick");
        QTest::addColumn<bool>("acts");
        QTest::newRow("16:59:59") << at(12, 0, 10) << "2026/12/16 12:00:10" << at(16, 59, 59) << false;
        QTest::newRow("17:00:00") << at(12, 0, 10) << "2026/12/16 12:00:10" << at(17, 0, 0) << true;
        const QDateTime january = at2027(9, 5, 7);
        QTest::newRow("2027/01/02 09:05:07, 14:04:59")
            << january << "2027/01/02 09:05:07" << at2027(14, 4, 59) << false;
        QTest::newRow("2027/01/02 09:05:07, 14:05:00") << january << "2027/01/02 09:05:07" << at2027(14, 5, 0) << true;
    }
    void lessonLimit() {
        QFETCH(QDateTime, confirmed);
        QFETCH(QString, written);
        QFETCH(QDateTime, tick);
        QFETCH(bool, acts);
        FakePlayersGuard players;
        LessonFixture f(QStringLiteral("L451"));
        // Signing in ten seconds before the confirmation shows that the written start time comes
        // from picPointOK, not from sign-in.
        f.clock->set(confirmed.addSecs(-10));
        f.signInToWeeks();
        f->picClassInformOK_Click();
        f.watch(0);
        f.clock->set(confirmed);
        f->picPointOK_Click();
        QCOMPARE(f->lblStartPlayTime->Caption(), written);
        f->imgDisk_Click(0);
        f.server.clearRequests();
        f.media.clearRequests();
        tickAt(f, tick);
        // When the lesson limit acts, it unloads the player, reads the class list once, shows the
        // class panel and sends the logout to both hosts. It stops the timer but keeps the student
        // signed in.
        QCOMPARE(IsFormLoaded(QStringLiteral("frmVLCPlayer")), !acts);
        QCOMPARE(f.targetsOf(Page::Weeks).size(), acts ? 1 : 0);
        QCOMPARE(panelShown(f.window()), acts ? QStringLiteral("class") : QStringLiteral("parts"));
        QCOMPARE(f.targetsOf(Page::Logout).size(), acts ? 1 : 0);
        QCOMPARE(f.mediaTargetsOf(Page::Logout).size(), acts ? 1 : 0);
        QCOMPARE(f->TimerLeavePlay->Enabled(), !acts);
        QVERIFY(f->SignedIn);
    }

    void lessonLimitWithAFailedClassReadActsAgainNextTick() {
        LessonFixture f(QStringLiteral("L451"));
        f.openLesson();
        const QString start = f->lblStartPlayTime->Caption();
        // Only the class-list read fails, so the limit's later steps must not run.
        f.server.answer(Page::Weeks, dropped());
        f.box.clear();
        Screen::setMousePointer(MousePointer::vbHourglass);
        tickAt(f, at(15, 0, 30));
        // One critical box appears and the pointer is left as the test set it. The timer, the
        // start time and the pending logout all stay, so the next tick can act again.
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        QCOMPARE(Screen::mousePointer(), MousePointer::vbHourglass);
        QVERIFY(f->TimerLeavePlay->Enabled());
        QCOMPARE(f->lblStartPlayTime->Caption(), start);
        QCOMPARE(f.targetsOf(Page::Logout).size(), 0);
        // With the class list answering again, the tick a minute later completes every step.
        f.server.answer(Page::Weeks, LessonFixture::kWeekRow);
        tickAt(f, at(15, 1, 30));
        QCOMPARE(panelShown(f.window()), QStringLiteral("class"));
        QCOMPARE(f.targetsOf(Page::Logout).size(), 1);
        QVERIFY(!f->TimerLeavePlay->Enabled());
    }

    // The system's request to end (a desktop logging out, a terminal closed, a shutdown) runs the
    // main window's unload as closing it does: the pending logout goes to the school's server, every
    // window is unloaded, and the run ends.
    void endSignalRunsTheUnload_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    // SessionEnd::install sets the handlers that raise() triggers. The unload runs later on the
    // event loop, so QTRY waits up to 5 s for the last form to unload. Only the school gets the
    // logout, as when closing the window.
    void endSignalRunsTheUnload() {
        QFETCH(int, signal);
        FakePlayersGuard players;
        LessonFixture f;
        f.openLesson();
        f->imgDisk_Click(0);
        const QString pending = f->lblLogoutCmd->Caption();
        const QString target = pending.mid(QStringLiteral("http://").size() + f.server.hostPort().size());
        f.server.clearRequests();
        f.media.clearRequests();
        int ended = 0;
        Forms::setOnLastUnloaded([&] { ++ended; });
        SessionEnd::install();
        std::raise(signal);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 5000);
        QCOMPARE(f.targetsOf(Page::Logout), QStringList{target});
        QVERIFY(f.mediaTargetsOf(Page::Logout).isEmpty());
        QVERIFY(Forms::loaded().isEmpty());
        // The callback is cleared and the three signals are set back to their defaults, so later
        // tests end normally.
        Forms::setOnLastUnloaded({});
        for (const int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
    }

    // A transport failure on closing shows one critical box, but every form still unloads, and no
    // copy goes to the media host.
    void closingWithATransportFailureStillEndsTheProgram() {
        FakePlayersGuard players;
        LessonFixture f;
        f.openLesson();
        f->imgDisk_Click(0);
        f.server.answer(Page::Logout, dropped());
        f.box.clear();
        QVERIFY(f->Unload(UnloadMode::vbFormControlMenu));
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        QVERIFY(Forms::loaded().isEmpty());
        QCOMPARE(f.mediaTargetsOf(Page::Logout).size(), 0);
    }
};

// QTEST_MAIN creates a full QApplication, which the forms and widget clicks need.
QTEST_MAIN(TestLeaving)
#include "tst_leaving.moc"
