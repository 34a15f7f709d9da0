#pragma once

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <deque>
#include <optional>

// A moment of a program: wall time since a start, its processor time and its peak memory then.
struct Moment {
    double ms = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

// What the X server tells about the windows of the programs that a benchmark starts, as it
// happens: every window made as a child of the root is watched from its making (its mapping, and
// every drawing into it or its inner windows through a DAMAGE object), so neither a poll nor a
// picture of the screen stands between a program's drawing and the time the benchmark takes. The
// mouse and keyboard go through XTest on the same connection.
class XWatch {
public:
    XWatch(); // the display of $DISPLAY; throws std::runtime_error without it or its extensions
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    struct Event {
        enum Kind { Mapped, Damaged } kind = Mapped;
        unsigned long window = 0; // the watched top-level window (for Damaged: drawn into or below)
        qint64 atNs = 0;          // monotonic clock, when the benchmark read it
        QRect area;               // Damaged: the bounds of what was drawn, in the window's pixels
    };

    // The next event, waiting at most timeoutMs; none when the time ran out.
    std::optional<Event> next(int timeoutMs);

    // Starts a program as a user starts it (its own home, the display's platform) and follows it;
    // what earlier programs' windows did is dropped. Answers the monotonic time of the start.
    qint64 start(QProcess& p, const QString& program, const QStringList& args, const QString& home);

    // Follows a process from now on: while next() waits, the processor time of each of its threads
    // is read every 2 ms, so that a thread that ends keeps its count.
    void follow(qint64 pid);
    // The followed process at a moment: wall time since startNs, the processor time of all its
    // threads (read now), and its peak memory.
    Moment moment(qint64 startNs, qint64 atNs);
    double processorMs();

    // The process that says it owns the window (_NET_WM_PID), 0 when it does not say.
    qint64 pidOf(unsigned long window) const;
    // The window's inside on the screen, and with the window manager's frame.
    QRect inside(unsigned long window) const;
    QRect outer(unsigned long window) const;
    // The pixels of an area of the window (only that area travels).
    QImage pixels(unsigned long window, const QRect& area) const;

    // The student's hands, through XTest: the server has taken the input when these return.
    void click(QPoint onScreen);
    void key(QChar c); // a key of the US keyboard that types c (digits and letters)

private:
    void watch(unsigned long window);
    QList<unsigned long> cardinals(unsigned long window, const char* property, int count) const;
    struct _XDisplay* dpy_ = nullptr;
    int damageEvent_ = 0;
    QHash<unsigned long, unsigned long> damages_; // window -> its damage object
    QHash<unsigned long, bool> mapped_;
    std::deque<Event> queue_;
    qint64 followed_ = 0;
    QHash<qint64, double> threadMs_; // the last count seen of each thread of the followed process
    unsigned long parts_ = 0;        // a region that takes what a damage object collected
};

// The monotonic clock in ns, the one that the programs under test print their own moments in.
qint64 monotonicNs();

// The peak resident memory (VmHWM) of a running process so far.
double peakMiB(qint64 pid);
