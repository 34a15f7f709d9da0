/*
 * Reports X window events for the benchmarked programs over one Xlib connection. The constructor
 * listens on the root window, so next() learns of each new top-level window and passes it to
 * watch(). watch() gives the window structure events and a damage object, and next() turns these
 * into Mapped and Damaged events stamped with the monotonic clock in queue_. start() drops queued
 * events, launches a program and follows its pid. While next() waits, processorMs() polls that
 * process's threads into threadMs_, and moment() reads those counts with peak memory.
 */
#include "XWatch.h"

#include <QDir>
#include <QFile>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdexcept>
#include <time.h>

namespace {
// A window can go at any moment while it is watched (a program ends, a window is destroyed): a
// request about a window that is gone is no fault of the benchmark.
int ignoreErrors(Display*, XErrorEvent*) {
    // Installing any handler replaces Xlib's default one, which exits; requests about vanished
    // windows then just fail quietly.
    return 0;
}
} // namespace

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // For example 2 s and 5 ns give 2000000005.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

XWatch::XWatch() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("cannot open the display $DISPLAY");
    XSetErrorHandler(ignoreErrors);
    int error = 0, fixesEvent = 0, major = 0, minor = 0;
    // fixesEvent is reused as a scratch out-parameter for the XTest query; only damageEvent_ is
    // kept, because next() dispatches only on damage events.
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error) || !XFixesQueryExtension(dpy_, &fixesEvent, &error) ||
        !XTestQueryExtension(dpy_, &fixesEvent, &error, &major, &minor)) {
        XCloseDisplay(dpy_);
        throw std::runtime_error("the X server lacks DAMAGE, XFIXES or XTEST");
    }
    // One empty region, reused by every XDamageSubtract in next().
    parts_ = XFixesCreateRegion(dpy_, nullptr, 0);
    // This yields a CreateNotify for each window made as a child of the root.
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
}

XWatch::~XWatch() {
    XCloseDisplay(dpy_); // the damage objects go with the connection
}

// From its making on: its mapping reported to it, and a damage object that reports once when
// something is drawn, until the benchmark takes what was drawn (next() does at once).
void XWatch::watch(unsigned long window) {
    // This delivers MapNotify, UnmapNotify and DestroyNotify for this window to next().
    XSelectInput(dpy_, window, StructureNotifyMask);
    // ReportNonEmpty notifies once when the damage stops being empty; next() subtracts it at once,
    // so the next drawing notifies again.
    damages_.insert(window, XDamageCreate(dpy_, window, XDamageReportNonEmpty));
    // Mapped already, before the selection took: seen now, late, rather than never.
    XWindowAttributes a{};
    if (XGetWindowAttributes(dpy_, window, &a) && a.map_state != IsUnmapped && !mapped_.value(window)) {
        mapped_.insert(window, true);
        queue_.push_back({Event::Mapped, window, monotonicNs(), {}});
    }
}

std::optional<XWatch::Event> XWatch::next(int timeoutMs) {
    // With timeoutMs 0 the deadline is now, so only already-queued or pending events come back;
    // start() drains this way.
    const qint64 until = monotonicNs() + qint64(timeoutMs) * 1000000;
    for (;;) {
        if (!queue_.empty()) {
            const Event e = queue_.front();
            queue_.pop_front();
            return e;
        }
        if (!XPending(dpy_)) {
            const qint64 left = until - monotonicNs();
            if (left <= 0)
                return std::nullopt;
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            if (followed_) {
                // While following, each wait is at most 2 ms before sampling threads: 10.5 ms left
                // gives min(11, 2) = 2, and 0.3 ms left gives 1.
                poll(&p, 1, int(std::min<qint64>(left / 1000000 + 1, 2)));
                processorMs();
            } else {
                poll(&p, 1, int(left / 1000000) + 1);
            }
            continue;
        }
        XEvent e;
        XNextEvent(dpy_, &e);
        const qint64 at = monotonicNs();
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(dpy_)) {
            watch(e.xcreatewindow.window);
        } else if (e.type == MapNotify && damages_.contains(e.xmap.window) && !mapped_.value(e.xmap.window)) {
            mapped_.insert(e.xmap.window, true);
            queue_.push_back({Event::Mapped, e.xmap.window, at, {}});
        } else if (e.type == UnmapNotify) {
            // Cleared so that a later remap reports Mapped again.
            mapped_.remove(e.xunmap.window);
        } else if (e.type == DestroyNotify) {
            damages_.remove(e.xdestroywindow.window);
            mapped_.remove(e.xdestroywindow.window);
        } else if (e.type == damageEvent_ + XDamageNotify) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            // Moving all damage into parts_ empties the damage object, which re-arms its report.
            XDamageSubtract(dpy_, d.damage, None, parts_);
            int count = 0;
            XRectangle bounds{};
            // Only the bounding box is used. For example, rectangles (0,0,10,10) and (50,50,10,10)
            // give (0,0,60,60).
            if (XRectangle* parts = XFixesFetchRegionAndBounds(dpy_, parts_, &count, &bounds))
                XFree(parts);
            queue_.push_back({Event::Damaged, d.drawable, at, QRect(bounds.x, bounds.y, bounds.width, bounds.height)});
        }
    }
}

