// The watch button of a week row and the points prompt: the parts list, the session check, the
// price, the two viewing records, the stored logout request and the opening of the parts panel.
#include "LessonFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "startup/Module1.h"

#include <QTimer>
#include <QtTest>

using namespace Module1;

namespace {
// The message expected, with the critical icon, when a week row or a parts row cannot be read: a
// row of three fields, a file id that is not a number, or a parts row of two fields.
const QString kReadError = QStringLiteral("讀取資料發生錯誤");
// The prompt's caption when the price answer is exactly "1"; any other price answer, "0", "-1",
// empty or "1\r\n", leads to the free caption below and a flag of "1".
const QString kCosts = QStringLiteral("補這堂課將扣 1 點，確定要補課?");
const QString kFree = QStringLiteral("補這堂課不扣點，確定要補課?");
// The digest of the password "1234" with the build's salt.
const QString kHashed = QStringLiteral("b0744a4b55679d69326948b695bbca26");

// The pages of the targets, in order.
QStringList pages(const QStringList& targets) {
    // Drops everything from the first '?' on, so "x?a=1&b=2" becomes "x"; a target without '?' is
    // kept whole.
    QStringList out;
    for (const QString& t : targets)
        out << t.section(QLatin1Char('?'), 0, 0);
    return out;
}

// The parts on show as "index:file id" (the file name less ".mp4"), e.g. "0:5,2:7".
QString partsShown(frmMain* w) {
    // Only the ten buttons 0 to 9 are looked at, so a longer parts list can show no more than ten
    // entries here.
    QStringList out;
    for (int i = 0; i < 10; ++i) {
        // A button shown without its caption, or the other way round, reads "?".
        if (w->imgDisk[i]->Visible() != w->lblDisk[i]->Visible())
            out << QStringLiteral("?");
        else if (w->imgDisk[i]->Visible())
            out << QString::number(i) + QLatin1Char(':') + w->imgDisk[i]->Tag.chopped(4);
    }
    // Index gaps stay visible in the joined text: a hidden button 1 between shown buttons 0 and 2
    // gives "0:5,2:7".
    return out.join(QLatin1Char(','));
}

// Twelve rows, "a,100,b" to "a,111,b", two more than there are buttons, so the "twelve rows" case
// expects 100 to 109 on show and 110 and 111 dropped.
QString twelveParts() {
    QStringList rows;
    for (int i = 0; i < 12; ++i)
        rows << QStringLiteral("a,%1,b").arg(100 + i);
    return rows.join(QStringLiteral("<br/>"));
}

// The reply that "drop" stands for: cutAfter is 0, and the unreachable cases expect no record to
// succeed although the body is the success text "1".
FakeServer::Reply dropped() {
    FakeServer::Reply r;
    r.cutAfter = 0;
    r.body = "1";
    return r;
}
// Any text other than "drop" becomes an ordinary reply with that body.
FakeServer::Reply replyOf(const QString& text) {
    return text == QLatin1String("drop") ? dropped() : FakeServer::Reply(text);
}
} // namespace

// One case of the watch action: the week row, the answers, the outcome. Unnamed fields take a
// week row of one part that costs a point, with points enough and every request answered.
struct WatchCase {
    // The button's Tag the watch action reads; its third comma field is the MovieID and its fourth
    // the flag when a point is charged.
    QString row = LessonFixture::kWeekRow;    // the row of the watch button
    QString parts = QStringLiteral("a,12,b"); // the parts answer
    QString session = QStringLiteral("1");    // the media host's session answer
    // The price answer; only exactly "1" costs a point.
    QString price = QStringLiteral("1");
    // The balance answer; "0" or empty with a price of "1" gives the points message with
    // ContactText after it.
    QString balance = QStringLiteral("12");
    QString broken{};  // a page whose request fails in transport
    QString shown{};   // the parts shown, "index:file" each
    QString message{}; // "*": any text with the critical icon
    // Compared with the one message box's style, and only when message is not empty.
    int style = 0;
    QString caption{}; // of the prompt; empty: the prompt stays hidden
    // The expected lblFlag caption: the row's fourth field when a point is charged, "1" when free,
    // and the label's own name "lblFlag" when the row is refused before it is set.
    QString flag = QStringLiteral("2");
    // School pages in request order; Weeks comes first because the watch re-reads the week list,
    // which the non-numeric week id case leaves out.
    QStringList schoolPages{Page::Weeks, Page::Points, Page::Parts, Page::Price};
    QStringList mediaPages{Page::Session};
};
// Lets QTest::addColumn<WatchCase> and QFETCH hold the struct as a test data column.
Q_DECLARE_METATYPE(WatchCase)

