// The class and week list: choosing a class, the rows, the filter and the paging; the balance,
// the re-check of a week against a fresh list, and the week notes.
#include "MainWindowFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmMain.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "startup/Module1.h"

#include <QAbstractItemView>
#include <QtTest>

using namespace Module1;

namespace {

// A week row: title, class id, week id, status and one field more.
QString week(const QString& title, const QString& status = QStringLiteral("2"),
             const QString& weekId = QStringLiteral("1")) {
    // Joins five comma-separated fields: title, the fixed class id C1, week id, status and a
    // filler. For example, week("甲") gives "甲,C1,1,2,x".
    return title + QStringLiteral(",C1,") + weekId + QLatin1Char(',') + status + QStringLiteral(",x");
}

// Row i is titled 第i週 and has week id i, and every row shares one status. For example, weekRows(2)
// gives "第1週,C1,1,2,x" and "第2週,C1,2,2,x".
QStringList weekRows(int n, const QString& status = QStringLiteral("2")) {
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << week(QStringLiteral("第%1週").arg(i), status, QString::number(i));
    return rows;
}

// Pads with empty titles up to the five rows a page holds, because titlesShown is compared against
// five entries. For example, blanks({"甲"}) gives {"甲","","","",""}. The list is taken by value, so
// the caller's copy is left unchanged.
QStringList blanks(QStringList titles) {
    while (titles.size() < 5)
        titles << QString();
    return titles;
}

// What the right end of row i shows: the watch button, a status picture, or nothing.
QString rowEnd(frmMain* w, int i) {
    // The markers are joined in a fixed order with '+'. If two pictures showed at once the result
    // would read like "go+cannot", so a single expected name also proves that nothing overlaps.
    QStringList shown;
    if (w->lblGoSee[i]->Visible())
        shown << QStringLiteral("go");
    if (w->lblCannot[i]->Visible())
        shown << QStringLiteral("cannot");
    if (w->lblNotLack[i]->Visible())
        shown << QStringLiteral("notLack");
    if (w->lblNotUpload[i]->Visible())
        shown << QStringLiteral("notUpload");
    return shown.join(QLatin1Char('+'));
}
} // namespace

