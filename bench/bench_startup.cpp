// Start-up of the client to its login panel on the screen, and its peak memory at that moment,
// against a minimal Qt Widgets program that shows one window. Each program is started as a user
// starts it, under the X display of $DISPLAY with its window manager (scripts/bench sets one up);
// it counts as shown once its first window is mapped. The runs of the two alternate.
//   bench_startup [--runs N] CLIENT MINIMAL
#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

struct Sample {
    double ms;
    double peakMiB;
};

// The peak resident set of a process so far (VmHWM), in MiB.
double peakMemory(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the status of the process");
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(f.readAll()));
    if (!m.hasMatch())
        throw std::runtime_error("no VmHWM in the status of the process");
    return m.captured(1).toDouble() / 1024.0;
}

Sample startOnce(const Desktop& desktop, const QString& program, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
    Sample s{};
    for (;;) {
        if (!desktop.windowsOf(p.processId()).isEmpty()) {
            s.ms = double(t.nsecsElapsed()) / 1e6;
            s.peakMiB = peakMemory(p.processId());
            break;
        }
        if (t.elapsed() > 30000 || p.state() != QProcess::Running)
            throw std::runtime_error(program.toStdString() + " showed no window");
        QThread::usleep(500);
    }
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
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = args[1].toInt();
        args = args.mid(2);
    }
    if (args.size() != 2 || runs < 1) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] CLIENT MINIMAL\n");
        return 2;
    }
    try {
        const Desktop desktop;
        QTemporaryDir home;
        QList<double> ms[2], mib[2];
        for (int i = -1; i < runs; ++i) // the first run of each warms the caches and is not counted
            for (int k = 0; k < 2; ++k) {
                const QString dir = home.filePath(QString::number(k));
                QDir().mkpath(dir);
                const Sample s = startOnce(desktop, args[k], dir);
                if (i >= 0) {
                    ms[k].append(s.ms);
                    mib[k].append(s.peakMiB);
                }
            }
        const char* names[2] = {"client", "minimal Qt Widgets window"};
        for (int k = 0; k < 2; ++k)
            std::printf("%-26s start-up to the window shown %7.1f ms, peak memory %6.1f MiB (medians of %d runs)\n",
                        names[k], median(ms[k]), median(mib[k]), runs);
        std::printf("ratio client / minimal: start-up %.2f, peak memory %.2f\n", median(ms[0]) / median(ms[1]),
                    median(mib[0]) / median(mib[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
