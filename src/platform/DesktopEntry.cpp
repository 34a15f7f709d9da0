/*
 * Labels each X11 top-level window with the program's desktop entry name. tieWindowsToDesktopEntry
 * installs one event filter for the whole application. The filter interns the UTF8_STRING type and
 * the two property atoms once, when it is made. Each time a top-level QWindow gets its platform
 * surface, the filter writes the desktop file name into both properties and flushes the
 * connection. It never consumes an event, so each window still handles its own.
 */
#include "platform/DesktopEntry.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstring>

namespace {

// Interns name with only_if_exists set to 0, so the server creates the atom if needed. A failed
// request gives XCB_ATOM_NONE, which callers read as "skip this one".
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t a = XCB_ATOM_NONE;
    if (reply)
        a = reply->atom;
    std::free(reply);
    return a;
}

// Labels each top-level window as its platform window is made, before it is first shown.
class DesktopEntryLabels : public QObject {
public:
    DesktopEntryLabels(xcb_connection_t* connection, QObject* parent) : QObject(parent), c_(connection) {
        utf8_ = atom(c_, "UTF8_STRING");
        names_[0] = atom(c_, "_GTK_APPLICATION_ID");
        names_[1] = atom(c_, "_KDE_NET_WM_DESKTOP_FILE");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::PlatformSurface ||
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        const auto* window = qobject_cast<QWindow*>(watched);
        const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
        // Nothing is written when the name is empty or UTF8_STRING could not be interned; child
        // QWindows are passed over.
        if (!window || !window->isTopLevel() || name.isEmpty() || utf8_ == XCB_ATOM_NONE)
            return false;
        for (xcb_atom_t property : names_)
            if (property != XCB_ATOM_NONE)
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), property,
                                    utf8_, 8, static_cast<uint32_t>(name.size()), name.constData());
        // Flushes so the properties reach the server while the surface is still being set up;
        // returning false lets the event go on to the window.
        xcb_flush(c_);
        return false;
    }

private:
    xcb_connection_t* c_;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
    xcb_atom_t names_[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
};

} // namespace

void tieWindowsToDesktopEntry() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without the X11 native interface or its connection, no filter is installed.
    if (!x11 || !x11->connection())
        return;
    // The filter is parented to the application, which owns and deletes it.
    qGuiApp->installEventFilter(new DesktopEntryLabels(x11->connection(), qGuiApp));
}