// Each slot builds its own MainWindowFixture, so the rows, server answers and message boxes of one
// test do not carry into the next.
class TestWeeks : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any slot, so the program-end catch is in place for every fixture built
    // afterwards.
    void initTestCase() {
        catchProgramEnd();
        installFontSubstitutions(); // the faces the program draws its titles in
    }

    // answer is the raw Weeks reply, with rows joined by "<br/>". page1 holds the five titles page
    // 1 shows, pages is the page label text, paged says whether the label and both arrows show,
    // and rows is the count List0 must hold.
    void rowsAndPages_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("page1");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<bool>("paged");
        QTest::addColumn<int>("rows");
        const QStringList five{"第1週", "第2週", "第3週", "第4週", "第5週"};
        // An empty answer still gives one page, "第1頁，共1頁", not zero pages.
        QTest::newRow("empty") << "" << blanks({}) << "第1頁，共1頁" << false << 0;
        QTest::newRow("one row without <br/>") << week("甲") << blanks({"甲"}) << "第1頁，共1頁" << false << 1;
        QTest::newRow("five rows") << weekRows(5).join("<br/>") << five << "第1頁，共1頁" << false << 5;
        // Six rows overflow the five-row page by one, so the label reads "共2頁" and the paging
        // controls appear.
        QTest::newRow("six rows") << weekRows(6).join("<br/>") << five << "第1頁，共2頁" << true << 6;
        // The empty pieces between the doubled "<br/>" and after the trailing one are dropped, so
        // List0 counts 2 rows, not 4.
        QTest::newRow("doubled and trailing <br/>")
            << week("甲") + "<br/><br/>" + week("乙") + "<br/>" << blanks({"甲", "乙"}) << "第1頁，共1頁" << false << 2;
    }
    void rowsAndPages() {
        QFETCH(QString, answer);
        QFETCH(QStringList, page1);
        QFETCH(QString, pages);
        QFETCH(bool, paged);
        QFETCH(int, rows);
        // The Weeks answer must be set before signIn, because signing in fetches the list.
        MainWindowFixture f;
        f.server.answer(Page::Weeks, answer);
        f.signIn();
        QCOMPARE(f.titlesShown(), page1);
        QCOMPARE(f->lblPages->Caption(), pages);
        QCOMPARE(f->lblPages->Visible(), paged);
        QCOMPARE(f->cmdNext->Visible(), paged);
        QCOMPARE(f->cmdPrevious->Visible(), paged);
        // CurrentPage is a short, so the expected value is cast to make QCOMPARE's two types
        // match.
        QCOMPARE(f->CurrentPage, short(1));
        for (int i = 0; i < 5; ++i) {
            const bool filled = !page1.at(i).isEmpty();
            // The title label stays visible even on a blank row (its caption is just empty). The
            // line, the note link and the watch button appear only on filled rows.
            QCOMPARE(f->lblWeek[i]->Visible(), true);
            QCOMPARE(f->lblLine[i]->Visible(), filled);
            QCOMPARE(f->lblWeekNote[i]->Visible(), filled);
            QCOMPARE(rowEnd(f.window(), i), filled ? QStringLiteral("go") : QString());
        }
        QCOMPARE(f->List0.ListCount(), rows);
        // The tag holds the page count as text: "2" for six rows, "1" otherwise.
        QCOMPARE(f->lblPages->Tag, paged ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void rowsStandApart() {
        MainWindowFixture f;
        // Starts at 1 because row 0 is the reference every other row is measured against.
        for (int i = 1; i < 5; ++i) {
            QCOMPARE(f->lblWeek[i]->objectName(), QStringLiteral("lblWeek(%1)").arg(i));
            // Rows are 720 units apart. For example, row 3's top is row 0's top plus 2160.
            QCOMPARE(f->lblWeek[i]->Top(), f->lblWeek[0]->Top() + 720 * i);
            QCOMPARE(f->lblGoSee[i]->Left(), f->lblGoSee[0]->Left());
            QCOMPARE(f->lblGoSee[i]->Top(), f->lblGoSee[0]->Top() + 720 * i);
            QCOMPARE(f->lblLine[i]->Top(), f->lblLine[0]->Top() + 720 * i);
            QCOMPARE(f->lblWeekNote[i]->Top(), f->lblWeekNote[0]->Top() + 720 * i);
            QCOMPARE(f->lblGoSee[i]->Words, QStringLiteral("我要補課"));
        }
        // A notes panel shown over the rows covers them.
        f->picClass->show();
        f->picWeekNote->show();
        const QPoint onRow = f->lblWeek[3]->geometry().center();
        // childAt returns the topmost widget under the point, so getting anything but lblWeek[3]
        // shows the notes panel lies above the row.
        QVERIFY(f->picClass->childAt(onRow) != f->lblWeek[3]);
    }

    void pageTwo() {
        MainWindowFixture f;
        f.weeks(weekRows(6));
        f.signIn();
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        QCOMPARE(f->CurrentPage, short(2));
        QCOMPARE(f.titlesShown(), blanks({"第6週"}));
        QCOMPARE(f->lblPages->Caption(), QStringLiteral("第2頁，共2頁"));
        // The watch button's tag carries the whole raw row: "第6週,C1,6,2,x".
        QCOMPARE(f->lblGoSee[0]->Tag, week("第6週", "2", "6"));
        QVERIFY(!f->lblLine[1]->Visible());
    }

    // Statuses 1, 4 and 6 swap the watch button for a status picture; every other value shows the
    // button. With the filter on, only exact "2", "3" and "5" pass. "2 " fails, so the match is on
    // text, not number.
    void statusesAndTheFilter_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("passes");
        QTest::newRow("1") << "1"
                           << "cannot" << false;
        QTest::newRow("4") << "4"
                           << "notLack" << false;
        QTest::newRow("6") << "6"
                           << "notUpload" << false;
        QTest::newRow("2") << "2"
                           << "go" << true;
        QTest::newRow("3") << "3"
                           << "go" << true;
        QTest::newRow("5") << "5"
                           << "go" << true;
        QTest::newRow("0") << "0"
                           << "go" << false;
        QTest::newRow("7") << "7"
                           << "go" << false;
        QTest::newRow("empty") << ""
                               << "go" << false;
        QTest::newRow("2 and a blank") << "2 "
                                       << "go" << false;
    }
    void statusesAndTheFilter() {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(bool, passes);
        MainWindowFixture f;
        f.weeks({week("甲", status)});
        f.signIn();
        // Right after sign-in the filter is on, so a failing row leaves the first title blank.
        QCOMPARE(f.titlesShown().at(0), passes ? QStringLiteral("甲") : QString());
        if (passes)
            QCOMPARE(rowEnd(f.window(), 0), shown);
        // Turning the filter off lists every row. The status picture then shows even for rows the
        // filter dropped.
        f->chkShowOK->setValue(0);
        QCOMPARE(f.titlesShown().at(0), QStringLiteral("甲"));
        QCOMPARE(rowEnd(f.window(), 0), shown);
        QCOMPARE(f->lblGoSee[0]->Tag, week("甲", status));
        QVERIFY(f.box.shown().isEmpty());
    }

    // The rows fit a count where a Chinese character weighs two units and an ASCII letter one. 19
    // Chinese (38 units) gets 20 like 38 letters, and 20 Chinese (40) gets 14 like 39 letters. 55
    // Chinese (110) still gets 14 and 56 (112) gets 10.
    void titleSizes_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("size");
        QTest::newRow("19 Chinese") << QString(19, QChar(0x6578)) << 20.0;
        QTest::newRow("20 Chinese") << QString(20, QChar(0x6578)) << 14.0;
        QTest::newRow("55 Chinese") << QString(55, QChar(0x6578)) << 14.0;
        QTest::newRow("56 Chinese") << QString(56, QChar(0x6578)) << 10.0;
        QTest::newRow("38 ASCII") << QString(38, QLatin1Char('a')) << 20.0;
        QTest::newRow("39 ASCII") << QString(39, QLatin1Char('a')) << 14.0;
        // With 37 letters, the é keeps size 20, so it counts as one unit, giving 38 in all.
        QTest::newRow("37 ASCII and a sign the code page lacks")
            << QString(37, QLatin1Char('a')) + QChar(0x00E9) << 20.0;
    }
    void titleSizes() {
        QFETCH(QString, title);
        QFETCH(double, size);
        MainWindowFixture f;
        f.weeks({week(title)});
        f.signIn();
        QCOMPARE(f->lblWeek[0]->Caption(), title);
        QCOMPARE(f->lblWeek[0]->FontSize(), size);
    }

    void pagingAtBothEnds() {
        MainWindowFixture f;
        f.weeks(weekRows(6));
        f.signIn();
        f->picWeekNote->show();
        f->picPoint->show();
        // Previous on page 1 does not move the page but still hides the notes and points panels.
        QTest::mouseClick(f->cmdPrevious, Qt::LeftButton);
        QCOMPARE(f->CurrentPage, short(1));
        QVERIFY(!f->picWeekNote->Visible());
        QVERIFY(!f->picPoint->Visible());
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        f->picWeekNote->show();
        f->picPoint->show();
        // Next on the last page stays on page 2 and hides both panels too.
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        QCOMPARE(f->CurrentPage, short(2));
        QCOMPARE(f.titlesShown(), blanks({"第6週"}));
        QVERIFY(!f->picWeekNote->Visible());
        QVERIFY(!f->picPoint->Visible());
        QTest::mouseClick(f->cmdPrevious, Qt::LeftButton);
        QCOMPARE(f->CurrentPage, short(1));
        QCOMPARE(f.titlesShown().at(0), QStringLiteral("第1週"));
    }

    void filterChangeShowsPageOne() {
        MainWindowFixture f;
        // Twelve passing rows plus one status-4 row at the front. With the filter on, 12 rows make
        // 3 pages (5+5+2); with it off, 13 rows still make 3 (5+5+3).
        QStringList rows = weekRows(12);
        rows.insert(0, week("舊", "4"));
        f.weeks(rows);
        f.signIn();
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        QCOMPARE(f->CurrentPage, short(3));
        // The picture caption toggles the box both ways; each change redraws page 1.
        QTest::mouseClick(f->imgShowOK, Qt::LeftButton);
        QCOMPARE(f->chkShowOK->Value(), 0);
        QCOMPARE(f->CurrentPage, short(1));
        QCOMPARE(f.titlesShown().at(0), QStringLiteral("舊"));
        QCOMPARE(f->lblPages->Caption(), QStringLiteral("第1頁，共3頁"));
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        QCOMPARE(f->CurrentPage, short(2));
        QTest::mouseClick(f->imgShowOK, Qt::LeftButton);
        QCOMPARE(f->chkShowOK->Value(), 1);
        QCOMPARE(f->CurrentPage, short(1));
        QCOMPARE(f.titlesShown().at(0), QStringLiteral("第1週"));
        // Both toggles redraw from rows already held, so only the sign-in request reached the
        // Weeks page.
        QCOMPARE(f.server.count(Page::Weeks), 1); // the filter works on the rows it has
    }

    // A quick second click on the filter's box toggles it again: off and back on, page 1 drawn each time.
    void doubleClickOnTheFilterBoxTogglesTwice() {
        MainWindowFixture f;
        f.weeks({week("舊", "4"), week("甲", "2")});
        f.signIn();
        QSignalSpy clicks(f->chkShowOK, &CheckBox::Click);
        QStringList firstTitles;
        // Records the first title at each Click. The first click turns the filter off and "舊"
        // shows; the second turns it back on and "甲" leads.
        connect(f->chkShowOK, &CheckBox::Click, [&] { firstTitles << f.titlesShown().at(0); });
        QWidget* window = f.window();
        // The double click goes through the window handle at the box's centre, so both presses
        // arrive as real mouse events.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           f->chkShowOK->mapTo(window, f->chkShowOK->rect().center()));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(f->chkShowOK->Value(), 1);
        QCOMPARE(firstTitles, (QStringList{QStringLiteral("舊"), QStringLiteral("甲")}));
    }

    void classWithoutSemicolonSendsNothing() {
        MainWindowFixture f;
        // Class entries read "group;class,name". The second lacks ";", so choosing it sends no
        // request.
        f.server.answer(Page::Classes, "G1;C1,數學<br/>G2,英文");
        f.weeks(weekRows(2));
        f.signIn();
        QCOMPARE(f.titlesShown().at(0), QStringLiteral("第1週"));
        f.server.clearRequests();
        f->cmbClass->setListIndex(1);
        QVERIFY(f.server.targets().isEmpty());
        QCOMPARE(f.titlesShown(), blanks({}));
        // Both the balance caption and its tag are emptied along with the rows.
        QCOMPARE(f->lblPoint->Caption(), QString());
        QCOMPARE(f->lblPoint->Tag, QString());
        // The lists and the page keep what they had.
        QCOMPARE(f->List0.ListCount(), 2);
        QCOMPARE(f->lblPages->Caption(), QStringLiteral("第1頁，共1頁"));
    }

    void studentPicksAClass() {
        MainWindowFixture f;
        f.server.answer(Page::Classes, "G1;C1,數學<br/>G2;C2,英文");
        f.signIn();
        f.server.clearRequests();
        f.weeks(weekRows(6));
        f->cmbClass->setListIndex(1);
        // Choosing class 2 sends exactly two requests: Points with ClassID=C2 and Weeks with
        // GroupID=G2.
        QCOMPARE(f.server.targets().size(), 2);
        QCOMPARE(MainWindowFixture::param(f.targetsOf(Page::Points).at(0), QStringLiteral("ClassID")),
                 QStringLiteral("C2"));
        QCOMPARE(MainWindowFixture::param(f.targetsOf(Page::Weeks).at(0), QStringLiteral("GroupID")),
                 QStringLiteral("G2"));
        QCOMPARE(f.titlesShown().at(4), QStringLiteral("第5週"));
        // Picking the same class again changes nothing.
        f->cmbClass->setListIndex(1);
        QCOMPARE(f.server.targets().size(), 2);
        // A transport failure: the message, the rows cleared, List0 empty, the page label as it was.
        FakeServer::Reply cut("x");
        // A reply cut after nothing acts as a transport failure of the Weeks request.
        cut.cutAfter = 0;
        f.server.answer(Page::Weeks, cut);
        f->cmbClass->setListIndex(0);
        QCOMPARE(f.box.shown().size(), 1);
        // The failure shows one critical box with an empty title and leaves the pointer at
        // default.
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        QCOMPARE(f.box.shown().at(0).title, QString());
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        QCOMPARE(f.titlesShown(), blanks({}));
        QCOMPARE(f->List0.ListCount(), 0);
        // Only List0 is emptied; List1 keeps the 6 rows and the label keeps "第1頁，共2頁".
        QCOMPARE(f->List1.ListCount(), 6);
        QCOMPARE(f->lblPages->Caption(), QStringLiteral("第1頁，共2頁"));
    }

    // The student picks the class on show again from the list: its balance and weeks come afresh.
    void studentPicksTheChosenClassAgain() {
        MainWindowFixture f;
        f.server.answer(Page::Classes, "G1;C1,數學<br/>G2;C2,英文");
        f.signIn();
        f.server.clearRequests();
        f.weeks(weekRows(3));
        f->cmbClass->showPopup();
        // Unlike setListIndex on the same index, confirming the already chosen entry in the popup
        // fetches both pages again.
        QTest::keyClick(f->cmbClass->view(), Qt::Key_Return);
        QCOMPARE(f->cmbClass->ListIndex(), 0);
        QCOMPARE(f.targetsOf(Page::Points).size(), 1);
        QCOMPARE(f.targetsOf(Page::Weeks).size(), 1);
        QCOMPARE(f.titlesShown().at(2), QStringLiteral("第3週"));
    }

    void clickWhileTheClassesRefill() {
        MainWindowFixture f;
        f.weeks(weekRows(2));
        f.signIn();
        f->picWeekNote->show();
        f.server.clearRequests();
        // While the class list refills, a click sends nothing but still blanks the rows and hides
        // the notes panel.
        f->FillingClassList = true;
        f->cmbClass_Click();
        QVERIFY(f.server.targets().isEmpty());
        QCOMPARE(f.titlesShown(), blanks({}));
        QVERIFY(!f->picWeekNote->Visible());
    }

    void shortRow() {
        MainWindowFixture f;
        // Signing in with the filter on: the rebuild's error ends the login.
        f.weeks({week("甲"), "短,C1,2", week("乙")});
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        QVERIFY(!f->SignedIn);
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).prompt, QStringLiteral("陣列索引超出範圍"));
        // The rebuild stops at the short row, so List1 keeps only "甲", the row before it.
        QCOMPARE(f->List1.ListCount(), 1);
        QCOMPARE(f.titlesShown(), blanks({}));
        // With the filter off the row is listed; drawing stops at it: its title shows, its
        // picture, line and link do not, and the rows after it stay blank.
        f->chkShowOK->setValue(0);
        QCOMPARE(f.box.shown().size(), 2);
        // With the filter off List1 takes all three rows, yet the box still appears: a second
        // message in all.
        QCOMPARE(f->List1.ListCount(), 3);
        QCOMPARE(f.titlesShown(), blanks({"甲", "短"}));
        QCOMPARE(rowEnd(f.window(), 0), QStringLiteral("go"));
        QCOMPARE(rowEnd(f.window(), 1), QString());
        QVERIFY(!f->lblLine[1]->Visible());
        QVERIFY(!f->lblWeekNote[1]->Visible());
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        // Back on: the rebuild stops at the short row and the page is not redrawn.
        f->chkShowOK->setValue(1);
        // Turning the filter back on raises a third, critical, box. List1 falls back to 1 row
        // while the page keeps its earlier titles.
        QCOMPARE(f.box.shown().size(), 3);
        QCOMPARE(f.box.shown().at(2).style, MsgStyle::vbCritical);
        QCOMPARE(f->List1.ListCount(), 1);
        QCOMPARE(f.titlesShown(), blanks({"甲", "短"}));
    }

    void noNoteLinksWhenSwitchedOff() {
        MainWindowFixture f;
        // Sets a Module1 setting before signIn, so the rows are drawn without note links but keep
        // their lines.
        ShowWeekNotes = false;
        f.weeks(weekRows(2));
        f.signIn();
        QCOMPARE(f.titlesShown().at(1), QStringLiteral("第2週"));
        QVERIFY(!f->lblWeekNote[0]->Visible());
        QVERIFY(f->lblLine[0]->Visible());
    }

    void balance_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        // The caption wraps the number as "(剩N點)" and the tag holds N alone.
        QTest::newRow("12") << "12"
                            << "(剩12點)"
                            << "12";
        QTest::newRow("-1") << "-1"
                            << "(剩-1點)"
                            << "-1";
        // Letters and an empty answer both fall back to 0.
        QTest::newRow("letters") << "abc"
                                 << "(剩0點)"
                                 << "0";
        QTest::newRow("empty") << ""
                               << "(剩0點)"
                               << "0";
        // What shows is the number that the points prompt acts on.
        QTest::newRow("blank before") << " 3"
                                      << "(剩3點)"
                                      << "3";
        // The exponent is read as a number: 1e2 shows as 100.
        QTest::newRow("exponent") << "1e2"
                                  << "(剩100點)"
                                  << "100";
        QTest::newRow("a whole number of six digits") << "100000"
                                                      << "(剩100000點)"
                                                      << "100000";
        // A whole number is written out in full, never in exponent form: 1.5e7 shows as 15000000.
        QTest::newRow("a whole number by its exponent") << "1.5e7"
                                                        << "(剩15000000點)"
                                                        << "15000000";
        QTest::newRow("fraction") << "0.50"
                                  << "(剩0.5點)"
                                  << "0.5";
        // 1e309 lies past the largest double, so it falls back to 0 like letters.
        QTest::newRow("beyond every number") << "1e309"
                                             << "(剩0點)"
                                             << "0";
    }
    void balance() {
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        MainWindowFixture f;
        f.server.answer(Page::Points, answer);
        f.signIn();
        QCOMPARE(f->lblPoint->Caption(), caption);
        QCOMPARE(f->lblPoint->Tag, tag);
        QCOMPARE(MainWindowFixture::param(f.targetsOf(Page::Points).at(0), QStringLiteral("ClassID")),
                 QStringLiteral("C1"));
    }

    void recheck_data() {
        QTest::addColumn<QString>("weekId");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("sent");
        // An id of letters is refused before any request, so nothing is sent.
        QTest::newRow("week id of letters") << "abc" << week("甲", "2", "7") << false << false;
        // "7" matches "007", so ids compare as numbers.
        QTest::newRow("7 against 007") << "7" << week("甲", "2", "007") << true << true;
        QTest::newRow("status 4") << "7" << week("甲", "4", "7") << false << true;
        QTest::newRow("status 2") << "7" << week("甲", "2", "7") << true << true;
        // Status 0 passes here although the list filter drops it, so the recheck follows its own
        // rule.
        QTest::newRow("status 0") << "7" << week("甲", "0", "7") << true << true;
        QTest::newRow("another week") << "7" << week("甲", "2", "8") << false << true;
        QTest::newRow("same week, statuses 1 and 2")
            << "7" << week("甲", "1", "7") + "<br/>" + week("甲", "2", "7") << true << true;
        QTest::newRow("single row, status 6") << "7" << week("甲", "6", "7") << false << true;
        QTest::newRow("empty answer") << "7"
                                      << "" << false << true;
    }
    void recheck() {
        QFETCH(QString, weekId);
        QFETCH(QString, answer);
        QFETCH(bool, result);
        QFETCH(bool, sent);
        MainWindowFixture f;
        f.weeks(weekRows(3));
        f.signIn();
        f.server.clearRequests();
        f.server.answer(Page::Weeks, answer);
        QCOMPARE(f->LoadWeekList(weekId), result);
        QCOMPARE(f.server.count(Page::Weeks), sent ? 1 : 0);
        QVERIFY(f.box.shown().isEmpty());
        // When nothing was sent the rows on show stay. An empty answer empties List0 but leaves
        // List1 at 3.
        if (!sent || answer.isEmpty()) {
            // The rows on show stay; an empty answer empties List0 only.
            QCOMPARE(f.titlesShown().at(2), QStringLiteral("第3週"));
            QCOMPARE(f->List0.ListCount(), sent ? 0 : 3);
            QCOMPARE(f->List1.ListCount(), 3);
        } else {
            // Otherwise List0 holds the fresh rows, one more than the "<br/>" count. For example,
            // two rows for one "<br/>".
            QCOMPARE(f->List0.ListCount(), answer.count("<br/>") + 1);
            // The fresh answers have at most two rows, so row three is redrawn blank.
            QCOMPARE(f.titlesShown().at(2), QString());
        }
    }

    void recheckKeepsThePage() {
        MainWindowFixture f;
        f.weeks(weekRows(12));
        f.signIn();
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        QTest::mouseClick(f->cmdNext, Qt::LeftButton);
        f->picWeekNote->show();
        f.weeks(weekRows(3));
        QVERIFY(f->LoadWeekList(QStringLiteral("2")));
        // The recheck keeps page 3 though three rows fill one page. The label reads "第3頁，共1頁" and
        // hides, and the rows are blank.
        QCOMPARE(f->CurrentPage, short(3));
        QCOMPARE(f.titlesShown(), blanks({}));
        QCOMPARE(f->lblPages->Caption(), QStringLiteral("第3頁，共1頁"));
        QVERIFY(!f->lblPages->Visible());
        QVERIFY(!f->picWeekNote->Visible());
        // A change of the filter afterwards shows the fresh list.
        f->chkShowOK->setValue(0);
        // The later filter change draws the fresh three-row list, not the earlier twelve.
        QCOMPARE(f.titlesShown().at(2), QStringLiteral("第3週"));
    }

    void recheckAfterAnEmptyAnswer() {
        MainWindowFixture f;
        f.weeks(weekRows(3));
        f.signIn();
        f.weeks({});
        // An empty answer returns false and keeps the rows on show.
        QVERIFY(!f->LoadWeekList(QStringLiteral("2")));
        QCOMPARE(f.titlesShown().at(0), QStringLiteral("第1週"));
        f->chkShowOK->setValue(0);
        // The filter change then draws from the emptied list, so every row is blank.
        QCOMPARE(f.titlesShown(), blanks({}));
    }

    void recheckErrors_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("result");
        QTest::newRow("transport failure") << "" << true << false;
        // The week matches before the short row is reached, so the result is true even though the
        // short row still raises the error box.
        QTest::newRow("short row after the week") << week("甲", "2", "7") + "<br/>短,C1" << false << true;
    }
    void recheckErrors() {
        QFETCH(QString, answer);
        QFETCH(bool, cut);
        QFETCH(bool, result);
        MainWindowFixture f;
        f.weeks(weekRows(3));
        f.signIn();
        Screen::setMousePointer(MousePointer::vbHourglass);
        FakeServer::Reply reply(answer);
        if (cut) {
            reply = FakeServer::Reply("x");
            reply.cutAfter = 0;
        }
        f.server.answer(Page::Weeks, reply);
        QCOMPARE(f->LoadWeekList(QStringLiteral("7")), result);
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        // These failures show a critical box titled "rivadi", unlike the empty title elsewhere.
        QCOMPARE(f.box.shown().at(0).title, QStringLiteral("rivadi"));
        // The pointer stays as the hourglass the test set, not reset to default.
        QCOMPARE(Screen::mousePointer(), MousePointer::vbHourglass);
        Screen::setMousePointer(MousePointer::vbDefault);
        // The rows on show stay as they were.
        QCOMPARE(f.titlesShown().at(2), QStringLiteral("第3週"));
    }

    void weekNotes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("two lines") << "第一行<br/>第二行"
                                   << "第一行\r\n第二行";
        // Only the lowercase "<br/>" becomes CRLF; "<BR/>" passes through unchanged.
        QTest::newRow("capitals stay") << "a<BR/>b<br/>c"
                                       << "a<BR/>b\r\nc";
        QTest::newRow("empty") << ""
                               << "";
    }
    void weekNotes() {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        MainWindowFixture f;
        f.weeks({week("甲", "2", "5"), week("乙", "3", "9")});
        f.signIn();
        f.server.answer(Page::Notes, answer);
        // The second row's link asks for its own week: ClassID=C1 and WeekID=9.
        QTest::mouseClick(f->lblWeekNote[1], Qt::LeftButton);
        QCOMPARE(f->txtWeekNote->Text(), text);
        QVERIFY(f->picWeekNote->Visible());
        const QString target = f.targetsOf(Page::Notes).at(0);
        QVERIFY(target.startsWith(Page::Notes + QStringLiteral("?ClassID=C1&WeekID=9&key=")));
        QTest::mouseClick(f->picWeekNoteClose, Qt::LeftButton);
        QVERIFY(!f->picWeekNote->Visible());
        // Closing the panel hides it but keeps the fetched text.
        QCOMPARE(f->txtWeekNote->Text(), text);
    }

    void weekNotesFailure() {
        MainWindowFixture f;
        f.weeks({week("甲")});
        f.signIn();
        f.server.answer(Page::Notes, "舊的");
        QTest::mouseClick(f->lblWeekNote[0], Qt::LeftButton);
        FakeServer::Reply cut("x");
        cut.cutAfter = 0;
        f.server.answer(Page::Notes, cut);
        // The failed second fetch keeps the earlier text and the panel open, with one box whose
        // title is empty.
        QTest::mouseClick(f->lblWeekNote[0], Qt::LeftButton);
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).title, QString());
        QCOMPARE(f->txtWeekNote->Text(), QStringLiteral("舊的"));
        QVERIFY(f->picWeekNote->Visible());
    }
};

QTEST_MAIN(TestWeeks)
#include "tst_weeks.moc"
