/*
 * Runs the client as a child process and checks one road of it step by step. The constructor reads
 * the request log and makes the folders. `start` then launches the client in a fresh home and
 * waits for its maximised main window, whose client rectangle anchors every conversion from twips
 * to pixels. Each step notes where the log stood, runs the action, polls the log for the expected
 * requests, compares them, runs the extra check and saves a screenshot. On any exception the step
 * saves a failure picture, prints a report and rethrows a plain Failure. All screen waits poll
 * through `waitFor`, which throws once its timeout passes.
 */
#include "Session.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

namespace {
// At 15 twips to the pixel, 1500 twips are 100 pixels.
constexpr double twipsPerPixel = 15.0;
// The servers' answers come within this time; more requests would come within the settling time.
constexpr int requestTimeoutMs = 20000;
constexpr int settleMs = 600;

// Flushing at once keeps progress lines in order even when stdout goes to a pipe.
void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Each run of characters outside a-z and 0-9 becomes one hyphen, and a hyphen at either end is
// dropped: "Log in, again!" gives "log-in-again-" and then "log-in-again".
QString slug(const QString& name) {
    QString s = name.toLower();
    s.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return s.remove(QRegularExpression(QStringLiteral("^-|-$")));
}
} // namespace

// A pixel differs when its red, green or blue channel is off by more than 40. Counting stops as
// soon as the count passes the limit, so with 150, 150 differing pixels still agree and the 151st
// does not. Each scan line is read as QRgb, so both pictures must be in a 32-bit format.
bool similar(const QImage& a, const QImage& b, int pixels) {
    if (a.size() != b.size())
        return false;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(p[x]) - qRed(q[x])) > 40 || std::abs(qGreen(p[x]) - qGreen(q[x])) > 40 ||
                std::abs(qBlue(p[x]) - qBlue(q[x])) > 40)
                if (++differ > pixels)
                    return false;
    }
    return true;
}

Session::Session(const RunConfig& config, Desktop& display, QString name)
    : config_(config), display_(display), name_(std::move(name)), log_(config.log) {
    log_.read();
    QDir().mkpath(config_.screenshots);
    QDir().mkpath(config_.work);
}

// Kills a client still running and waits up to 5 s for it, so a road that failed leaves no client
// behind for the next road.
Session::~Session() {
    if (client_ && client_->state() != QProcess::NotRunning) {
        client_->kill();
        client_->waitForFinished(5000);
    }
    QFile::remove(pidPath());
}

QString Session::pidPath() const {
    return config_.work + '/' + name_ + QStringLiteral("-client.pid");
}

void Session::start(const QStringList& arguments) {
    const QString home = config_.work + '/' + name_ + QStringLiteral("-home");
    // The home is wiped on every start, so no settings from an earlier run reach the client.
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    const QString runtime = home + QStringLiteral("/run");
    QDir().mkpath(runtime);
    // The XDG base directory rules want the runtime folder to be owner-only.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home of its own, so that the settings and the desktop shortcut stay out of the user's.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Without these, the XDG folders fall back to ones under the new HOME, and Qt picks its
    // default platform plugin.
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DESKTOP_DIR", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    client_ = std::make_unique<QProcess>();
    client_->setProcessEnvironment(env);
    client_->setProcessChannelMode(QProcess::MergedChannels);
    // Standard output and errors go together into the file whose tail `clientOutput` prints on
    // failure.
    client_->setStandardOutputFile(config_.work + '/' + name_ + QStringLiteral("-client.out"));
    client_->start(config_.client, arguments);
    if (!client_->waitForStarted(10000))
        throw Failure("the client " + config_.client.toStdString() + " did not start");
    // So that the script can end a client that this run leaves behind when it is itself ended.
    QFile pidFile(pidPath());
    // A pid file that cannot be written is not an error.
    if (pidFile.open(QIODevice::WriteOnly))
        pidFile.write(QByteArray::number(pid()));

    // The main window opens maximised: it covers the screen, its frame included.
    const QRect screen(QPoint(0, 0), display_.size());
    waitFor(QStringLiteral("the main window to open maximised"), 20000, [&] {
        for (const TopWindow& w : display_.windowsOf(pid()))
            if (w.outer == screen && w.client.height() < screen.height()) {
                main_ = w;
                return true;
            }
        return false;
    });
    // The first step starts only once the window has finished drawing.
    settled(main_.client);
}

void Session::waitForExit(int timeoutMs) {
    if (!client_->waitForFinished(timeoutMs))
        throw Failure("the client did not end within " + std::to_string(timeoutMs / 1000) + " s");
    // Set before the exit code is checked, so that later steps do not count the client's end as a
    // failure even when this throws.
    ended_ = true;
    if (client_->exitStatus() != QProcess::NormalExit || client_->exitCode() != 0)
        throw Failure("the client ended with exit code " + std::to_string(client_->exitCode()));
}

qint64 Session::pid() const {
    // 0 before the client is started.
    return client_ ? client_->processId() : 0;
}
bool Session::running() const {
    return client_ && client_->state() == QProcess::Running;
}

// The layout reads the client area inside a frame of its own: 240 twips wide, 600 high.
double Session::W() const {
    // A client area 1000 pixels wide gives 1000 × 15 + 240 = 15240 twips.
    return main_.client.width() * twipsPerPixel + 240;
}
double Session::H() const {
    return main_.client.height() * twipsPerPixel + 600;
}

QPoint Session::at(double left, double top) const {
    // Rounds to the nearest pixel: (1500, 310) twips lie (100, 21) pixels from the client area's
    // top left, since 310 / 15 + 0.5 = 21.17.
    return main_.client.topLeft() + QPoint(int(left / twipsPerPixel + 0.5), int(top / twipsPerPixel + 0.5));
}

