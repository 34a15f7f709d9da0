// The choice of a part: the week checked again, the movie request with its token, the answer kept
// for the player, the chosen player started and the choice recorded.
#include "FakePlayers.h"
#include "LessonFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmMain.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QtTest>
#include <cmath>

using namespace Module1;

namespace {
// Settings key under which the chosen player is recorded; playerStart expects "VLC" or "WMP"
// there, or no value when no player window was started.
const QString kChoice = QStringLiteral("vorlix/picplayer/player");
} // namespace

class TestPart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { catchProgramEnd(); }

    // The generator is re-seeded from the clock right before the key of each week-list request,
    // of the parts request, of the school's viewing record and before the movie nonce, and before
    // no other draw; nothing re-seeds it before the first login of the run. One road from the login
    // through a week's notes, a lesson and a part to the back button, each key drawn once.
    void reseedsRightBeforeTheirKeys_data() {
        // True reads the media server's requests for the page, false the school server's.
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("page");
        // Name of the query parameter that carries the drawn key; it differs by page, "Key" for
        // the class list and "Key2" for the movie nonce.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("reseeded");
        auto row = [](const char* name, bool media, const QString& page, const char* key, bool reseeded) {
            QTest::newRow(name) << media << page << QString::fromLatin1(key) << reseeded;
        };
        // The login is expected with no re-seed before its key, matching the check against the
        // first login below.
        row("login", false, Page::Login, "key", false);
        row("device", false, Page::Device, "key", false);
        row("classes", false, Page::Classes, "Key", false);
        row("weeks", false, Page::Weeks, "key", true);
        row("balance", false, Page::Points, "key", false);
        row("notes", false, Page::Notes, "key", false);
        row("parts", false, Page::Parts, "key", true);
        row("session", true, Page::Session, "key", false);
        row("price", false, Page::Price, "key", false);
        // Page::Record is listed twice, once per server: the school's record is re-seeded before
        // its key, the media server's is not.
        row("school record", false, Page::Record, "key", true);
        row("media record", true, Page::Record, "key", false);
        // The movie nonce is read from Key2 on the media server and is the last draw expected to
        // follow a re-seed.
        row("nonce", true, Page::Movie, "Key2", true);
        row("logout", false, Page::Logout, "key", false);
        row("media logout", true, Page::Logout, "key", false);
    }
    void reseedsRightBeforeTheirKeys() {
        QFETCH(bool, media);
        QFETCH(QString, page);
        QFETCH(QString, key);
        QFETCH(bool, reseeded);
        // Draw n answers (n + 1) / 512, whose key is a text of its own.
        QList<float> values;
        QStringList keys;
        // Every draw is distinct, so a key text maps back to the index of its draw. For n = 0 the
        // value is 1/512 = 0.001953125, times 1000000 is 1953.125, floored to key "1953"; n = 255
        // gives 0.5 and key "500000". All 511 values are exact in float and below 1.
        for (int n = 0; n < 511; ++n) {
            values << float(n + 1) / 512;
            keys << QString::number(static_cast<long>(std::floor(double(values.last()) * 1000000.0)));
        }
        // The test reads reseeds() as the indexes of draws that came right after a re-seed, which
        // is why they are compared with the index found by indexOf.
        FixedRandom random(values);
        FakePlayersGuard players;
        LessonFixture f;
        // Each step of the road issues its requests once: sign-in to the weeks, a week's note
        // opened and closed, lesson 0 watched, the points panel confirmed, part 0 clicked, then
        // back.
        f.signInToWeeks();
        f->lblWeekNote_Click(0);
        f->picWeekNoteClose_Click();
        f.watch(0);
        f->picPointOK_Click();
        QVERIFY(f->picDisk->Visible());
        f->imgDisk_Click(0);
        f->lblPrevious_Click();

        const QStringList targets = media ? f.mediaTargetsOf(page) : f.targetsOf(page);
        QVERIFY(!targets.isEmpty());
        // Index of the first login's key among the draws; with no login target, value(0) is empty,
        // indexOf gives -1 and the next check fails.
        const int firstLogin =
            keys.indexOf(MainWindowFixture::param(f.targetsOf(Page::Login).value(0), QStringLiteral("key")));
        QVERIFY(firstLogin >= 0);
        // Strictly greater, so a re-seed right before the first login's key fails as well.
        QVERIFY(random.reseeds().isEmpty() || random.reseeds().first() > firstLogin);
        for (const QString& target : targets) {
            // A key that is not among the drawn texts gives -1, and the failure names the request
            // target.
            const int drawn = keys.indexOf(MainWindowFixture::param(target, key));
            QVERIFY2(drawn >= 0, qPrintable(target));
            // The comparison cuts both ways: a re-seed before a key that should have none fails as
            // surely as a missing one.
            QCOMPARE(random.reseeds().contains(drawn), reseeded);
        }
    }

    // The digests were worked out apart from the program (md5sum) from the test build's fixed
    // texts 2718 and 3141.
    void movieRequest_data() {
        QTest::addColumn<QString>("school");
        // The student number as typed at sign-in, blanks included.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("random");
        // The exact query expected on the movie request, parameters in this order.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("studentNo");
        // Key2 is floor(0.5 × 1000000) = 500000; the Code is the school code with its letter
        // giving way to a 0, here "0392", and "06094" for W6094 below.
        QTest::newRow("L392") << "L392"
                              << "123456" << 0.5f
                              << "Key2=500000&Key=5f067280779d4a83d8c7789fa7c50991&StuSN=123456&Movie=12.mp4&Code=0392"
                              << "123456";
        // A leading blank in the typed number: StuSN goes out as "12345", and studentNo expects
        // the kept number trimmed.
        QTest::newRow("number typed with a blank") << "L392"
                                                   << " 12345" << 0.5f
                                                   << "Key2=500000&Key=b307cab17eb59189350d5c201c4a943a&StuSN=12345&"
                                                      "Movie=12.mp4&Code=0392"
                                                   << "12345";
        // A draw of 0 gives Key2=0.
        QTest::newRow("nonce 0") << "L392"
                                 << "123456" << 0.0f
                                 << "Key2=0&Key=a4b3de158ef1b24783f7312773a2bb99&StuSN=123456&Movie=12.mp4&Code=0392"
                                 << "123456";
        // 0.25 × 1000000 = 250000 for Key2.
        QTest::newRow("W school") << "W6094"
                                  << "1234567" << 0.25f
                                  << "Key2=250000&Key=3971772dd752c0689520b9be4aec35d5&StuSN=1234567&Movie=12.mp4&"
                                     "Code=06094"
                                  << "1234567";
    }
    void movieRequest() {
        QFETCH(QString, school);
        QFETCH(QString, typed);
        QFETCH(float, random);
        QFETCH(QString, query);
        QFETCH(QString, studentNo);
        FakePlayersGuard players;
        LessonFixture f(school);
        f.weeks({LessonFixture::kWeekRow});
        f.signIn(typed);
        // Right after sign-in StudentNo still holds the text as typed; the comparison at the end
        // shows it trimmed only after the movie request.
        QCOMPARE(StudentNo, typed);
        f.watch(0);
        f->picPointOK_Click();
        QVERIFY(f->picDisk->Visible());
        // The answer keeps a leading blank and a trailing CR LF; the caption is compared to it
        // unchanged, so it is shown as received.
        const QString answer = QStringLiteral(" rtmp://127.0.0.1/a b\r\n");
        f.media.answer(Page::Movie, answer);
        {
            // Scoped to the click so its one value serves only the nonce draw.
            FixedRandom nonce({random});
            f->imgDisk_Click(0);
        }
        // Exactly one movie request, with the whole query compared as one string.
        QCOMPARE(f.mediaTargetsOf(Page::Movie), QStringList{Page::Movie + QLatin1Char('?') + query});
        QCOMPARE(f->lblmovie->Caption(), answer);
        QCOMPARE(StudentNo, studentNo);
        // The trimmed number goes into the requests that follow.
        f->lblPrevious_Click();
        // Requests are cleared first so only those of the second watch are checked; the final
        // isEmpty check keeps the loop from passing with nothing in it.
        f.server.clearRequests();
        f.watch(0);
        for (const QString& t : f.server.targets())
            QCOMPARE(MainWindowFixture::param(t, QStringLiteral("StuSN")), studentNo);
        QVERIFY(!f.server.targets().isEmpty());
    }

    void captionOfAPartChoosesThatPart() {
        FakePlayersGuard players;
        LessonFixture f;
        // Three rows split by "<br/>", the middle field being the part number; the caption at
        // index 2 is the third row, so the movie asked for is "7.mp4".
        f.server.answer(Page::Parts, "a,5,b<br/>a,6,b<br/>a,7,b");
        f.openLesson();
        QTest::mouseClick(f->lblDisk[2], Qt::LeftButton);
        QCOMPARE(f.mediaTargetsOf(Page::Movie).size(), 1);
        QCOMPARE(MainWindowFixture::param(f.mediaTargetsOf(Page::Movie).at(0), QStringLiteral("Movie")),
                 QStringLiteral("7.mp4"));
    }

    void weekCheckedAgain_data() {
        // The rows differ only in their last field, which decides whether the week may still be
        // watched.
        QTest::addColumn<QString>("weekNow"); // the week's row in the fresh list
        QTest::addColumn<QString>("weekId");  // the caption of lblWeekID
        QTest::addColumn<int>("weekReads");
        QTest::addColumn<bool>("requested");
        QTest::newRow("still watchable") << LessonFixture::kWeekRow << "7" << 1 << true;
        QTest::newRow("nothing to make up any more") << "第一週,C1,7,4"
                                                     << "7" << 1 << false;
        QTest::newRow("not uploaded") << "第一週,C1,7,6"
                                      << "7" << 1 << false;
        // lblWeekID keeps a caption that is no number: the week list is not read again (0 reads),
        // and the movie is requested although the fresh row would refuse it.
        QTest::newRow("week id not numeric: no re-check") << "第一週,C1,7,4"
                                                          << "lblWeekID" << 0 << true;
    }
    void weekCheckedAgain() {
        QFETCH(QString, weekNow);
        QFETCH(QString, weekId);
        QFETCH(int, weekReads);
        QFETCH(bool, requested);
        FakePlayersGuard players;
        LessonFixture f;
        f.openLesson();
        f.weeks({weekNow});
        f->lblWeekID->setCaption(weekId);
        f.server.clearRequests();
        // Set to the hourglass so the refused cases can show the pointer put back to the default.
        Screen::setMousePointer(MousePointer::vbHourglass);
        f->imgDisk_Click(0);
        QCOMPARE(f.targetsOf(Page::Weeks).size(), weekReads);
        QCOMPARE(f.mediaTargetsOf(Page::Movie).size(), requested ? 1 : 0);
        QCOMPARE(IsFormLoaded(QStringLiteral("frmVLCPlayer")), requested);
        // The back road: the class panel again, the viewing ended on both servers.
        QCOMPARE(f->picClass->Visible(), !requested);
        QCOMPARE(f->picDisk->Visible(), requested);
        // A refused week ends the viewing on both servers with one logout each; a requested movie
        // sends none.
        QCOMPARE(f.targetsOf(Page::Logout).size(), requested ? 0 : 1);
        QCOMPARE(f.mediaTargetsOf(Page::Logout).size(), requested ? 0 : 1);
        QVERIFY(f.box.shown().isEmpty());
        if (!requested)
            QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
    }

    void playerStart_data() {
        // Comma-separated labels clicked in order.
        QTest::addColumn<QString>("choose"); // the label clicked to choose, "" for the choice at start
        QTest::addColumn<bool>("vlcMissing");
        QTest::addColumn<bool>("wmpMissing");
        QTest::addColumn<QString>("window"); // the player window loaded afterwards, "" for none
        QTest::addColumn<QString>("recorded");
        // The recorded choice is "VLC" or "WMP", and stays empty whenever the chosen player is
        // absent.
        QTest::newRow("VLC at start") << "" << false << false << "frmVLCPlayer"
                                      << "VLC";
        QTest::newRow("Media Player chosen") << "lblWMP" << false << false << "frmWMPPlayer"
                                             << "WMP";
        // Choosing Media Player and then VLC leaves VLC as the choice.
        QTest::newRow("Media Player, then VLC again") << "lblWMP,lblVid" << false << false << "frmVLCPlayer"
                                                      << "VLC";
        QTest::newRow("VLC missing") << "" << true << false << ""
                                     << "";
        QTest::newRow("Media Player missing") << "lblWMP" << false << true << ""
                                              << "";
    }
    void playerStart() {
        QFETCH(QString, choose);
        QFETCH(bool, vlcMissing);
        QFETCH(bool, wmpMissing);
        QFETCH(QString, window);
        QFETCH(QString, recorded);
        FakePlayersGuard players;
        LessonFixture f;
        QVERIFY(f->optVLC->Value());
        QVERIFY(!f->optWMP->Value());
        f.openLesson();
        // SkipEmptyParts makes "" click nothing, keeping the VLC choice the form starts with.
        for (const QString& label : choose.split(QLatin1Char(','), Qt::SkipEmptyParts))
            label == QLatin1String("lblWMP") ? f->lblWMP_Click() : f->lblVid_Click();
        // With Media Player absent the choice is still Media Player though no window loads, hence
        // the "|| wmpMissing".
        QCOMPARE(f->optWMP->Value(), window == QLatin1String("frmWMPPlayer") || wmpMissing);
        QCOMPARE(f->optVLC->Value(), !f->optWMP->Value());
        // The absence flags are set after the choice, so they bear only on the start at the click.
        players->vlcMissing = vlcMissing;
        players->mediaPlayerMissing = wmpMissing;

        f->imgDisk_Click(0);

        QCOMPARE(f.mediaTargetsOf(Page::Movie).size(), 1);
        QCOMPARE(IsFormLoaded(QStringLiteral("frmVLCPlayer")), window == QLatin1String("frmVLCPlayer"));
        QCOMPARE(IsFormLoaded(QStringLiteral("frmWMPPlayer")), window == QLatin1String("frmWMPPlayer"));
        QCOMPARE(f.settings->values.value(kChoice), recorded);
        frmWater* water = Forms::find<frmWater>();
        // The watermark shows exactly when a player window was loaded.
        QCOMPARE(water && water->isVisible(), !window.isEmpty());
        // Absent VLC shows the VLC setup panel; absent Media Player shows the error panel.
        QCOMPARE(f->picDiskVLCSetup->Visible(), vlcMissing);
        QCOMPARE(f->picDiskError->Visible(), wmpMissing);
    }

    // The player choice is recorded after the watermark shows: a store that cannot be written
    // (read-only, a folder, garbage) never keeps the watermark off the video, and shows nothing.
    void unwritableSettingsNeverKeepTheWatermarkOff_data() {
        QTest::addColumn<QString>("choose");
        QTest::newRow("VLC") << "lblVid";
        QTest::newRow("Media Player") << "lblWMP";
    }
    void unwritableSettingsNeverKeepTheWatermarkOff() {
        QFETCH(QString, choose);
        FakePlayersGuard players;
        LessonFixture f;
        f.openLesson();
        choose == QLatin1String("lblWMP") ? f->lblWMP_Click() : f->lblVid_Click();
        // Set after the lesson is open and the player chosen, so only the writes from the click
        // fail.
        f.settings->failWrites = true;
        f->imgDisk_Click(0);
        frmWater* water = Forms::find<frmWater>();
        QVERIFY(water && water->isVisible());
        QVERIFY(f.box.shown().isEmpty());
        // Nothing was recorded, and no box told the student so.
        QVERIFY(f.settings->values.isEmpty());
    }

    void movieRequestFailureStartsNothing() {
        FakePlayersGuard players;
        LessonFixture f;
        f.openLesson();
        FakeServer::Reply dropped;
        // cutAfter 0 makes the movie request fail; the body text is never delivered.
        dropped.cutAfter = 0;
        dropped.body = "x";
        f.media.answer(Page::Movie, dropped);
        Screen::setMousePointer(MousePointer::vbHourglass);
        f->imgDisk_Click(0);
        // The failure shows one critical box with an empty title and puts the pointer back to the
        // default.
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        QCOMPARE(f.box.shown().at(0).title, QString());
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        // lblmovie keeps its default caption, so no address reached a player and no choice was
        // recorded.
        QCOMPARE(f->lblmovie->Caption(), QStringLiteral("lblMovie"));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmVLCPlayer")));
        QVERIFY(f.settings->values.isEmpty());
    }
};

QTEST_MAIN(TestPart)
#include "tst_part.moc"
