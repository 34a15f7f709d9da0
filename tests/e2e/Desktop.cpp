/*
 * Talks to the X display for the end-to-end run. One Xlib connection, opened by the constructor
 * and closed by the destructor, serves the screen size, screen pictures and the search for a
 * process's windows, which reads window properties through cardinals. The input methods are static
 * and run the xdotool program instead, so they need no Desktop object. Every failure throws
 * std::runtime_error.
 */
#include "Desktop.h"

#include <QProcess>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdexcept>

namespace {

// The CARDINAL values of a window property, none when it is missing.
QList<long> cardinals(::Display* dpy, Window w, const char* name) {
    // With only_if_exists set, an atom that was never interned comes back as None, and then no
    // window can hold the property.
    const Atom atom = XInternAtom(dpy, name, True);
    QList<long> values;
    if (atom == None)
        return values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, atom, 0, 16, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
        // Xlib returns format-32 items as an array of C long, hence the long reads; any other
        // format yields no values.
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                values.append(reinterpret_cast<long*>(data)[i]);
        XFree(data);
    }
    return values;
}

void xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // Throws when xdotool cannot start, runs past 10 s, crashes or exits non-zero, quoting its
    // arguments and its error output.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("xdotool " + args.join(' ').toStdString() +
                                 " failed: " + p.readAllStandardError().toStdString());
}

// Windows come and go while they are looked at: a window gone in between is no error here.
int ignoreErrors(::Display*, XErrorEvent*) {
    return 0;
}

} // namespace

Desktop::Desktop() {
    // Set before the display opens so it covers every request; the handler is process-wide, not
    // per connection.
    XSetErrorHandler(ignoreErrors);
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("cannot open the display $DISPLAY");
}

Desktop::~Desktop() {
    if (dpy_)
        XCloseDisplay(dpy_);
}

QSize Desktop::size() const {
    return {DisplayWidth(dpy_, DefaultScreen(dpy_)), DisplayHeight(dpy_, DefaultScreen(dpy_))};
}

QImage Desktop::grab() const {
    const QSize s = size();
    XImage* x =
        XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, unsigned(s.width()), unsigned(s.height()), AllPlanes, ZPixmap);
    if (!x)
        throw std::runtime_error("cannot read the screen");
    QImage image(s, QImage::Format_RGB32);
    // The fast path needs pixels laid out as QImage::Format_RGB32 stores them: little-endian
    // 32-bit words 0x00RRGGBB.
    const bool direct = x->bits_per_pixel == 32 && x->byte_order == LSBFirst && x->red_mask == 0xFF0000 &&
                        x->green_mask == 0xFF00 && x->blue_mask == 0xFF;
    for (int y = 0; y < s.height(); ++y) {
        if (direct) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            // Rows are stepped by bytes_per_line, not width times 4, since X may pad each row.
            const auto* from = reinterpret_cast<const quint32*>(x->data + y * x->bytes_per_line);
            for (int px = 0; px < s.width(); ++px)
                line[px] = 0xFF000000u | from[px];
            continue;
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int px = 0; px < s.width(); ++px) {
            const unsigned long v = XGetPixel(x, px, y);
            // Assumes 8-bit channels at bits 16, 8 and 0 of the pixel value.
            line[px] = qRgb(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
        }
    }
    XDestroyImage(x);
    return image;
}

QList<TopWindow> Desktop::windowsOf(qint64 pid) const {
    QList<TopWindow> found;
    const Window root = DefaultRootWindow(dpy_);
    // Under a window manager a program's window sits inside the manager's frame: look two deep.
    auto visit = [&](auto&& self, Window w, int depth) -> void {
        XWindowAttributes a{};
        // An unviewable window is skipped along with all its children, and so is one already gone,
        // whose attributes call fails.
        if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable)
            return;
        const QList<long> owner = cardinals(dpy_, w, "_NET_WM_PID");
        // A matching window is taken and not searched further, so windows inside it are never
        // reported.
        if (!owner.isEmpty() && owner.first() == pid) {
            int x = 0, y = 0;
            Window child;
            XTranslateCoordinates(dpy_, w, root, 0, 0, &x, &y, &child);
            TopWindow t;
            t.id = w;
            t.client = QRect(x, y, a.width, a.height);
            const QList<long> frame = cardinals(dpy_, w, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
            // Example: client (100,50) 800x600 with extents 2,2,30,2 gives outer (98,20) 804x632.
            t.outer = frame.size() == 4
                          ? t.client.adjusted(-int(frame[0]), -int(frame[2]), int(frame[1]), int(frame[3]))
                          : t.client;
            found.append(t);
            return;
        }
        if (depth == 0)
            return;
        Window r, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy_, w, &r, &parent, &children, &n))
            return;
        for (unsigned int i = 0; i < n; ++i)
            self(self, children[i], depth - 1);
        if (children)
            XFree(children);
    };
    Window r, parent, *children = nullptr;
    unsigned int n = 0;
    // Makes the server handle every request this connection has sent before the tree is read.
    XSync(dpy_, False);
    if (XQueryTree(dpy_, root, &r, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i)
            visit(visit, children[i], 2);
        if (children)
            XFree(children);
    }
    return found;
}

void Desktop::click(QPoint at) {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    // Lets the pointer move arrive before the press.
    QThread::msleep(80);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::doubleClick(QPoint at) {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(80);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("120"), QStringLiteral("1")});
}

void Desktop::type(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), text});
}

void Desktop::key(const QString& name) {
    xdotool({QStringLiteral("key"), name});
}

void Desktop::focus(unsigned long window) {
    xdotool({QStringLiteral("windowfocus"), QString::number(window)});
}

void Desktop::unmap(unsigned long window) {
    xdotool({QStringLiteral("windowunmap"), QString::number(window)});
}