QRect Session::area(const QRectF& t) const {
    const QPoint tl = at(t.left(), t.top());
    // Width and height round the same way, and the result is clipped to the client area, so an
    // area reaching past the window shrinks to what lies inside.
    return QRect(tl, QSize(int(t.width() / twipsPerPixel + 0.5), int(t.height() / twipsPerPixel + 0.5)))
        .intersected(main_.client);
}

QList<TopWindow> Session::otherWindows() const {
    QList<TopWindow> out;
    for (const TopWindow& w : display_.windowsOf(pid()))
        if (w.id != main_.id)
            out.append(w);
    return out;
}

QImage Session::shot(const QRect& a) const {
    return display_.grab().copy(a);
}

// Each round sleeps 200 ms and compares the new shot with the one before. The first shot that
// matches its predecessor is returned, and a screen still changing at the timeout throws.
QImage Session::settled(const QRect& a, int timeoutMs) const {
    QImage last = shot(a);
    QImage now;
    waitFor(QStringLiteral("the screen to settle"), timeoutMs, [&] {
        QThread::msleep(200);
        now = shot(a);
        const bool same = similar(now, last);
        last = now;
        return same;
    });
    return now;
}

QImage Session::waitChanged(const QRect& a, const QImage& before, const QString& what, int pixels) const {
    // The caller's pixel limit applies only to seeing the change; the settling afterwards uses the
    // default limit.
    waitFor(what, 15000, [&] { return !similar(shot(a), before, pixels); });
    return settled(a);
}

void Session::waitSame(const QRect& a, const QImage& earlier, const QString& what, int timeoutMs) const {
    waitFor(what, timeoutMs, [&] { return similar(shot(a), earlier); });
}

void Session::waitFor(const QString& what, int timeoutMs, const std::function<bool()>& done) const {
    QElapsedTimer t;
    t.start();
    // `done` is tested before the clock, so a condition already true returns even with a timeout
    // of 0. The message rounds seconds down: 8000 ms reads "8 s".
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            throw Failure("waited " + std::to_string(timeoutMs / 1000) + " s in vain for " + what.toStdString());
        QThread::msleep(100);
    }
}

QList<Request> Session::videosOfStep() {
    log_.read();
    return log_.videos(stepStart_);
}

void Session::step(const QString& name, const std::function<void()>& action, const QList<Expected>& expected,
                   const Check& check) {
    ++number_;
    log_.read();
    // Only log entries past this count belong to this step, both for the comparison and for
    // `videosOfStep`.
    stepStart_ = log_.size();
    // Session "login", step 3 "Log in" gives <screenshots>/login-03-log-in.
    const QString picture =
        QStringLiteral("%1/%2-%3-%4").arg(config_.screenshots, name_).arg(number_, 2, 10, QChar('0')).arg(slug(name));
    try {
        action();
        // The requests arrive one after the other; once all are in, any more would come soon.
        QElapsedTimer t;
        t.start();
        // Polls every 50 ms until at least as many pages as expected are logged, or 20 s pass. The
        // timeout itself fails nothing; the comparison below decides.
        for (;;) {
            log_.read();
            if (log_.pages(stepStart_).size() >= expected.size())
                break;
            if (t.elapsed() > requestTimeoutMs)
                break;
            QThread::msleep(50);
        }
        QThread::msleep(settleMs);
        log_.read();
        const QStringList problems = compare(expected, log_.pages(stepStart_));
        if (!problems.isEmpty())
            throw Failure(problems.join(QStringLiteral("\n  ")).toStdString());
        if (check)
            check();
        // A client that ends without `waitForExit` having been called fails the step.
        if (!ended_ && !running())
            throw Failure("the client has ended");
        display_.grab().save(picture + QStringLiteral(".png"));
    } catch (const std::exception& e) {
        display_.grab().save(picture + QStringLiteral("-FAILED.png"));
        report(name, QString::fromUtf8(e.what()), expected);
        throw Failure("step failed");
    }
    ++passed_;
    print(QStringLiteral("ok   %1 %2: %3\n").arg(name_).arg(number_, 2).arg(name));
}

QString Session::clientOutput() const {
    QFile f(config_.work + '/' + name_ + QStringLiteral("-client.out"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("  (none)\n");
    // Empty lines are dropped, and only the last 40 of the rest are kept.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The sound library's complaints about a machine without a sound card say nothing here.
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("ALSA lib ")); });
    QString t;
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 40); i < lines.size(); ++i)
        t += QStringLiteral("  ") + lines[i] + '\n';
    // "(none)" both when the file cannot be opened and when no line is left.
    return t.isEmpty() ? QStringLiteral("  (none)\n") : t;
}

void Session::report(const QString& step, const QString& why, const QList<Expected>& expected) {
    QString t = QStringLiteral("FAIL %1 %2: %3\n  %4\n").arg(name_).arg(number_, 2).arg(step, why);
    t += QStringLiteral("Requests expected in this step:\n");
    for (const Expected& e : expected)
        t += QStringLiteral("  ") + e.shown() + '\n';
    if (expected.isEmpty())
        t += QStringLiteral("  (none)\n");
    // `stepStart_` counts entries, so the step's first entry is number `stepStart_ + 1`.
    t += QStringLiteral("Request log of the demo servers (this step from line %1 on):\n").arg(stepStart_ + 1);
    t += log_.text();
    t += QStringLiteral("Last lines of the client's output:\n") + clientOutput();
    print(t);
}
