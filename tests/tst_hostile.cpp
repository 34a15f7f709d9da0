// The main window against hostile servers and a student's own machine: answers that never end,
// drip, are huge or are reset, a local file as the media address, a name of 100,000 characters,
// and an error page as the week list. Memory stays bounded, the window answers and closes, the
// watermark shows, nothing local is opened.
#include "FakePlayers.h"
#include "HostileServer.h"
#include "LessonFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmMain.h"
#include "platform/Forms.h"
#include "platform/LibVlcPlayer.h"
#include "platform/MessageBox.h"
#include "playback/frmWater.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QtTest>

Q_DECLARE_METATYPE(HostileServer::Way)

using namespace Module1;

namespace {

// Signs in again as a student does after a failure: the fields emptied, the number and password typed.
void signInAgain(MainWindowFixture& f) {
    f->txtSN->clear();
    f->txtPass->clear();
    f.type(QStringLiteral("123456"), QStringLiteral("1234"));
}

// The window closes as the student closes it, and the program would end.
void closeTheWindow(MainWindowFixture& f) {
    QVERIFY(f->close() || !f->IsLoaded());
    QVERIFY(!f->IsLoaded());
}
} // namespace

class TestHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        catchProgramEnd();
        vlcSettings().videoOutput = QStringLiteral("dummy");
        vlcSettings().audioOutput = QStringLiteral("dummy");
    }

    void cleanup() { mWinhttp::setTimeouts({}); }

    // The login request meets the hostile server.
    void hostileSchoolServer_data() {
        QTest::addColumn<HostileServer::Way>("way");
        QTest::addColumn<long>("number");
        QTest::newRow("endless") << HostileServer::Way::Endless << mWinhttp::Failure::AnswerTooLarge;
        QTest::newRow("huge") << HostileServer::Way::Huge << mWinhttp::Failure::AnswerTooLarge;
        QTest::newRow("dripping") << HostileServer::Way::Dripping << mWinhttp::Failure::Timeout;
        QTest::newRow("reset") << HostileServer::Way::Reset << mWinhttp::Failure::ConnectionBroken;
    }
    void hostileSchoolServer() {
        QFETCH(HostileServer::Way, way);
        QFETCH(long, number);
        // The whole request's time, shortened; a byte every 0.1 s never trips the stall time.
        mWinhttp::setTimeouts(
            {std::chrono::milliseconds(60000), std::chrono::milliseconds(30000), std::chrono::milliseconds(1500)});
        MainWindowFixture f;
        HostileServer hostile(way);
        ServerHost = hostile.hostPort();
        resetPeakResident();
        const qint64 before = residentBytes();
        QElapsedTimer clock;
        clock.start();
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(peakResidentBytes() - before < 100 * 1024 * 1024,
                 qPrintable(QString::number((peakResidentBytes() - before) >> 20) + " MiB"));
        QVERIFY(!f->SignedIn);
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).prompt, mWinhttp::failureDescription(number));
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        // The window answers: once the server behaves, the student signs in; then it closes.
        ServerHost = f.server.hostPort();
        signInAgain(f);
        QVERIFY(f->SignedIn);
        QVERIFY(f->picClass->Visible());
        closeTheWindow(f);
    }

    // An error page in place of the week list ends the login with the run time's error; nothing of
    // it stays behind when the server answers properly again.
    void errorPageAsTheWeekList() {
        MainWindowFixture f;
        f.server.answer(Page::Weeks, "<html><body><h1>Server Error in '/' Application.</h1>"
                                     "<br/>Runtime Error<br/></body></html>");
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        QVERIFY(!f->SignedIn);
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).prompt, QStringLiteral("陣列索引超出範圍"));
        f.weeks({QStringLiteral("第一週,C1,7,2")});
        f.box.clear();
        signInAgain(f);
        QVERIFY(f->SignedIn);
        QVERIFY(f.box.shown().isEmpty());
        QCOMPARE(f.titlesShown().value(0), QStringLiteral("第一週"));
        closeTheWindow(f);
    }

    // The media host names a playable file of this computer: neither real player opens it.
    void localFileAsTheMediaAddress_data() {
        QTest::addColumn<QString>("choose");
        QTest::newRow("VLC") << "lblVid";
        QTest::newRow("Media Player") << "lblWMP";
    }
    void localFileAsTheMediaAddress() {
        QFETCH(QString, choose);
        LessonFixture f;
        const QString file =
            QUrl::fromLocalFile(qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4")).toString();
        f.media.answer(Page::Movie, file);
        f.openLesson();
        choose == QLatin1String("lblWMP") ? f->lblWMP_Click() : f->lblVid_Click();
        f->imgDisk_Click(0);
        QTRY_VERIFY_WITH_TIMEOUT(
            !IsFormLoaded(QStringLiteral("frmVLCPlayer")) && !IsFormLoaded(QStringLiteral("frmWMPPlayer")), 10000);
        QVERIFY(f->picDiskError->Visible());
        QCOMPARE(f->lblDiskError1->Caption(), QStringLiteral("播放發生錯誤"));
        QCOMPARE(f->lblDiskError2->Caption(), QStringLiteral("請改用其他播放器播放"));
        QVERIFY(f.box.shown().isEmpty());
        closeTheWindow(f);
    }

    // A name of 100,000 characters: the watermark fits the screen with the number whole, over the
    // video, and the window answers all the while.
    void hundredThousandCharacterName() {
        FakePlayersGuard players;
        LessonFixture f;
        const QString name(100000, QChar(0x738B));
        f.server.answer(Page::Login, QStringLiteral("1,") + name);
        QElapsedTimer clock;
        clock.start();
        f.openLesson();
        f->imgDisk_Click(0);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(StudentName, name);
        frmWater* water = Forms::find<frmWater>();
        QVERIFY(water && water->isVisible());
        QVERIFY(water->Label1->Caption().startsWith(QStringLiteral("123456,")));
        QVERIFY(water->width() <= QGuiApplication::primaryScreen()->availableGeometry().width());
        closeTheWindow(f);
    }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
