// Signing in: the field events, the login answers, the failure road and the lock-outs, the device
// check, the class list and the panels a login opens.
#include "MainWindowFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmErrTooMany.h"
#include "mainwindow/frmMain.h"
#include "platform/AdapterList.h"
#include "platform/ComputerName.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <atomic>

using namespace Module1;

namespace {

// Runs the action and notes whether the error picture was on show while it ran.
bool errorPictureShownDuring(frmMain* w, const std::function<void()>& action) {
    bool shown = false;
    QTimer watch;
    // A zero-interval timer fires each time the event loop gets a turn, so the watch samples
    // fraError only while the action lets events run; a picture shown and hidden with no event
    // processing in between goes unseen.
    watch.setInterval(0);
    // Once seen, the picture stays counted: a later hidden sample does not clear the flag.
    QObject::connect(&watch, &QTimer::timeout, [&] { shown = shown || w->fraError->Visible(); });
    watch.start();
    action();
    // The watch is a local, so it stops firing when the function returns and cannot touch the
    // captured flag afterwards.
    return shown;
}

// Runs the action and measures how long the error picture stayed on show, in seconds: by the
// window's clock or by the real time, whichever moved on more while it showed.
double errorPictureShownFor(MainWindowFixture& f, const std::function<void()>& action) {
    QDateTime shownAt, hiddenAt;
    QElapsedTimer real;
    // Stays -1 until a hiding is seen, so a picture never seen going away gives no real-time
    // length.
    qint64 realShown = -1;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool visible = f->fraError->Visible();
        // Only the first visible sample sets the start: later visible samples keep the first clock
        // time and do not restart the real timer.
        if (visible && !shownAt.isValid()) {
            shownAt = f.clock->now();
            real.start();
        } else if (!visible && shownAt.isValid() && !hiddenAt.isValid()) {
            hiddenAt = f.clock->now();
            realShown = real.elapsed();
        }
    });
    watch.start();
    action();
    // The picture goes within the action, before the fields are emptied; the watch sees it gone at
    // its next run at the latest.
    if (shownAt.isValid() && !hiddenAt.isValid() && !f->fraError->Visible()) {
        hiddenAt = f.clock->now();
        realShown = real.elapsed();
    }
    // A picture never shown, or never seen hidden, gives -1, which falls outside the ranges the
    // callers accept.
    if (!hiddenAt.isValid())
        return -1;
    // The larger of the two spans wins. For example, if the window's clock moved 1500 ms but only
    // 12 ms really passed, the result is 1.5; if the clock stood still while 1503 ms passed, it is
    // 1.503.
    return qMax(shownAt.msecsTo(hiddenAt), realShown) / 1000.0;
}
} // namespace

