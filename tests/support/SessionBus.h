#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A session bus of the test's own (dbus-daemon), set as the process's session bus, that starts no
// services of the machine's: only what the test puts on it is there.
class PrivateSessionBus {
public:
    // Starts the bus; false (with the reason in error()) when it did not start. In the child that
    // runWithout() starts, no bus is started and the session bus's address leads nowhere.
    bool start();
    ~PrivateSessionBus();
    QString error() const { return error_; }

    // A process keeps the session bus it first connected to, so a case without any session bus runs
    // in a child of the test program: none() there. The child runs the test function (and row,
    // "function:row") given; true when it passed.
    static bool none();
    bool runWithout(const QString& testFunction);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString error_;
};

// The stand-in package installer (a process of its own on the session bus) that answers each request
// as it is told: "install", "never" or an error name, after delayMs.
class StandInInstaller {
public:
    struct Request {
        uint xid;
        QString interaction;
        QStringList packages;
    };
    // Starts it and waits until it owns the installer's name on the bus.
    bool start(const QString& answer, int delayMs);
    ~StandInInstaller();
    // The requests it has had so far.
    QList<Request> requests();

private:
    QProcess process_;
    QList<Request> requests_;
};
