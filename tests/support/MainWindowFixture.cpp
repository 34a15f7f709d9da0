/*
 * Loads the main window against the fake server and fake clock, after it resets the process-wide
 * state that earlier tests may have changed: build settings, the Module1 globals and the network
 * adapter list. The destructor undoes this in reverse order. The helpers type into the login
 * fields, script the week page, read the week list and filter the targets the server received.
 * withLockOuts polls for the lock-out form while an action runs and drives its count-down to the
 * end.
 */
#include "MainWindowFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmErrTooMany.h"
#include "mainwindow/frmMain.h"
#include "platform/AdapterList.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "startup/Module1.h"

#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

// The clock is made in the initializer list, so the guard has installed it before anything in the
// body reads the time.
MainWindowFixture::MainWindowFixture(const QString& schoolCode) : clock(std::make_shared<FakeClock>()) {
    // Each reading moves the clock on by 50 ms, so a wait of 2 seconds ends after about 40
    // readings.
    clock->setStepPerReading(0.05);
    Forms::setOnLastUnloaded({});
    buildSettings() = defaultBuildSettings();
    // Both hosts point at the one loopback server, so a single FakeServer answers every page.
    buildSettings().schoolServerHost = server.hostPort();
    buildSettings().mediaHost = server.hostPort();
    Module1::AppVersion = QStringLiteral("1.3.5");
    Module1::SchoolCode = schoolCode;
    Module1::BranchCode.clear();
    Module1::ServerCheckEnabled = true;
    Module1::ShowWeekNotes = true;
    Module1::StudentNo.clear();
    Module1::StudentName.clear();
    AdapterList::install([] {
        NetworkAdapter card;
        card.description = QStringLiteral("Intel(R) Ethernet Connection");
        card.address = QByteArray::fromHex("001A2B3C4D5E");
        card.type = NetworkAdapter::Ethernet;
        return std::optional<QList<NetworkAdapter>>(QList<NetworkAdapter>{card});
    });

    // The default answers are set before the window is made; a test replaces any of them by
    // answering the same page again.
    server.answer(Page::Login, "1,王小明");
    server.answer(Page::Device, "1");
    server.answer(Page::Classes, "G1;C1,數學");
    server.answer(Page::Points, "12");
    server.answer(Page::Weeks, "");

    window_ = new frmMain();
    window_->Show();
    // On failure QVERIFY returns from the constructor, so the later steps do not run.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // The panels that the login panel does not show are made once it has shown a while, as when
    // the student looks at it before typing; the tests reach their controls by name.
    QTRY_VERIFY(window_->findChild<QWidget*>(QStringLiteral("picPoint")));
}

// Members are destroyed after this body in reverse order: the clock guard uninstalls the clock,
// then the box, then the server.
MainWindowFixture::~MainWindowFixture() {
    // The list is copied once, so the loop walks a fixed list while the forms unload.
    const QList<Form*> forms = Forms::loaded();
    for (Form* f : forms)
        f->Unload();
    // Deleted widgets go now, while the fake server, box and clock still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AdapterList::install({});
    Module1::StudentNo.clear();
    Module1::StudentName.clear();
}

void MainWindowFixture::type(const QString& studentNo, const QString& password, bool enter) {
    QTest::keyClicks(window_->txtSN, studentNo);
    QTest::keyClicks(window_->txtPass, password);
    if (enter)
        QTest::keyClick(window_->txtPass, Qt::Key_Return);
}

void MainWindowFixture::signIn(const QString& studentNo, const QString& password) {
    // Enter is pressed only when the password is not 4 characters long: "1234" starts the login by
    // typing, "12345" needs Enter.
    type(studentNo, password, password.size() != 4);
    QVERIFY(window_->SignedIn);
}

void MainWindowFixture::weeks(const QStringList& rows) {
    // The answer is stored per path, so every class gets the same rows; {"a","b"} becomes
    // "a<br/>b".
    server.answer(Page::Weeks, rows.join(QStringLiteral("<br/>")));
}

QStringList MainWindowFixture::titlesShown() const {
    QStringList titles;
    for (Label* l : window_->lblWeek)
        titles << l->Caption();
    return titles;
}

QString MainWindowFixture::param(const QString& target, const QString& name) {
    // Everything after the first '?' is parsed as the query, so "/p.aspx?a=1&b=%41" gives "A" for
    // b. With no '?' the query is empty and the result is "".
    return QUrlQuery(target.section(QLatin1Char('?'), 1)).queryItemValue(name, QUrl::FullyDecoded);
}

QStringList MainWindowFixture::targetsOf(const QString& path) const {
    QStringList out;
    for (const QString& t : server.targets())
        if (t.section(QLatin1Char('?'), 0, 0) == path)
            out << t;
    return out;
}

QList<LockOut> withLockOuts(const std::function<void()>& action) {
    QList<LockOut> seen;
    QTimer watch;
    // A zero interval fires on every pass of the event loop, so it only runs while the action lets
    // events run, such as in a wait.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmErrTooMany* w = Forms::find<frmErrTooMany>();
        if (!w || !w->isVisible())
            return;
        LockOut lock{w->lblSecond->Caption(), 0, w->geometry()};
        // Each emitted Tick is counted. The cap of 1000 ends a count-down that never unloads the
        // form, and that lock-out is still recorded.
        while (w->IsLoaded()) {
            emit w->Timer1->Tick();
            ++lock.ticks;
            if (lock.ticks > 1000)
                break;
        }
        seen << lock;
    });
    watch.start();
    action();
    return seen;
}
