#pragma once

#include "FakeServer.h"
#include "TestSupport.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class frmMain;

// The main window of a school build, loaded and shown against one loopback server that plays both
// the school's server and the media host, with a fake message box, a fake clock that moves on with
// every reading (so that the waits end at once) and one Ethernet card with the address kMacAddress.
// By default the server lets any student in from any device and lists one class without weeks; a
// test scripts what it needs.
class MainWindowFixture {
public:
    static inline const QString kMacAddress = QStringLiteral("00-1A-2B-3C-4D-5E");

    explicit MainWindowFixture(const QString& schoolCode = QStringLiteral("L392"));
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    frmMain* window() const { return window_; }
    frmMain* operator->() const { return window_; }

    // Types the number and the password as a student does; Enter in the password field when asked.
    void type(const QString& studentNo, const QString& password, bool enter = false);
    // Signs in with a good login (the fourth password character starts it).
    void signIn(const QString& studentNo = QStringLiteral("123456"), const QString& password = QStringLiteral("1234"));
    // Answers the week list of every class with these rows joined by "<br/>".
    void weeks(const QStringList& rows);
    // The rows of the week list on show: the title of each row, "" for a blank row.
    QStringList titlesShown() const;
    // The value of a parameter of a request target ("" when it is missing).
    static QString param(const QString& target, const QString& name);
    // The targets the server received for one page, in order.
    QStringList targetsOf(const QString& path) const;

    FakeServer server;
    FakeMessageBox box;
    ClockGuard clock;

private:
    frmMain* window_ = nullptr;
};

// Runs the action while a lock-out window shows: notes the seconds it shows at the start, then
// ticks its count-down until it closes. Returns the seconds shown at each lock-out and the ticks
// each one took to close.
struct LockOut {
    QString shown;
    int ticks = 0;
    QRect place; // the window's client area on the screen
};
QList<LockOut> withLockOuts(const std::function<void()>& action);
