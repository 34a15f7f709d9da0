// Start-up of the client to its login panel on the screen against the lean program that shows the
// same pixels (bench_lean_login), in interleaved pairs, under the X display of $DISPLAY with its
// window manager (scripts/bench sets one up). Each program is started as a user starts it. Three
// moments count, all told by the X server as they happen:
//   mapped       the MapNotify of its first window;
//   first paint  the first drawing into that window (its DAMAGE object reports it);
//   settled      the last drawing before the window stays unchanged for a quiet interval (the
//                text cursor's blink left out): the login panel shown as the student sees it.
// At each it reads the wall time since the start, the processor time of all the program's threads
// and its peak memory (VmHWM), and prints min / median / max of the pairs' ratios.
//
// With --login, each run of the client then signs in as a student of the demo servers that the
// client was built against (scripts/bench starts them), its keys typed through XTest, and times the
// login road: from the fourth password key until the class panel has shown and settled.
//   bench_startup [--runs N] [--login NUMBER PASSWORD] CLIENT LEAN
#include "Spread.h"
#include "XWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <stdexcept>

namespace {

constexpr int quietMs = 250;       // the window counts as settled after this long without a drawing
constexpr int cursorWidth = 16;    // a drawing no wider than this is the text cursor's blink
constexpr int classPanelMin = 500; // a drawing at least this wide is the class panel (the login panel is 337)
constexpr int keyGapMs = 30;
constexpr int longestWaitMs = 30000;

struct Login {
    QString number, password;
};

struct Road {
    double ms = 0, cpuMs = 0, peakMiB = 0;
};

struct Run {
    Moment mapped, painted, settled;
    Road road;
};

// Waits until the window has settled: from `since` on, its last drawing (wider than the text
// cursor, and at least `wide` pixels wide once) then no other for quietMs. Answers the moment of
// that last drawing, or `since` when there was none.
Moment settle(XWatch& x, unsigned long window, qint64 startNs, qint64 sinceNs, Moment since, int wide = 0) {
    qint64 lastAt = sinceNs;
    bool wideSeen = wide == 0;
    Moment last = since;
    const qint64 giveUp = monotonicNs() + qint64(longestWaitMs) * 1000000;
    for (;;) {
        const qint64 now = monotonicNs();
        if (now > giveUp)
            throw std::runtime_error("the window did not settle");
        const int wait = wideSeen ? int(quietMs - (now - lastAt) / 1000000) : longestWaitMs;
        const auto e = x.next(std::max(wait, 0));
        if (!e) {
            if (wideSeen)
                return last;
            continue;
        }
        if (e->kind != XWatch::Event::Damaged || e->window != window || e->area.width() <= cursorWidth)
            continue;
        wideSeen = wideSeen || e->area.width() >= wide;
        lastAt = e->atNs;
        last = x.moment(startNs, e->atNs);
    }
}

// The number field of the login panel, centred in a window of the given outer size (the layout
// counts in twips of the outer window, from the window's inside).
QPoint numberField(const QRect& inside, const QRect& outer) {
    constexpr double twips = 15.0;
    const double W = outer.width() * twips, H = outer.height() * twips;
    const double left = (W - 5055) / 2 + 945 + 240, top = (H - 4575) / 2 + 1200 + 120;
    return inside.topLeft() + QPoint(int((left + 2652 / 2) / twips), int((top + 408 / 2) / twips));
}

void type(XWatch& x, const QString& keys) {
    for (const QChar c : keys) {
        x.key(c);
        QThread::msleep(keyGapMs);
    }
}

Road timeLogin(XWatch& x, unsigned long window, const Login& login) {
    x.click(numberField(x.inside(window), x.outer(window)));
    type(x, login.number);
    type(x, login.password.chopped(1));
    settle(x, window, monotonicNs(), monotonicNs(), {});
    const double cpuBefore = x.processorMs();
    const qint64 keyAt = monotonicNs();
    x.key(login.password.back());
    const Moment end = settle(x, window, keyAt, keyAt, {}, classPanelMin);
    return {end.ms, end.cpuMs - cpuBefore, end.peakMiB};
}

Run startOnce(XWatch& x, const QString& program, const QString& home, const std::optional<Login>& login) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const qint64 start = x.start(p, program, {}, home);
    const qint64 pid = p.processId();
    Run r;
    unsigned long window = 0;
    while (!window) {
        const auto e = x.next(longestWaitMs);
        if (!e)
            throw std::runtime_error(program.toStdString() + " showed no window");
        if (e->kind == XWatch::Event::Mapped && x.pidOf(e->window) == pid) {
            window = e->window;
            r.mapped = x.moment(start, e->atNs);
        }
    }
    for (;;) {
        const auto e = x.next(longestWaitMs);
        if (!e)
            throw std::runtime_error(program.toStdString() + " never painted its window");
        if (e->kind == XWatch::Event::Damaged && e->window == window) {
            r.painted = x.moment(start, e->atNs);
            r.settled = settle(x, window, start, e->atNs, r.painted);
            break;
        }
    }
    if (login)
        r.road = timeLogin(x, window, *login);
    p.kill();
    p.waitForFinished(5000);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 10;
    std::optional<Login> login;
    for (;;) {
        if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
            runs = args[1].toInt();
            args = args.mid(2);
        } else if (args.size() >= 3 && args[0] == QLatin1String("--login") && !args[2].isEmpty()) {
            login = Login{args[1], args[2]};
            args = args.mid(3);
        } else {
            break;
        }
    }
    if (args.size() != 2 || runs < 1) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--login NUMBER PASSWORD] CLIENT LEAN\n");
        return 2;
    }
    try {
        XWatch x;
        QTemporaryDir home;
        QList<Run> client, lean;
        // The first pair warms the caches and is not counted; the pairs then take turns at who
        // starts first, so that neither always follows the other.
        for (int i = -1; i < runs; ++i) {
            const QString dir = home.filePath(QString::number(i + 1));
            QDir().mkpath(dir + QStringLiteral("/client"));
            QDir().mkpath(dir + QStringLiteral("/lean"));
            const auto one = [&](int k) {
                return k == 0 ? startOnce(x, args[0], dir + QStringLiteral("/client"), login)
                              : startOnce(x, args[1], dir + QStringLiteral("/lean"), std::nullopt);
            };
            const bool clientFirst = i % 2 == 0;
            Run a = one(clientFirst ? 0 : 1);
            Run b = one(clientFirst ? 1 : 0);
            if (i < 0)
                continue;
            client.append(clientFirst ? a : b);
            lean.append(clientFirst ? b : a);
        }
        std::printf("bench_startup: %d interleaved pairs, ratio = client / lean program of each pair; settled = the "
                    "last drawing before %d ms without one\n\n",
                    runs, quietMs);
        printRatioHeader("Client", "Lean program");
        struct Of {
            const char* name;
            Moment Run::*moment;
        };
        const Of moments[] = {
            {"mapped", &Run::mapped}, {"first paint", &Run::painted}, {"login panel settled", &Run::settled}};
        struct Figure {
            const char* name;
            const char* unit;
            double Moment::*field;
        };
        const Figure figures[] = {
            {"wall", "ms", &Moment::ms}, {"processor", "ms", &Moment::cpuMs}, {"peak memory", "MiB", &Moment::peakMiB}};
        for (const Of& m : moments)
            for (const Figure& f : figures) {
                QList<double> ours, theirs;
                for (qsizetype i = 0; i < client.size(); ++i) {
                    ours.append((client[i].*m.moment).*f.field);
                    theirs.append((lean[i].*m.moment).*f.field);
                }
                const QByteArray what = QByteArray(m.name) + ", " + f.name;
                printRatioRow(what.constData(), f.unit, ours, theirs);
            }
        if (login) {
            std::printf("\n| Login road (fourth password key to the class panel settled) | min | median | max |\n");
            std::printf("|---|---|---|---|\n");
            struct RoadFigure {
                const char* name;
                const char* unit;
                double Road::*field;
            };
            const RoadFigure road[] = {
                {"wall", "ms", &Road::ms}, {"processor", "ms", &Road::cpuMs}, {"peak memory", "MiB", &Road::peakMiB}};
            for (const RoadFigure& f : road) {
                QList<double> v;
                for (const Run& r : client)
                    v.append(r.road.*f.field);
                const Spread s = spreadOf(v);
                std::printf("| %s | %.1f %s | %.1f %s | %.1f %s |\n", f.name, s.min, f.unit, s.median, f.unit, s.max,
                            f.unit);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
