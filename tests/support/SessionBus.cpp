/*
 * Runs a dbus-daemon of the test's own. start() writes its configuration into a temporary folder,
 * starts it, reads the address it prints and sets that as this process's session bus before the
 * first connection. runWithout() starts this program again for one test function, with a marker
 * variable and an address that leads nowhere, so none() is true in that child and start() does
 * nothing there. StandInInstaller starts the helper program, waits for its "ready" line and parses
 * the request lines it prints.
 */
#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <csignal>
#include <sys/prctl.h>

namespace {
const char* const kNoSessionBus = "KESTROVA_TEST_NO_SESSION_BUS";

// The bus and the stand-in end with the test program, even when it is killed.
void endWithTheTest(QProcess& process) {
    // The modifier runs in the child after fork and before exec; PR_SET_PDEATHSIG has the kernel
    // send it SIGTERM when its parent dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}
} // namespace

bool PrivateSessionBus::none() {
    return qEnvironmentVariableIsSet(kNoSessionBus);
}

bool PrivateSessionBus::runWithout(const QString& testFunction) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kNoSessionBus), QStringLiteral("1"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("no-bus")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The one argument is the test function name, so QtTest runs only that function, or that row
    // for "function:row".
    child.start(QCoreApplication::applicationFilePath(), {testFunction});
    // Returns false if the child runs past 120 s, crashes or exits non-zero.
    return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

bool PrivateSessionBus::start() {
    // In the child this reports success, so a test that needs start() can still run there without
    // any bus.
    if (none())
        return true;
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    endWithTheTest(daemon_);
    // --nofork keeps the daemon as this QProcess's own process, so terminate() reaches it.
    // --print-address=1 writes the address to standard output.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(10000)) {
        error_ = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    // Waits until one whole line has arrived; the loop also ends if 10 s pass with no new data.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    // If no line arrived, the address is empty and start() fails.
    const QByteArray address = daemon_.readLine().trimmed();
    if (address.isEmpty()) {
        error_ = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    // The client's requests, and the stand-ins started after this, go to this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // sessionBus() connects here for the first time, to the address that was just set.
    if (!QDBusConnection::sessionBus().isConnected()) {
        error_ = QStringLiteral("not connected to the bus");
        return false;
    }
    return true;
}

PrivateSessionBus::~PrivateSessionBus() {
    // Nothing to stop when the daemon never started or has already ended.
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate();
    daemon_.waitForFinished(5000);
}

bool StandInInstaller::start(const QString& answer, int delayMs) {
    // Only standard error is forwarded; standard output is kept here for the "ready" and request
    // lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(process_);
    process_.start(QStringLiteral(KESTROVA_STAND_IN_INSTALLER), {answer, QString::number(delayMs)});
    if (!process_.waitForStarted(10000))
        return false;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    // The helper prints "ready" only after it has registered its object and its name, so true
    // means requests can reach it.
    return process_.readLine().trimmed() == "ready";
}

StandInInstaller::~StandInInstaller() {
    process_.terminate();
    process_.waitForFinished(5000);
}

QList<StandInInstaller::Request> StandInInstaller::requests() {
    while (process_.canReadLine()) {
        // chopped(1) drops the newline. "request 7 a b|p q" gives xid 7, interaction "a b" and the
        // packages p and q.
        const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
        const qsizetype bar = line.indexOf(u'|');
        const QStringList head = line.left(bar).split(u' ');
        // Lines that do not start with "request" are skipped; requests_ keeps the requests from
        // every call.
        if (head.size() < 2 || head.first() != QLatin1String("request"))
            continue;
        requests_ << Request{head.at(1).toUInt(), head.mid(2).join(u' '),
                             line.mid(bar + 1).split(u' ', Qt::SkipEmptyParts)};
    }
    return requests_;
}