// The property's first `count` values when it holds that many 32-bit numbers, else none.
QList<unsigned long> XWatch::cardinals(unsigned long window, const char* property, int count) const {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    QList<unsigned long> values;
    // Only a CARDINAL of format 32 holding exactly count items is accepted; Xlib hands format-32
    // data back as an array of long.
    if (XGetWindowProperty(dpy_, window, XInternAtom(dpy_, property, False), 0, count, False, XA_CARDINAL, &type,
                           &format, &n, &after, &data) == Success &&
        data && n == unsigned(count) && format == 32)
        for (int i = 0; i < count; ++i)
            values.append(reinterpret_cast<unsigned long*>(data)[i]);
    if (data)
        XFree(data);
    return values;
}

qint64 XWatch::pidOf(unsigned long window) const {
    // value(0) gives 0 when the property was missing or malformed.
    return qint64(cardinals(window, "_NET_WM_PID", 1).value(0));
}

QRect XWatch::inside(unsigned long window) const {
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = 0;
    // Translating (0,0) to the root gives the window's origin on screen.
    if (!XGetWindowAttributes(dpy_, window, &a) ||
        !XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, a.width, a.height);
}

QRect XWatch::outer(unsigned long window) const {
    QRect r = inside(window);
    const QList<unsigned long> e = cardinals(window, "_NET_FRAME_EXTENTS", 4); // left, right, top, bottom
    if (!e.isEmpty())
        r.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    return r;
}

QImage XWatch::pixels(unsigned long window, const QRect& area) const {
    XImage* x = XGetImage(dpy_, window, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()), AllPlanes,
                          ZPixmap);
    if (!x)
        return {};
    QImage image;
    // Other depths return an empty image. copy() detaches from x->data, which XDestroyImage frees.
    if (x->bits_per_pixel == 32)
        image = QImage(reinterpret_cast<const uchar*>(x->data), x->width, x->height, x->bytes_per_line,
                       QImage::Format_RGB32)
                    .copy();
    XDestroyImage(x);
    return image;
}

void XWatch::click(QPoint onScreen) {
    // Screen -1 means the pointer's current screen.
    XTestFakeMotionEvent(dpy_, -1, onScreen.x(), onScreen.y(), CurrentTime);
    XTestFakeButtonEvent(dpy_, Button1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, Button1, False, CurrentTime);
    // Returning after XSync means the server has processed the fake input.
    XSync(dpy_, False);
}

void XWatch::key(QChar c) {
    // A one-character keysym name, such as "a" for XK_a or "5" for XK_5; characters outside
    // Latin-1 become 0.
    const char name[2] = {char(c.toLatin1()), 0};
    const KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(name));
    if (!code)
        throw std::runtime_error(std::string("no key types ") + name);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XSync(dpy_, False);
}

qint64 XWatch::start(QProcess& p, const QString& program, const QStringList& args, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // Without this variable the program picks its platform itself.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    // Drops queued Mapped and Damaged events of earlier programs so that they are not read as this
    // one's.
    while (next(0)) {
    }
    const qint64 at = monotonicNs();
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
    // Following begins only after the start, so processorMs() sees the new process's threads from
    // the first sample.
    follow(p.processId());
    return at;
}

void XWatch::follow(qint64 pid) {
    followed_ = pid;
    // Cleared so that counts from a previous process's threads do not add in.
    threadMs_.clear();
    processorMs();
}

double XWatch::processorMs() {
    // The scheduler's count in ns of every thread still running, and the last one seen of those
    // that have ended.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(followed_));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            threadMs_.insert(task.toLongLong(), f.readAll().split(' ').value(0).toDouble() / 1e6);
    }
    double ms = 0;
    for (const double t : std::as_const(threadMs_))
        ms += t;
    return ms;
}

double peakMiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the program under test ended");
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    throw std::runtime_error("no VmHWM in the status of the program under test");
}

Moment XWatch::moment(qint64 startNs, qint64 atNs) {
    // Wall time is measured from startNs to atNs, but processor time and memory are read now,
    // slightly after atNs.
    return {double(atNs - startNs) / 1e6, processorMs(), peakMiB(followed_)};
}