// One case of the confirmation: the answers to the records, and what follows. Unnamed answers are
// "1" from every server, with the balance reachable.
struct ConfirmCase {
    // "0" makes the action send the record a second time, with the answer from second; "-1" gives
    // the points message.
    QString first = QStringLiteral("1"); // the school's answers to the record ("drop": no answer)
    // Queued, so it answers only the second record request.
    QString second = QStringLiteral("1");
    QString media = QStringLiteral("1"); // the media host's answer to its record
    // When set, the Points page fails after the records, which should give a critical message and
    // an empty lblPoint Tag.
    bool balanceBroken = false;
    // Either 1 or 2, counting only school record requests.
    int records = 0;   // school records sent
    QString message{}; // "*": any text with the critical icon
    // True when the parts panel replaces the prompt, the leave timer runs and the start time and
    // logout request are stored.
    bool opened = false;
    // lblPoint's Tag after confirming; "11" where the balance is read again after a record
    // counted, since Points then answers "11".
    QString balanceAfter{};
};
Q_DECLARE_METATYPE(ConfirmCase)

class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { catchProgramEnd(); }

    // Run first: nothing before it in this program has started GStreamer.
    void partsPanelStartsGStreamer() {
        // QtTest runs the slots in the order they are declared, so this one sees a process in
        // which no earlier test has opened a media player.
        LessonFixture f;
        f.signInToWeeks();
        // The pause gives any start deferred past sign-in time to happen before the library check.
        QTest::qWait(200);
        QVERIFY(!libraryMapped("/libgstreamer-1.0.so"));
        f.watch();
        QVERIFY(f->picPoint->Visible());
        // Showing the points prompt must not load GStreamer either; only opening the parts panel
        // does.
        QVERIFY(!libraryMapped("/libgstreamer-1.0.so"));
        f->picPointOK_Click();
        QVERIFY(f->picDisk->Visible());
        // QTRY_ polls until the library is mapped or ten seconds pass, so a start that comes a
        // little after the panel shows still passes.
        QTRY_VERIFY_WITH_TIMEOUT(libraryMapped("/libgstreamer-1.0.so"), 10000);
    }

    // ---- The watch action

    void watchAction_data() {
        QTest::addColumn<WatchCase>("c");
        // The pages when the action stops before it asks for the price.
        const QStringList noPrice{Page::Weeks, Page::Points, Page::Parts};
        const QString noPoints = QStringLiteral("點數不足, 無法補課, 請洽");

        // A row of three fields stops the action before any request, and lblFlag keeps its own
        // name as caption.
        QTest::newRow("row of three fields") << WatchCase{.row = "第一週,C1,7",
                                                          .message = kReadError,
                                                          .style = MsgStyle::vbCritical,
                                                          .flag = "lblFlag",
                                                          .schoolPages = QStringList(),
                                                          .mediaPages = QStringList()};
        // A week id that is not a number skips the re-read of the week list but still reaches the
        // prompt.
        QTest::newRow("week id not numeric: no re-check")
            << WatchCase{.row = "第一週,C1,x7,2",
                         .shown = "0:12",
                         .caption = kCosts,
                         .schoolPages = QStringList{Page::Points, Page::Parts, Page::Price}};
        // With no parts the media host's session is still asked; its "0" gives an information
        // message and no prompt.
        QTest::newRow("empty parts, session fails") << WatchCase{.parts = QString(),
                                                                 .session = "0",
                                                                 .message = QStringLiteral("無法連線到影片伺服器"),
                                                                 .style = MsgStyle::vbInformation,
                                                                 .schoolPages = noPrice};
        // Empty parts with a good session end silently: no price request, no prompt, no message.
        QTest::newRow("empty parts") << WatchCase{.parts = QString(), .schoolPages = noPrice};
        QTest::newRow("one part row without <br/>") << WatchCase{.shown = "0:12", .caption = kCosts};
        // Parts are placed by their position in the list, so the empty middle element leaves
        // button 1 hidden.
        QTest::newRow("empty middle element")
            << WatchCase{.parts = "a,5,b<br/><br/>a,7,b", .shown = "0:5,2:7", .caption = kCosts};
        // A trailing separator adds no part and no error.
        QTest::newRow("ending in <br/>") << WatchCase{.parts = "a,5,b<br/>", .shown = "0:5", .caption = kCosts};
        QTest::newRow("twelve rows") << WatchCase{.parts = twelveParts(),
                                                  .shown =
                                                      "0:100,1:101,2:102,3:103,4:104,5:105,6:106,7:107,8:108,9:109",
                                                  .caption = kCosts};
        // Parts read before a malformed row stay shown, the walk stops there, and the price is
        // never asked.
        QTest::newRow("second row of two fields") << WatchCase{.parts = "a,5,b<br/>a,6",
                                                               .shown = "0:5",
                                                               .message = kReadError,
                                                               .style = MsgStyle::vbCritical,
                                                               .schoolPages = noPrice};
        QTest::newRow("a bad row ends the walk") << WatchCase{.parts = "a,5,b<br/>a,x,b<br/>a,7,b",
                                                              .shown = "0:5",
                                                              .message = kReadError,
                                                              .style = MsgStyle::vbCritical,
                                                              .schoolPages = noPrice};
        QTest::newRow("file id not numeric") << WatchCase{
            .parts = "a,x,b", .message = kReadError, .style = MsgStyle::vbCritical, .schoolPages = noPrice};
        // The part is still shown, but the prompt stays hidden and the balance check gives the
        // points message.
        QTest::newRow("costs a point, balance 0")
            << WatchCase{.balance = "0", .shown = "0:12", .message = noPoints, .style = MsgStyle::vbInformation};
        QTest::newRow("costs a point, balance empty")
            << WatchCase{.balance = QString(), .shown = "0:12", .message = noPoints, .style = MsgStyle::vbInformation};
        QTest::newRow("costs a point, balance 1") << WatchCase{.balance = "1", .shown = "0:12", .caption = kCosts};
        QTest::newRow("price 0: free") << WatchCase{
            .price = "0", .balance = "0", .shown = "0:12", .caption = kFree, .flag = "1"};
        QTest::newRow("price -1: free") << WatchCase{
            .price = "-1", .balance = "0", .shown = "0:12", .caption = kFree, .flag = "1"};
        QTest::newRow("price empty: free")
            << WatchCase{.price = QString(), .balance = "0", .shown = "0:12", .caption = kFree, .flag = "1"};
        // "1\r\n" does not count as a price of 1, so the lesson is offered free although the
        // balance of 12 would do.
        QTest::newRow("price 1 and a line break: free")
            << WatchCase{.price = "1\r\n", .shown = "0:12", .caption = kFree, .flag = "1"};
        QTest::newRow("parts list unreachable") << WatchCase{.broken = Page::Parts,
                                                             .message = "*",
                                                             .style = MsgStyle::vbCritical,
                                                             .schoolPages = noPrice,
                                                             .mediaPages = QStringList()};
        // Points is asked before Parts, so a failure there ends the action after two school pages
        // and none of the media host.
        QTest::newRow("balance unreachable") << WatchCase{.broken = Page::Points,
                                                          .message = "*",
                                                          .style = MsgStyle::vbCritical,
                                                          .schoolPages = QStringList{Page::Weeks, Page::Points},
                                                          .mediaPages = QStringList()};
    }
    void watchAction() {
        QFETCH(WatchCase, c);

        LessonFixture f;
        f.signInToWeeks();
        // The first row's watch button carries the case's week row.
        f->lblGoSee[0]->Tag = c.row;
        f.server.answer(Page::Parts, c.parts);
        f.server.answer(Page::Price, c.price);
        f.server.answer(Page::Points, c.balance);
        f.media.answer(Page::Session, c.session);
        // Breaks only the one page named, in transport, so every other answer still arrives.
        if (!c.broken.isEmpty())
            f.breakSchool(c.broken);
        // Clearing here leaves only the watch action's own requests and messages to compare.
        f.server.clearRequests();
        f.media.clearRequests();
        f.box.clear();
        // The hourglass is set first so that the check below shows the failure path puts back the
        // default pointer.
        Screen::setMousePointer(MousePointer::vbHourglass);

        // Acts on the watch button of row 0.
        f.watch(0);

        QCOMPARE(partsShown(f.window()), c.shown);
        if (c.message.isEmpty()) {
            QCOMPARE(f.box.shown().size(), 0);
        } else {
            QCOMPARE(f.box.shown().size(), 1);
            if (c.message == QLatin1String("*"))
                QVERIFY(!f.box.shown().at(0).prompt.isEmpty());
            else if (c.message.startsWith(QStringLiteral("點數不足")))
                QCOMPARE(f.box.shown().at(0).prompt, c.message + f->ContactText);
            else
                QCOMPARE(f.box.shown().at(0).prompt, c.message);
            QCOMPARE(f.box.shown().at(0).style, c.style);
        }
        if (c.message == QLatin1String("*"))
            QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        QCOMPARE(f->picPoint->Visible(), !c.caption.isEmpty());
        if (!c.caption.isEmpty()) {
            QCOMPARE(f->lblPointCaption->Caption(), c.caption);
            // The week id is the row's third field, so "第一週,C1,7,2" gives "7".
            QCOMPARE(f->lblWeekID->Caption(), c.row.section(QLatin1Char(','), 2, 2));
            QCOMPARE(f->lblClassID->Caption(), QStringLiteral("C1"));
            QCOMPARE(f->lblDiskGroup->Caption(), QStringLiteral("數學"));
        }
        QCOMPARE(f->lblFlag->Caption(), c.flag);
        QCOMPARE(pages(f.server.targets()), c.schoolPages);
        QCOMPARE(pages(f.media.targets()), c.mediaPages);
        // Every parts and price request must name the row's week id as MovieID and C1 as ClassID.
        for (const QString& t : f.targetsOf(Page::Parts) + f.targetsOf(Page::Price)) {
            QCOMPARE(MainWindowFixture::param(t, QStringLiteral("MovieID")), c.row.section(QLatin1Char(','), 2, 2));
            QCOMPARE(MainWindowFixture::param(t, QStringLiteral("ClassID")), QStringLiteral("C1"));
        }
    }

    void watchButtonOfEachRow_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("first row") << 0;
        QTest::newRow("fifth row") << 4;
    }
    // Row i is "第(i+1)週,C1,(i+3),3", so the fifth row gives week "第5週", id "7" and flag "3"; real
    // mouse clicks test that each row's button leads to its own row.
    void watchButtonOfEachRow() {
        QFETCH(int, row);
        LessonFixture f;
        QStringList rows;
        for (int i = 0; i < 5; ++i)
            rows << QStringLiteral("第%1週,C1,%2,3").arg(i + 1).arg(i + 3);
        f.signInToWeeks(rows);
        QTest::mouseClick(f->lblGoSee[row], Qt::LeftButton);
        QCOMPARE(f->lblDiskWeek->Caption(), QStringLiteral("第%1週").arg(row + 1));
        QCOMPARE(f->lblWeekID->Caption(), QString::number(row + 3));
        QCOMPARE(f->lblFlag->Caption(), QStringLiteral("3"));
        QVERIFY(f->picPoint->Visible());
        // The prompt's own buttons.
        QTest::mouseClick(f->picPointOK, Qt::LeftButton);
        QVERIFY(f->picDisk->Visible());
    }

    // After sign-in the week list is replaced by one whose only row has a fourth field of "4"; the
    // watch re-reads Weeks and then stops without a prompt, a message or a media request.
    void weekNoLongerWatchableStopsTheWatch() {
        LessonFixture f;
        f.signInToWeeks();
        f.weeks({QStringLiteral("第一週,C1,7,4")});
        f.server.clearRequests();
        f.watch(0);
        QCOMPARE(pages(f.server.targets()), QStringList{Page::Weeks});
        QVERIFY(f.media.targets().isEmpty());
        QVERIFY(!f->picPoint->Visible());
        QVERIFY(f.box.shown().isEmpty());
    }

    // The second watch must hide button 1 from the first one, leaving only "0:8".
    void anotherWatchHidesThePartsOfTheLastOne() {
        LessonFixture f;
        f.signInToWeeks();
        f.server.answer(Page::Parts, "a,5,b<br/>a,6,b");
        f.watch(0);
        QCOMPARE(partsShown(f.window()), QStringLiteral("0:5,1:6"));
        f.server.answer(Page::Parts, "a,8,b");
        f.watch(0);
        QCOMPARE(partsShown(f.window()), QStringLiteral("0:8"));
    }

    // ---- The confirmation

    void confirmation_data() {
        QTest::addColumn<ConfirmCase>("c");
        const QString noPoints = QStringLiteral("點數不足, 無法補課, 請洽");
        // The balance is read again after the record and answers "11".
        QTest::newRow("recorded") << ConfirmCase{.records = 1, .opened = true, .balanceAfter = "11"};
        QTest::newRow("too few points") << ConfirmCase{
            .first = "-1", .records = 1, .message = noPoints, .opened = false, .balanceAfter = "12"};
        QTest::newRow("recorded at the second try")
            << ConfirmCase{.first = "0", .records = 2, .opened = true, .balanceAfter = "11"};
        // A second answer of "-1" closes nothing and shows nothing, unlike "-1" at the first try.
        QTest::newRow("-1 at the second try: silence")
            << ConfirmCase{.first = "0", .second = "-1", .records = 2, .opened = false, .balanceAfter = "12"};
        // "1 " with a trailing blank is not taken as success, and after two tries nothing is
        // shown.
        QTest::newRow("1 and a blank twice: silence")
            << ConfirmCase{.first = "1 ", .second = "1 ", .records = 2, .opened = false, .balanceAfter = "12"};
        QTest::newRow("school server unreachable")
            << ConfirmCase{.first = "drop", .second = "drop", .records = 2, .opened = false, .balanceAfter = "12"};
        // A failed media record neither stops the parts panel opening nor lowers the shown balance
        // from 12.
        QTest::newRow("media record refused")
            << ConfirmCase{.media = "0", .records = 1, .opened = true, .balanceAfter = "12"};
        QTest::newRow("media host unreachable")
            << ConfirmCase{.media = "drop", .records = 1, .opened = true, .balanceAfter = "12"};
        QTest::newRow("balance unreachable after the records")
            << ConfirmCase{.balanceBroken = true, .records = 1, .message = "*", .opened = true, .balanceAfter = ""};
    }
    void confirmation() {
        QFETCH(ConfirmCase, c);

        LessonFixture f;
        f.signInToWeeks();
        f.watch(0);
        QVERIFY(f->picPoint->Visible());
        // The Tag holds the balance read during the watch.
        QCOMPARE(f->lblPoint->Tag, QStringLiteral("12"));
        f.server.answer(Page::Record, replyOf(c.first));
        f.server.queue(Page::Record, replyOf(c.second));
        f.media.answer(Page::Record, replyOf(c.media));
        f.server.answer(Page::Points, "11");
        if (c.balanceBroken)
            f.breakSchool(Page::Points);
        // Turned off so that the check below proves it is the confirmation that turns it on again.
        f->TimerLeavePlay->setEnabled(false);
        f.server.clearRequests();
        f.media.clearRequests();
        f.box.clear();
        // A fixed clock lets the start time caption be compared as exact text.
        f.clock->set(QDateTime(QDate(2026, 12, 16), QTime(12, 0, 10)));

        f->picPointOK_Click();

        QCOMPARE(f.targetsOf(Page::Record).size(), c.records);
        // Two school records must carry different key values.
        if (c.records == 2)
            QVERIFY(MainWindowFixture::param(f.targetsOf(Page::Record).at(0), QStringLiteral("key")) !=
                    MainWindowFixture::param(f.targetsOf(Page::Record).at(1), QStringLiteral("key")));
        if (c.message.isEmpty()) {
            QCOMPARE(f.box.shown().size(), 0);
        } else {
            QCOMPARE(f.box.shown().size(), 1);
            if (c.message == QLatin1String("*")) {
                QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
            } else {
                QCOMPARE(f.box.shown().at(0).prompt, c.message + f->ContactText);
                QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbInformation);
            }
        }
        // The loading notice is hidden afterwards in every case, whether the parts panel opened or
        // not.
        QVERIFY(!f->picLoading->Visible());
        QCOMPARE(f->picPoint->Visible(), !c.opened);
        QCOMPARE(f->picClass->Visible(), !c.opened);
        QCOMPARE(f->picDisk->Visible(), c.opened);
        QCOMPARE(f->TimerLeavePlay->Enabled(), c.opened);
        // When nothing opens the caption keeps its own name as text.
        QCOMPARE(f->lblStartPlayTime->Caption(),
                 c.opened ? QStringLiteral("2026/12/16 12:00:10") : QStringLiteral("lblStartPlayTime"));
        QCOMPARE(f->lblLogoutCmd->Caption().startsWith(QStringLiteral("http://")), c.opened);
        // The media host's record goes out only when the parts panel opens; the school's refusals
        // and drops send it none.
        QCOMPARE(f.mediaTargetsOf(Page::Record).size(), c.opened ? 1 : 0);
        QCOMPARE(f->lblPoint->Tag, c.balanceAfter);
    }

    void recordsAndLogoutRequestInFull_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("flag");
        QTest::newRow("costs a point: the week's status") << "1"
                                                          << "2";
        QTest::newRow("free: 1") << "0"
                                 << "1";
    }
    void recordsAndLogoutRequestInFull() {
        QFETCH(QString, price);
        QFETCH(QString, flag);
        LessonFixture f;
        f.server.answer(Page::Price, price);
        f.signInToWeeks();
        f.watch(0);
        f.server.clearRequests();
        f.media.clearRequests();
        {
            // Keys are the drawn value times 1,000,000 in order of use: 0.5 gives 500000 for the
            // school record, 0.25 gives 250000 for the logout request and 0.125 gives 125000 for
            // the media record; the block ends the fixed draws after the click.
            FixedRandom keys({0.5f, 0.25f, 0.125f});
            f->picPointOK_Click();
        }
        // The school record and the stored logout request share this query and differ only in
        // their keys.
        const QString query = QStringLiteral("Code=&StuSN=123456&StuPass=") + kHashed +
                              QStringLiteral("&MovieID=7&ClassID=C1&Flag=") + flag;
        QCOMPARE(f.targetsOf(Page::Record),
                 QStringList{Page::Record + QLatin1Char('?') + query + QStringLiteral("&key=500000")});
        // The logout request is stored as a full URL on the school's host and port, not sent.
        QCOMPARE(f->lblLogoutCmd->Caption(), QStringLiteral("http://") + f.server.hostPort() + Page::Logout +
                                                 QLatin1Char('?') + query + QStringLiteral("&key=250000"));
        QCOMPARE(f.mediaTargetsOf(Page::Record),
                 QStringList{Page::Record + QStringLiteral("?StuSN=123456&MovieID=7&ClassID=C1&Flag=") + flag +
                             QStringLiteral("&Version=1.3.5&CustID=L392&key=125000")});
        // Nothing is sent to end the viewing yet.
        QCOMPARE(f.targetsOf(Page::Logout).size(), 0);
    }

    // The loading notice is on show when the confirmation lets the waiting messages run, before the
    // first record goes out; it is hidden again once the parts show.
    void loadingNoticeShowsDuringTheConfirmationsDispatch() {
        LessonFixture f;
        f.signInToWeeks();
        f.watch(0);
        // recordsThen starts at -1, so a 0 after the click shows the timer ran before any record
        // was sent.
        bool dispatched = false, shownThen = false;
        int recordsThen = -1;
        // A zero-delay timer runs only when the event loop handles events, which happens while the
        // confirmation lets waiting messages run.
        QTimer::singleShot(0, f.window(), [&] {
            dispatched = true;
            shownThen = f->picLoading->Visible();
            recordsThen = f.server.count(Page::Record);
        });
        f->picPointOK_Click();
        QVERIFY(dispatched);
        QVERIFY(shownThen);
        QCOMPARE(recordsThen, 0);
        QVERIFY(!f->picLoading->Visible());
        QVERIFY(f->picDisk->Visible());
    }

    // After a refusal for too few points, confirming again sends a new record; the box count stays
    // at 1 because the success adds no message.
    void confirmingAgainAfterTooFewPointsSendsAgain() {
        LessonFixture f;
        f.signInToWeeks();
        f.watch(0);
        f.server.answer(Page::Record, "-1");
        f->picPointOK_Click();
        QVERIFY(f->picPoint->Visible());
        QCOMPARE(f.box.shown().size(), 1);
        f.server.answer(Page::Record, "1");
        f->picPointOK_Click();
        QCOMPARE(f.targetsOf(Page::Record).size(), 2);
        QVERIFY(f->picDisk->Visible());
        QCOMPARE(f.box.shown().size(), 1);
    }

    // The caption click waits in the event queue and runs during the first confirmation's
    // dispatch; it must be refused, leaving one record on each server.
    void aSecondConfirmationDuringTheFirstIsRefused() {
        LessonFixture f;
        f.signInToWeeks();
        f.watch(0);
        f.server.clearRequests();
        // A click on the button's caption that waits while the first confirmation dispatches.
        QTimer::singleShot(0, f.window(), [&f] { f->lblPointOK_Click(); });
        f->picPointOK_Click();
        QCOMPARE(f.targetsOf(Page::Record).size(), 1);
        QCOMPARE(f.mediaTargetsOf(Page::Record).size(), 1);
        QVERIFY(f->picDisk->Visible());
    }

    void cancelClosesThePromptAndSendsNothing_data() {
        QTest::addColumn<bool>("onCaption");
        QTest::newRow("button") << false;
        QTest::newRow("caption") << true;
    }
    // Cancelling by the button or its caption keeps the week ids, the flag and the shown parts as
    // the watch left them, and stores no logout request.
    void cancelClosesThePromptAndSendsNothing() {
        QFETCH(bool, onCaption);
        LessonFixture f;
        f.signInToWeeks();
        f.watch(0);
        f.server.clearRequests();
        f.media.clearRequests();
        if (onCaption)
            f->lblPointCancel_Click();
        else
            f->picPointCancel_Click();
        QVERIFY(!f->picPoint->Visible());
        QVERIFY(f->picClass->Visible());
        QVERIFY(f.server.targets().isEmpty());
        QVERIFY(f.media.targets().isEmpty());
        QCOMPARE(f->lblWeekID->Caption(), QStringLiteral("7"));
        QCOMPARE(f->lblClassID->Caption(), QStringLiteral("C1"));
        QCOMPARE(f->lblFlag->Caption(), QStringLiteral("2"));
        QCOMPARE(partsShown(f.window()), QStringLiteral("0:12"));
        QCOMPARE(f->lblLogoutCmd->Caption(), QStringLiteral("lblLogoutCmd"));
    }

    // The prompt and the loading notice are children of picClass and both start hidden.
    void promptTexts() {
        LessonFixture f;
        QCOMPARE(f->lblPointOK->Caption(), QStringLiteral("確定收看"));
        QCOMPARE(f->lblPointCancel->Caption(), QStringLiteral("取　消"));
        QCOMPARE(f->lblPointFixed->Caption(), QStringLiteral("（不管進入幾次，使用時間不變）"));
        QCOMPARE(f->lblLoading->Caption(), QStringLiteral("讀取資料中，請稍後..."));
        QVERIFY(f->picPoint->parentWidget() == f->picClass);
        QVERIFY(f->picLoading->parentWidget() == f->picClass);
        QVERIFY(!f->picPoint->Visible());
        QVERIFY(!f->picLoading->Visible());
    }
};

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestLesson)
#include "tst_lesson.moc"