// What is done in the password field after a student number, and how many logins it starts.
// Unnamed fields: no branch build, nothing typed or pasted, no Enter.
struct LoginStartCase {
    // Copied into the global BranchCode by whatStartsALogin; left empty, it stands for no branch
    // build.
    QString branch{}; // BranchCode
    QString typed{};
    // Put in with one insert() call after the typing, so the field changes once for the whole
    // text.
    QString pasted{};
    bool enter = false;
    // The number of requests to Page::Login the case expects, either 0 or 1 in the rows.
    int logins = 0;
};
// Needed so that QTest::addColumn<LoginStartCase> and QFETCH can carry the struct as one cell.
Q_DECLARE_METATYPE(LoginStartCase)

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this slot once, before the first case.
    void initTestCase() { catchProgramEnd(); }

    // Once the class panel shows, libvlc and the Media Player's GStreamer are started for the first
    // viewing, off the click's road; a class panel never shown starts nothing. First of the cases,
    // so that no class panel of this run has been shown yet.
    void classPanelStartsLibVlc() {
        MainWindowFixture f;
        // The short wait gives the freshly built window time to run anything it starts by itself,
        // so the check below is not passed merely because nothing has run yet.
        QTest::qWait(50);
        // Before any sign-in, libvlccore must not be loaded in this process.
        QVERIFY(!libraryMapped("/libvlccore.so"));
        f.signIn();
        QVERIFY(f->picClass->Visible());
        // Polls for up to 10 seconds, because the loading happens after the click has been handled
        // rather than inside it.
        QTRY_VERIFY_WITH_TIMEOUT(libraryMapped("/libvlccore.so"), 10000);
        // GStreamer waits for the parts panel: its start would slow the class panel's showing.
        QTest::qWait(200);
        // After a further 200 ms, GStreamer must still be absent, which shows that showing the
        // class panel alone does not start it.
        QVERIFY(!libraryMapped("/libgstreamer-1.0.so"));
    }

    void passwordShowsStars() {
        MainWindowFixture f;
        QTest::keyClicks(f->txtPass, QStringLiteral("12"));
        // The field masks each character as a star, while Text() below still returns what was
        // typed.
        QCOMPARE(f->txtPass->displayText(), QStringLiteral("**"));
        QCOMPARE(f->txtPass->Text(), QStringLiteral("12"));
    }

    void panelControls_data() {
        // Each row names a control by object name, the object name its direct parent must have,
        // and the words it must carry; the row names repeat the control names, so a failing row
        // names its control.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("words"); // of a picture, or the caption of a label
        QTest::newRow("fraError") << "fraError"
                                  << "picLogin"
                                  << "帳號或密碼錯誤";
        QTest::newRow("txtSN") << "txtSN"
                               << "picLoginSN"
                               << "";
        QTest::newRow("txtPass") << "txtPass"
                                 << "PicLoginPass"
                                 << "";
        QTest::newRow("cmdOK") << "cmdOK"
                               << "picLogin"
                               << "開始查詢";
        QTest::newRow("cmdClear") << "cmdClear"
                                  << "picLogin"
                                  << "清除";
        QTest::newRow("imgLoginSN") << "imgLoginSN"
                                    << "picLogin"
                                    << "學號";
        QTest::newRow("imgLoginPass") << "imgLoginPass"
                                      << "picLogin"
                                      << "密碼";
        QTest::newRow("imgLoginHelp") << "imgLoginHelp"
                                      << "picLogin"
                                      << "原始密碼為身分證末四碼\n無法使用請聯絡負責老師";
        QTest::newRow("lblDeviceError1") << "lblDeviceError1"
                                         << "picDeviceError"
                                         << "最多只能從2台不同設備登入。";
        QTest::newRow("lblDeviceError2") << "lblDeviceError2"
                                         << "picDeviceError"
                                         << "(電腦或手機或平板共2台)";
        QTest::newRow("lblDeviceError4") << "lblDeviceError4"
                                         << "picDeviceError"
                                         << "請洽詢補習班。";
        QTest::newRow("lblDeviceErrorOK") << "lblDeviceErrorOK"
                                          << "picDeviceErrorOK"
                                          << "確定";
        QTest::newRow("LabelW9") << "LabelW9"
                                 << "picClassInform"
                                 << "看課前，請先點開【注意事項】，";
        QTest::newRow("LabelW8") << "LabelW8"
                                 << "picClassInform"
                                 << "確認上課範圍及新發講義。";
        QTest::newRow("lblClassInformOK") << "lblClassInformOK"
                                          << "picClassInformOK"
                                          << "我知道了";
        QTest::newRow("picClassInform") << "picClassInform"
                                        << "picClass"
                                        << "";
        QTest::newRow("imgGroupName") << "imgGroupName"
                                      << "picClass"
                                      << "班級名稱";
        QTest::newRow("imgWeekName") << "imgWeekName"
                                     << "picClass"
                                     << "課程內容";
        QTest::newRow("imgGoBig") << "imgGoBig"
                                  << "picClass"
                                  << "我要補課";
        QTest::newRow("cmdPrevious") << "cmdPrevious"
                                     << "picClass"
                                     << "上一頁";
        QTest::newRow("cmdNext") << "cmdNext"
                                 << "picClass"
                                 << "下一頁";
        QTest::newRow("imgShowOK") << "imgShowOK"
                                   << "picClass"
                                   << "只顯示可補的課程";
        // The index in parentheses is part of the object name, so findChild must match the whole
        // text "lblCannot(4)".
        QTest::newRow("lblCannot(4)") << "lblCannot(4)"
                                      << "picClass"
                                      << "不可以上";
        QTest::newRow("lblNotLack(4)") << "lblNotLack(4)"
                                       << "picClass"
                                       << "沒有缺課";
        QTest::newRow("lblNotUpload(4)") << "lblNotUpload(4)"
                                         << "picClass"
                                         << "尚未上傳";
        QTest::newRow("lblWeekNote(4)") << "lblWeekNote(4)"
                                        << "picClass"
                                        << "注意事項";
        QTest::newRow("txtWeekNote") << "txtWeekNote"
                                     << "picWeekNote"
                                     << "";
        QTest::newRow("picWeekNoteClose") << "picWeekNoteClose"
                                          << "picWeekNote"
                                          << "";
    }
    void panelControls() {
        QFETCH(QString, control);
        QFETCH(QString, parent);
        QFETCH(QString, words);
        MainWindowFixture f;
        // findChild searches all descendants of the window by object name, so the control need not
        // be a direct child of the window.
        auto* c = f->findChild<QWidget*>(control);
        QVERIFY(c);
        // Only the direct parent is compared, not any further ancestor.
        QCOMPARE(c->parentWidget()->objectName(), parent);
        // The first cast that succeeds decides which text is compared: a Label's caption, then an
        // Image's or a PictureBox's Words. A widget of none of these types, such as the text
        // fields, is checked only for its parent.
        if (auto* label = qobject_cast<Label*>(c))
            QCOMPARE(label->Caption(), words);
        else if (auto* image = qobject_cast<Image*>(c))
            QCOMPARE(image->Words, words);
        else if (auto* box = qobject_cast<PictureBox*>(c))
            QCOMPARE(box->Words, words);
    }

    void wrongNumberFailsWithoutRequest_data() {
        // Every row with the server check on has a number that is not exactly six characters, a
        // trailing blank included; the last row has a valid number but the check turned off.
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("serverCheck");
        QTest::newRow("one short") << "12345" << true;
        QTest::newRow("one long") << "1234567" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("followed by a blank") << "123456 " << true;
        QTest::newRow("server check off") << "123456" << false;
    }
    void wrongNumberFailsWithoutRequest() {
        QFETCH(QString, number);
        QFETCH(bool, serverCheck);
        MainWindowFixture f;
        // Set after the fixture is built, so the row's value is the one in force when Enter is
        // pressed.
        ServerCheckEnabled = serverCheck;
        // Preset so the test can tell whether the attempt stored the typed number: with the check
        // on, StudentNo must stay "654321"; with it off, it takes the typed number.
        StudentNo = QStringLiteral("654321");
        QTest::keyClicks(f->txtSN, number);
        // Only two characters are typed, which is too few to start a login by typing, so Enter
        // alone triggers the attempt.
        QTest::keyClicks(f->txtPass, QStringLiteral("12"));
        // The picture must be seen while Enter is handled, and must be gone by the time the
        // handling returns.
        const bool shown = errorPictureShownDuring(f.window(), [&] { QTest::keyClick(f->txtPass, Qt::Key_Return); });
        QVERIFY(shown);
        QVERIFY(!f->fraError->Visible());
        // No request of any kind reached the fake server, yet the attempt is still counted as one
        // failure.
        QVERIFY(f.server.targets().isEmpty());
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("1"));
        QCOMPARE(StudentNo, serverCheck ? QStringLiteral("654321") : number);
        QCOMPARE(f->txtSN->Text(), QString());
        QCOMPARE(f->txtPass->Text(), QString());
        QCOMPARE(QApplication::focusWidget(), f->txtSN);
        QVERIFY(f->picLogin->Visible());
        QVERIFY(!f->SignedIn);
        QVERIFY(f.box.shown().isEmpty());
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
    }

    void fullNumberMovesToAnEmptyPassword_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("moves");
        // The length is the number size of the school: seven for the W school code built below,
        // six otherwise; a number one short of it must not move on.
        QTest::newRow("sixth digit") << 6 << "123456" << true;
        QTest::newRow("fifth digit") << 6 << "12345" << false;
        QTest::newRow("seventh digit of a W school") << 7 << "1234567" << true;
        QTest::newRow("sixth digit of a W school") << 7 << "123456" << false;
    }
    void fullNumberMovesToAnEmptyPassword() {
        QFETCH(int, length);
        QFETCH(QString, number);
        QFETCH(bool, moves);
        // The school code given to the fixture decides the expected number length.
        MainWindowFixture f(length == 7 ? QStringLiteral("W6094") : QStringLiteral("L392"));
        // The password is prefilled so the test can see whether completing the number empties it.
        f->txtPass->setText(QStringLiteral("ab"));
        QTest::keyClicks(f->txtSN, number);
        // A complete number empties the password and moves focus to it; a short one leaves "ab"
        // and the focus where they were.
        QCOMPARE(f->txtPass->Text(), moves ? QString() : QStringLiteral("ab"));
        QCOMPARE(QApplication::focusWidget() == f->txtPass, moves);
        QVERIFY(f.server.targets().isEmpty());
    }

    void whatStartsALogin_data() {
        QTest::addColumn<LoginStartCase>("c");
        // Typing reaches four characters one at a time, so the fourth keystroke starts the login;
        // three do not.
        QTest::newRow("fourth character typed") << LoginStartCase{.typed = "1234", .logins = 1};
        QTest::newRow("three typed") << LoginStartCase{.typed = "123", .logins = 0};
        // A paste that jumps straight to five characters starts nothing, while a paste of exactly
        // four starts a login.
        QTest::newRow("five pasted") << LoginStartCase{.pasted = "12345", .logins = 0};
        QTest::newRow("four pasted") << LoginStartCase{.pasted = "1234", .logins = 1};
        // Enter starts a login whatever the password length, even with an empty field.
        QTest::newRow("enter with five") << LoginStartCase{.pasted = "12345", .enter = true, .logins = 1};
        QTest::newRow("enter with none") << LoginStartCase{.enter = true, .logins = 1};
        // In a branch build, reaching four typed characters starts nothing; only Enter does.
        QTest::newRow("branch build: four typed") << LoginStartCase{.branch = "6094", .typed = "1234", .logins = 0};
        QTest::newRow("branch build: enter")
            << LoginStartCase{.branch = "6094", .typed = "1234", .enter = true, .logins = 1};
    }
    void whatStartsALogin() {
        QFETCH(LoginStartCase, c);
        MainWindowFixture f;
        // The empty default of c.branch stands for no branch build.
        BranchCode = c.branch;
        QTest::keyClicks(f->txtSN, QStringLiteral("123456"));
        QTest::keyClicks(f->txtPass, c.typed);
        if (!c.pasted.isEmpty())
            f->txtPass->insert(c.pasted);
        if (c.enter)
            QTest::keyClick(f->txtPass, Qt::Key_Return);
        QCOMPARE(f.server.count(Page::Login), c.logins);
        // Enter itself is never entered into the field.
        QVERIFY(!f->txtPass->Text().contains(QLatin1Char('\r')));
        if (c.logins == 1) {
            // The StuSN query value of the first login request must be the typed number.
            QCOMPARE(MainWindowFixture::param(f.targetsOf(Page::Login).at(0), QStringLiteral("StuSN")),
                     QStringLiteral("123456"));
            QVERIFY(f->SignedIn);
        }
    }

    void loginAnswers_data() {
        // The answer is the raw reply body. Matching is exact: "-1" fails, but "-1 " and "-1\r\n"
        // count as unreachable. A reply starting with "1", even "12", is good, and everything
        // after the first comma becomes the name, commas included.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("outcome"); // good, failed or unreachable
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << "1"
                           << "good"
                           << "";
        QTest::newRow("1 and a name") << "1,王小明"
                                      << "good"
                                      << "王小明";
        QTest::newRow("a name with a comma") << "1,王,小明"
                                             << "good"
                                             << "王,小明";
        QTest::newRow("1 and a digit") << "12"
                                       << "good"
                                       << "";
        QTest::newRow("-1") << "-1"
                            << "failed"
                            << "";
        QTest::newRow("-2") << "-2"
                            << "failed"
                            << "";
        QTest::newRow("-3") << "-3"
                            << "failed"
                            << "";
        QTest::newRow("empty") << ""
                               << "failed"
                               << "";
        QTest::newRow("-1 and a blank") << "-1 "
                                        << "unreachable"
                                        << "";
        QTest::newRow("-1 and a line break") << "-1\r\n"
                                             << "unreachable"
                                             << "";
        QTest::newRow("-4") << "-4"
                            << "unreachable"
                            << "";
        QTest::newRow("blank and 1") << " 1"
                                     << "unreachable"
                                     << "";
        QTest::newRow("HTML error page") << "<html><body>500 Internal Server Error</body></html>"
                                         << "unreachable"
                                         << "";
    }
    void loginAnswers() {
        QFETCH(QString, answer);
        QFETCH(QString, outcome);
        QFETCH(QString, name);
        MainWindowFixture f;
        // Preset so the test can show that a failed or unreachable login leaves the stored name
        // untouched.
        StudentName = QStringLiteral("前一位");
        f.server.answer(Page::Login, answer);
        // The fixture's helper fills in the number and a four-character password.
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        QCOMPARE(StudentNo, QStringLiteral("123456"));
        QCOMPARE(f.server.count(Page::Login), 1);
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        if (outcome == QLatin1String("good")) {
            QCOMPARE(StudentName, name);
            // The watermark form is given the number and the name, but it stays hidden at this
            // point.
            QCOMPARE(Forms::find<frmWater>()->Label1->Caption(), watermarkText(QStringLiteral("123456"), name));
            QVERIFY(!Forms::find<frmWater>()->isVisible());
            QCOMPARE(f->lblLoginTime->Caption(), QStringLiteral("2026/12/16 10:00:00"));
            QVERIFY(f->SignedIn);
            QVERIFY(f->picClass->Visible());
            QVERIFY(!f->picLogin->Visible());
            QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("0"));
            QVERIFY(f.box.shown().isEmpty());
            // Both fields stay filled for the later requests.
            QCOMPARE(f->txtPass->Text(), QStringLiteral("1234"));
            return;
        }
        QCOMPARE(StudentName, QStringLiteral("前一位"));
        QVERIFY(!f->SignedIn);
        QVERIFY(f->picLogin->Visible());
        QCOMPARE(f.server.count(Page::Device), 0);
        // The caption still holds its default text, so a login that did not succeed never sets a
        // login time.
        QCOMPARE(f->lblLoginTime->Caption(), QStringLiteral("lblLoginTime"));
        if (outcome == QLatin1String("failed")) {
            // A refused login counts one failure and empties the number field.
            QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("1"));
            QVERIFY(f.box.shown().isEmpty());
            QCOMPARE(f->txtSN->Text(), QString());
        } else {
            // An unreachable server is not counted as a failure: the counter keeps its default
            // text, one critical message box is shown, and the number stays in its field.
            QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("lblErrCount"));
            QCOMPARE(f.box.shown().size(), 1);
            QCOMPARE(f.box.shown().at(0).prompt,
                     QStringLiteral("無法連線到補習班伺服器, 請檢查是否有被防毒或防火牆封鎖"));
            QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
            QCOMPARE(f.box.shown().at(0).title, QString());
            QCOMPARE(f->txtSN->Text(), QStringLiteral("123456"));
        }
    }

    // The hourglass shows while the login request waits for the school's server, and is gone after.
    void hourglassWhileTheLoginRequestRuns() {
        MainWindowFixture f;
        // -1 means that no login request was seen by the hook.
        std::atomic<int> pointer{-1};
        f.server.onRequest([&pointer](const FakeServer::Request& r) {
            if (r.path == Page::Login)
                pointer = Screen::mousePointer();
        });
        f.signIn();
        // Removes the hook, so later requests cannot overwrite the sampled value.
        f.server.onRequest({});
        QCOMPARE(pointer.load(), MousePointer::vbHourglass);
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
    }

    void threeFailuresLockOut() {
        MainWindowFixture f;
        f.server.answer(Page::Login, "-1");
        // The first two failures only count. The third shows a lock-out of 10 and resets the
        // counter to 0. Three more failures give a second lock-out of 20, so each lock-out is
        // longer than the one before.
        const QList<LockOut> locks = withLockOuts([&] {
            for (int i = 0; i < 2; ++i)
                f.type(QStringLiteral("123456"), QStringLiteral("0000"));
            QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("2"));
            QVERIFY(!Forms::find<frmErrTooMany>());
            f.type(QStringLiteral("123456"), QStringLiteral("0000"));
            QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("0"));
            for (int i = 0; i < 3; ++i)
                f.type(QStringLiteral("123456"), QStringLiteral("0000"));
        });
        // Two lock-outs in all, after six refused logins.
        QCOMPARE(locks.size(), 2);
        QCOMPARE(locks.at(0).shown, QStringLiteral("10"));
        QCOMPARE(locks.at(0).ticks, 10);
        QCOMPARE(locks.at(1).shown, QStringLiteral("20"));
        QCOMPARE(locks.at(1).ticks, 20);
        // A strip of 5670 x 600 twips in the middle of the screen.
        for (const LockOut& lock : locks) {
            // At 15 twips per pixel, 5670 x 600 twips is 378 x 40 pixels.
            QCOMPARE(lock.place.size(), QSize(378, 40));
            const QPoint off = lock.place.center() - QGuiApplication::primaryScreen()->geometry().center();
            // One pixel of slack allows for rounding when the strip is centred on the screen.
            QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                     qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
        }
        // lblErrTimes counts the lock-outs, while lblErrCount goes back to 0 after each of them.
        QCOMPARE(f->lblErrTimes->Caption(), QStringLiteral("2"));
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("0"));
        QCOMPARE(f.server.count(Page::Login), 6);
    }

    void goodLoginResetsTheCountNotTheLength() {
        MainWindowFixture f;
        f.server.answer(Page::Login, "-1");
        const QList<LockOut> locks = withLockOuts([&] {
            // Three failures lead to the first lock-out, of 10, and two more bring the counter to
            // 2 before the good login.
            for (int i = 0; i < 3; ++i)
                f.type(QStringLiteral("123456"), QStringLiteral("0000"));
            for (int i = 0; i < 2; ++i)
                f.type(QStringLiteral("123456"), QStringLiteral("0000"));
            f.server.answer(Page::Login, "1,王小明");
            f.type(QStringLiteral("123456"), QStringLiteral("1234"));
            // The good login resets the failure counter to 0.
            QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("0"));
            f.server.answer(Page::Login, "-1");
            // The good login has moved to the class panel, so the login panel is brought back by
            // hand and emptied before failing again.
            f->picClass->hide();
            f->picLogin->show();
            QTest::mouseClick(f->cmdClear, Qt::LeftButton);
            for (int i = 0; i < 2; ++i)
                f.type(QStringLiteral("123456"), QStringLiteral("0000"));
            // Two failures after the good login are not yet enough for a lock-out.
            QCOMPARE(Forms::find<frmErrTooMany>(), nullptr);
            f.type(QStringLiteral("123456"), QStringLiteral("0000"));
        });
        QCOMPARE(locks.size(), 2);
        // The next lock-out is 20, not 10: the good login reset the count but not the lock-out
        // length.
        QCOMPARE(locks.at(1).shown, QStringLiteral("20"));
    }

    // A failed login shows the error picture for a second and a half.
    void errorPictureStaysASecondAndAHalf() {
        MainWindowFixture f;
        f.server.answer(Page::Login, "-1");
        QTest::keyClicks(f->txtSN, QStringLiteral("123456"));
        // Only three characters, so no login starts yet; the fourth character, typed inside the
        // measured action, starts it.
        QTest::keyClicks(f->txtPass, QStringLiteral("000"));
        const double shown = errorPictureShownFor(f, [&] { QTest::keyClicks(f->txtPass, QStringLiteral("0")); });
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("1"));
        // Accepts 1.4 to just under 2 seconds around the expected one and a half.
        QVERIFY2(shown >= 1.4 && shown < 2.0, qPrintable(QString::number(shown)));
    }

    void loginDuringTheFailureWaitIsRefused() {
        MainWindowFixture f;
        f.server.answer(Page::Login, "-1");
        QTest::keyClicks(f->txtSN, QStringLiteral("123456"));
        QTest::keyClicks(f->txtPass, QStringLiteral("000"));
        // While the error picture shows, the student presses Enter and clicks the login button.
        int tries = 0;
        QTimer again;
        again.setInterval(0);
        QObject::connect(&again, &QTimer::timeout, [&] {
            // Acts only while the picture shows, and at most twice.
            if (!f->fraError->Visible() || tries >= 2)
                return;
            ++tries;
            // The first try presses Enter and the second clicks cmdOK, so both ways in are tested
            // during the wait.
            if (tries == 1)
                QTest::keyClick(f->txtPass, Qt::Key_Return);
            else
                QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
        again.start();
        QTest::keyClicks(f->txtPass, QStringLiteral("0"));
        again.stop();
        // Both tries happened while the picture was on show.
        QCOMPARE(tries, 2);
        // Only the first login reached the server; the two tries during the wait sent nothing and
        // counted nothing.
        QCOMPARE(f.server.count(Page::Login), 1);
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("1"));
        // Once it has ended, a login starts again.
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("2"));
    }

    void deviceCheck_data() {
        QTest::addColumn<QString>("answer");
        // Only "1" is accepted and only "2" means a third device; every other reply, even "1\r\n",
        // shows a message.
        QTest::addColumn<QString>("outcome"); // classes, twoDevices or message
        QTest::newRow("accepted") << "1"
                                  << "classes";
        QTest::newRow("third device") << "2"
                                      << "twoDevices";
        QTest::newRow("1 and a line break") << "1\r\n"
                                            << "message";
        QTest::newRow("empty") << ""
                               << "message";
    }
    void deviceCheck() {
        QFETCH(QString, answer);
        QFETCH(QString, outcome);
        MainWindowFixture f;
        f.server.answer(Page::Device, answer);
        // Preset so the test can show that an accepted device check resets the counter, while any
        // other answer leaves it at 2.
        f->lblErrCount->setCaption(QStringLiteral("2"));
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        QCOMPARE(f.targetsOf(Page::Device).size(), 1);
        const QString device = f.targetsOf(Page::Device).at(0);
        QCOMPARE(MainWindowFixture::param(device, QStringLiteral("StuSN")), QStringLiteral("123456"));
        QCOMPARE(MainWindowFixture::param(device, QStringLiteral("MacID")), MainWindowFixture::kMacAddress);
        QCOMPARE(MainWindowFixture::param(device, QStringLiteral("ComputerName")), ComputerName());
        // The device check sends the same StuPass value as the login request.
        QCOMPARE(MainWindowFixture::param(device, QStringLiteral("StuPass")),
                 MainWindowFixture::param(f.targetsOf(Page::Login).at(0), QStringLiteral("StuPass")));
        // The good login has set its state before the device check.
        QCOMPARE(StudentName, QStringLiteral("王小明"));
        QCOMPARE(f->lblLoginTime->Caption(), QStringLiteral("2026/12/16 10:00:00"));
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        // The class list is asked for only after the device check accepts the device.
        QCOMPARE(f.server.count(Page::Classes), outcome == QLatin1String("classes") ? 1 : 0);
        QCOMPARE(f->SignedIn, outcome == QLatin1String("classes"));
        QCOMPARE(f->lblErrCount->Caption(),
                 outcome == QLatin1String("classes") ? QStringLiteral("0") : QStringLiteral("2"));
        QCOMPARE(f->picDeviceError->Visible(), outcome == QLatin1String("twoDevices"));
        QCOMPARE(f->picLogin->Visible(), outcome != QLatin1String("classes"));
        if (outcome == QLatin1String("twoDevices")) {
            // The panel lies in front of the login panel.
            QVERIFY(f->childAt(f->picDeviceError->geometry().center()) != f->picLogin);
            QCOMPARE(f->lblDeviceError3->Caption(), QStringLiteral("這是第3台設備,，無法登入。"));
        }
        // Exactly one message box, and only for answers other than "1" and "2".
        QCOMPARE(f.box.shown().size(), outcome == QLatin1String("message") ? 1 : 0);
        if (outcome == QLatin1String("message"))
            QCOMPARE(f.box.shown().at(0).prompt, QStringLiteral("儲存設備名稱發生問題"));
    }

    void noAdapterAddress() {
        MainWindowFixture f;
        // The adapter provider returns an empty optional, so no adapter address can be read.
        AdapterList::install([] { return std::optional<QList<NetworkAdapter>>(); });
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        // Without an address the device check is never sent; one critical message box is shown
        // instead.
        QCOMPARE(f.server.count(Page::Device), 0);
        QCOMPARE(f.box.shown().size(), 1);
        QCOMPARE(f.box.shown().at(0).prompt, QStringLiteral("讀取設備名稱發生問題"));
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        QVERIFY(!f->SignedIn);
        // The login had already succeeded and set the name before the adapter read failed.
        QCOMPARE(StudentName, QStringLiteral("王小明"));
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
    }

    void serverCheckOffSkipsEverything() {
        MainWindowFixture f;
        ServerCheckEnabled = false;
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        // With the check off, even a six-digit number and a four-character password send nothing,
        // and the attempt counts as a failure.
        QVERIFY(f.server.targets().isEmpty());
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("1"));
    }

    void classList_data() {
        // Rows are split at "<br/>" and empty rows are dropped. Each row is cut at its first
        // comma, with the key before it and the name after. A row without a comma is skipped, and
        // anything after a second comma is ignored.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("empty") << "" << QStringList() << QStringList();
        QTest::newRow("one row without <br/>") << "G1;C1,數學" << QStringList{"數學"} << QStringList{"G1;C1"};
        QTest::newRow("doubled and trailing <br/>") << "G1;C1,數學<br/><br/>G2;C2;X,英文<br/>"
                                                    << QStringList{"數學", "英文"} << QStringList{"G1;C1", "G2;C2;X"};
        QTest::newRow("a row without a comma") << "G1;C1<br/>G2;C2,英文" << QStringList{"英文"} << QStringList{"G2;C2"};
        QTest::newRow("a row ending in its comma") << "G1;C1," << QStringList{""} << QStringList{"G1;C1"};
        QTest::newRow("extra fields") << "G1;C1,數學,x,y" << QStringList{"數學"} << QStringList{"G1;C1"};
    }
    void classList() {
        QFETCH(QString, answer);
        QFETCH(QStringList, names);
        QFETCH(QStringList, keys);
        MainWindowFixture f;
        f.server.answer(Page::Classes, answer);
        f.signIn();
        QStringList shownNames, shownKeys;
        // Reads back both combo lists item by item, so their order is checked as well as their
        // contents.
        for (int i = 0; i < f->cmbClass->ListCount(); ++i)
            shownNames << f->cmbClass->List(i);
        for (int i = 0; i < f->cmbClassID->ListCount(); ++i)
            shownKeys << f->cmbClassID->List(i);
        QCOMPARE(shownNames, names);
        QCOMPARE(shownKeys, keys);
        QVERIFY(f->picClass->Visible());
        // The filling flag has been cleared once the list is complete.
        QVERIFY(!f->FillingClassList);
        // The first class is selected when there is one; an empty list leaves no selection.
        QCOMPARE(f->cmbClass->ListIndex(), names.isEmpty() ? -1 : 0);
        // The first class is chosen at once: its balance and its weeks are asked for.
        QCOMPARE(f.server.count(Page::Points), names.isEmpty() ? 0 : 1);
        QCOMPARE(f.server.count(Page::Weeks), names.isEmpty() ? 0 : 1);
        if (!names.isEmpty()) {
            const QString weeks = f.targetsOf(Page::Weeks).at(0);
            // The key is split at ';': for "G1;C1", GroupID is "G1" and ClassID is "C1", and a
            // third field such as "X" is not sent.
            QCOMPARE(MainWindowFixture::param(weeks, QStringLiteral("GroupID")), keys.at(0).section(';', 0, 0));
            QCOMPARE(MainWindowFixture::param(weeks, QStringLiteral("ClassID")), keys.at(0).section(';', 1, 1));
        }
        // The paging controls and the first lblGoSee entry stay hidden after sign-in.
        QVERIFY(!f->lblPages->Visible());
        QVERIFY(!f->cmdNext->Visible());
        QVERIFY(!f->cmdPrevious->Visible());
        QVERIFY(!f->lblGoSee[0]->Visible());
    }

    void classNotice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shown");
        // The notice shows only for the codes L451 and L310; "l451" does not, so the code match is
        // case-sensitive.
        QTest::newRow("L451") << "L451" << true;
        QTest::newRow("L310") << "L310" << true;
        QTest::newRow("L392") << "L392" << false;
        QTest::newRow("l451") << "l451" << false;
    }
    void classNotice() {
        QFETCH(QString, code);
        QFETCH(bool, shown);
        MainWindowFixture f(code);
        f.signIn();
        QCOMPARE(f->picClassInform->Visible(), shown);
        if (shown)
            QCOMPARE(f->picClass->childAt(f->picClassInform->geometry().center())->parentWidget(), f->picClassInform);
    }

    void okButtonsHideTheirPanels_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("panel");
        QTest::newRow("device button") << "picDeviceErrorOK"
                                       << "picDeviceError";
        QTest::newRow("device caption") << "lblDeviceErrorOK"
                                        << "picDeviceError";
        QTest::newRow("notice button") << "picClassInformOK"
                                       << "picClassInform";
        QTest::newRow("notice caption") << "lblClassInformOK"
                                        << "picClassInform";
    }
    void okButtonsHideTheirPanels() {
        QFETCH(QString, control);
        QFETCH(QString, panel);
        MainWindowFixture f;
        auto* p = f->findChild<QWidget*>(panel);
        // picClass is shown first, so that a panel inside it can actually be visible.
        f->picClass->show();
        p->show();
        auto* c = f->findChild<QWidget*>(control);
        // The click is aimed at the control's centre, so it lands on that control and not on a
        // neighbour.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() / 2, c->height() / 2));
        // isHidden() is true only after an explicit hide, which is what the OK control is expected
        // to do.
        QVERIFY(p->isHidden());
    }

    void clearEmptiesTheFields() {
        MainWindowFixture f;
        f->lblErrCount->setCaption(QStringLiteral("2"));
        QTest::keyClicks(f->txtSN, QStringLiteral("123"));
        QTest::keyClicks(f->txtPass, QStringLiteral("12"));
        QTest::mouseClick(f->cmdClear, Qt::LeftButton);
        QCOMPARE(f->txtSN->Text(), QString());
        QCOMPARE(f->txtPass->Text(), QString());
        QCOMPARE(QApplication::focusWidget(), f->txtSN);
        // Clearing leaves the failure counter alone and sends no request.
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("2"));
        QVERIFY(f.server.targets().isEmpty());
    }

    void transportFailures_data() {
        // filling is the expected state of FillingClassList once the failure has been handled: it
        // stays true only when the class-list request itself fails.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("filling");
        QTest::newRow("login") << Page::Login << false;
        QTest::newRow("device check") << Page::Device << false;
        QTest::newRow("class list") << Page::Classes << true;
        QTest::newRow("first class's balance") << Page::Points << false;
        QTest::newRow("first class's weeks") << Page::Weeks << false;
    }
    void transportFailures() {
        QFETCH(QString, page);
        QFETCH(bool, filling);
        MainWindowFixture f;
        // The chosen page gets a reply of "1" with cutAfter set to 0, while every other page keeps
        // the fixture's answers, so only that step of the sign-in fails in transport.
        FakeServer::Reply cut("1");
        cut.cutAfter = 0;
        f.server.answer(page, cut);
        // Preset so the test can show that a transport failure is not counted as a failed login.
        f->lblErrCount->setCaption(QStringLiteral("1"));
        f.type(QStringLiteral("123456"), QStringLiteral("1234"));
        QCOMPARE(f.box.shown().size(), 1);
        QVERIFY(!f.box.shown().at(0).prompt.isEmpty());
        QCOMPARE(f.box.shown().at(0).style, MsgStyle::vbCritical);
        QCOMPARE(f.box.shown().at(0).title, QString());
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
        QVERIFY(f->picLogin->Visible());
        QVERIFY(!f->SignedIn);
        QVERIFY(!f->fraError->Visible());
        QCOMPARE(f->lblErrCount->Caption(), QStringLiteral("1"));
        QCOMPARE(f->FillingClassList, filling);
        // The number stays in its field, as it does when the server cannot be reached.
        QCOMPARE(f->txtSN->Text(), QStringLiteral("123456"));
    }
};

// Generates main(), which builds the application object and runs every private slot of TestLogin
// in declaration order.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
