// Start-up of the client to its login panel on the screen, against two yardsticks: a Qt Widgets
// program that shows one maximised window with one Traditional Chinese label in the Ming face and
// one text field in the Kai face (the fair one), and the bare maximised window. Each program is
// started as a user starts it, under the X display of $DISPLAY with its window manager
// (scripts/bench sets one up). Two moments count: when its first window is mapped, and when the
// program first draws into that window's inside after it (the first paint, what the student then
// sees; the X server's DAMAGE extension tells it). At each the benchmark reads the wall time since
// the start, the processor time of all the program's threads and the peak memory (VmHWM). The
// runs of the three alternate.
//
// With --login, each run of the client then signs in as a student of the demo servers that the
// client was built against (scripts/bench starts them) and times from the last password key until
// the class panel is shown and settled, with the processor time the client spent meanwhile.
//   bench_startup [--runs N] [--login NUMBER PASSWORD] CLIENT YARDSTICK BARE
#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// Wall time since the start, processor time and peak memory of the program at one moment.
struct Moment {
    double ms = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

struct Sample {
    Moment mapped, painted;
    double loginMs = 0;
    double loginCpuMs = 0;
};

struct Login {
    QString number, password;
};

QByteArray readProc(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

// The peak resident set of a process so far (VmHWM), in MiB.
double peakMemory(qint64 pid) {
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(readProc(QStringLiteral("/proc/%1/status").arg(pid))));
    if (!m.hasMatch())
        throw std::runtime_error("no VmHWM in the status of the process");
    return m.captured(1).toDouble() / 1024.0;
}

// The processor time that the threads of a process have run so far, in ms (the scheduler's
// count in nanoseconds; a thread that has ended already is not counted, none does before the
// window shows).
double processorTime(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly)) // a thread that ends meanwhile is gone
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

// The moment of a program at the elapsed time of t.
Moment momentOf(const QElapsedTimer& t, qint64 pid) {
    Moment m;
    m.ms = double(t.nsecsElapsed()) / 1e6;
    m.cpuMs = processorTime(pid);
    m.peakMiB = peakMemory(pid);
    return m;
}

// The first drawing into each top-level window made while it watches, told by the X server: a
// damage object on every window made as a child of the root, made as the window is created, so
// before it can be mapped and drawn into. Nothing can be drawn into a window that is not mapped,
// and the object watches the window itself, not the window manager's frame around it nor the
// compositor's copy on the screen: its one report (the damage became non-empty) is the program's
// first paint of its window's inside.
class FirstPaints {
public:
    FirstPaints() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_)
            throw std::runtime_error("cannot open the display $DISPLAY");
        int error = 0;
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) {
            XCloseDisplay(dpy_);
            throw std::runtime_error("the X server has no DAMAGE extension");
        }
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
        XSync(dpy_, False);
    }
    ~FirstPaints() { XCloseDisplay(dpy_); } // the damage objects go with the connection
    FirstPaints(const FirstPaints&) = delete;
    FirstPaints& operator=(const FirstPaints&) = delete;

    // Takes what the server told since; calls painted(window) at a window's first drawing.
    template <class F> void read(F&& painted) {
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(dpy_)) {
                XDamageCreate(dpy_, e.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(dpy_);
                watched_.insert(e.xcreatewindow.window);
            } else if (e.type == damageEvent_ + XDamageNotify) {
                painted(reinterpret_cast<const XDamageNotifyEvent&>(e).drawable);
            }
        }
    }

    bool watches(unsigned long window) const { return watched_.contains(window); }

private:
    ::Display* dpy_ = nullptr;
    int damageEvent_ = 0;
    QSet<unsigned long> watched_;
};

constexpr double twipsPerPixel = 15.0;

// The login panel and the class panel of the client's layout in a window of that outer size,
// and the student-number field inside the login panel, in pixels of the window's inside.
QRect inPixels(double left, double top, double width, double height) {
    return QRect(int(left / twipsPerPixel + 0.5), int(top / twipsPerPixel + 0.5), int(width / twipsPerPixel + 0.5),
                 int(height / twipsPerPixel + 0.5));
}

bool same(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a == b;
}

QImage shot(const Desktop& desktop, const QRect& area) {
    return desktop.grab().copy(area);
}

// The area once it has not changed for 300 ms.
QImage settled(const Desktop& desktop, const QRect& area) {
    QElapsedTimer t;
    t.start();
    QImage last = shot(desktop, area);
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < 300) {
        if (t.elapsed() > 20000)
            throw std::runtime_error("the screen did not settle");
        QThread::msleep(20);
        QImage now = shot(desktop, area);
        if (!same(now, last)) {
            last = now;
            still.restart();
        }
    }
    return last;
}

// Signs in and times the class panel: from the last password key until the panel area first
// shows what it then keeps showing.
void timeLogin(const Desktop& desktop, qint64 pid, const Login& login, Sample& s) {
    TopWindow main;
    const QRect screen(QPoint(0, 0), desktop.size());
    QElapsedTimer wait;
    wait.start();
    for (;;) { // the main window opens maximised: it covers the screen, its frame included
        const QList<TopWindow> windows = desktop.windowsOf(pid);
        if (!windows.isEmpty() && windows.first().outer == screen &&
            windows.first().client.height() < screen.height()) {
            main = windows.first();
            break;
        }
        if (wait.elapsed() > 20000)
            throw std::runtime_error("the main window did not open maximised");
        QThread::msleep(20);
    }
    const double W = main.outer.width() * twipsPerPixel, H = main.outer.height() * twipsPerPixel;
    const QRect field =
        inPixels((W - 5055) / 2 + 945 + 240, (H - 4575) / 2 + 1200 + 120, 2652, 408).translated(main.client.topLeft());
    const QRect classPanel =
        inPixels((W - 12660) / 2 - 1500, (H - 6570 - 300) / 2, 12660, 6570).translated(main.client.topLeft());
    settled(desktop, main.client);
    Desktop::click(field.center());
    Desktop::type(login.number);
    Desktop::type(login.password.chopped(1));
    const QImage before = settled(desktop, classPanel);
    const double cpuBefore = processorTime(pid);
    QElapsedTimer t;
    t.start();
    Desktop::type(login.password.right(1));
    QList<QPair<double, QImage>> shots;
    QElapsedTimer still;
    for (;;) {
        if (t.elapsed() > 30000)
            throw std::runtime_error("the class panel did not show");
        QImage now = shot(desktop, classPanel);
        const double at = double(t.nsecsElapsed()) / 1e6;
        if (same(now, before)) {
            QThread::usleep(500);
            continue;
        }
        if (shots.isEmpty() || !same(now, shots.last().second)) {
            shots.append({at, now});
            still.start();
        } else if (still.elapsed() >= 500) {
            break;
        }
    }
    s.loginCpuMs = processorTime(pid) - cpuBefore;
    s.loginMs = shots.last().first;
}

Sample startOnce(const Desktop& desktop, const QString& program, const QString& home,
                 const std::optional<Login>& login) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    FirstPaints paints; // before the start: it must see the program's windows made
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
    Sample s{};
    QHash<unsigned long, Moment> firstPaint;
    unsigned long window = 0;
    for (;;) {
        paints.read([&](unsigned long w) { firstPaint.insert(w, momentOf(t, p.processId())); });
        if (!window) {
            const QList<TopWindow> windows = desktop.windowsOf(p.processId());
            if (!windows.isEmpty()) {
                window = windows.first().id;
                s.mapped = momentOf(t, p.processId());
                if (!paints.watches(window))
                    throw std::runtime_error(program.toStdString() + "'s window was made before it was watched");
            }
        }
        // A paint can come in before the poll sees the mapping: it still came after it.
        if (window && firstPaint.contains(window)) {
            s.painted = firstPaint.value(window).ms < s.mapped.ms ? s.mapped : firstPaint.value(window);
            break;
        }
        if (t.elapsed() > 30000 || p.state() != QProcess::Running)
            throw std::runtime_error(program.toStdString() +
                                     (window ? " never painted its window" : " showed no window"));
        QThread::usleep(500);
    }
    if (login)
        timeLogin(desktop, p.processId(), *login, s);
    p.kill();
    p.waitForFinished(5000);
    return s;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
    if (args.size() != 3 || runs < 1) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--login NUMBER PASSWORD] CLIENT YARDSTICK BARE\n");
        return 2;
    }
    try {
        const Desktop desktop;
        QTemporaryDir home;
        constexpr int programs = 3;
        QList<Sample> samples[programs];
        for (int i = -1; i < runs; ++i) // the first run of each warms the caches and is not counted
            for (int k = 0; k < programs; ++k) {
                const QString dir = home.filePath(QString::number(k));
                QDir().mkpath(dir);
                const Sample s = startOnce(desktop, args[k], dir, k == 0 ? login : std::nullopt);
                if (i >= 0)
                    samples[k].append(s);
            }
        auto med = [&](int k, auto field) {
            QList<double> v;
            for (const Sample& s : samples[k])
                v.append(field(s));
            return median(v);
        };
        const char* names[programs] = {"client", "Chinese text window", "bare window"};
        struct Of {
            const char* name;
            Moment Sample::*moment;
        };
        // The first paint is what the student sees: the login panel shown.
        const Of moments[] = {{"first painted", &Sample::painted}, {"mapped", &Sample::mapped}};
        std::printf("medians of %d interleaved runs; wall and processor time (all threads) since the start and the "
                    "peak memory, when the first window is mapped and when its inside is first painted after it "
                    "(the login panel shown)\n",
                    runs);
        for (const Of& m : moments)
            for (int k = 0; k < programs; ++k)
                std::printf("%-20s %-14s wall %7.1f ms  processor %7.1f ms  peak memory %6.1f MiB\n", names[k], m.name,
                            med(k, [&](const Sample& s) { return (s.*m.moment).ms; }),
                            med(k, [&](const Sample& s) { return (s.*m.moment).cpuMs; }),
                            med(k, [&](const Sample& s) { return (s.*m.moment).peakMiB; }));
        std::printf("first paint after the mapping (median of the runs):");
        for (int k = 0; k < programs; ++k)
            std::printf(" %s %.1f ms%s", names[k], med(k, [](const Sample& s) { return s.painted.ms - s.mapped.ms; }),
                        k + 1 < programs ? "," : "\n");
        for (const Of& m : moments)
            for (int k = 1; k < programs; ++k) {
                auto ratio = [&](double Moment::*field) {
                    auto of = [&](const Sample& s) { return (s.*m.moment).*field; };
                    return med(0, of) / med(k, of);
                };
                std::printf("ratio client / %-20s %-14s wall %.2f  processor %.2f  peak memory %.2f\n", names[k],
                            m.name, ratio(&Moment::ms), ratio(&Moment::cpuMs), ratio(&Moment::peakMiB));
            }
        if (login)
            std::printf("client, login to the class panel shown: wall %7.1f ms  processor %7.1f ms\n",
                        med(0, [](const Sample& s) { return s.loginMs; }),
                        med(0, [](const Sample& s) { return s.loginCpuMs; }));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
