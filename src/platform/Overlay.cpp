#include "platform/Overlay.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <xcb/xcb.h>

namespace {

// The X connection of the program, none on another platform.
xcb_connection_t* x11() {
    const auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(key.size()), key.constData()), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    if (a != XCB_ATOM_NONE)
        known.insert(key, a);
    return a;
}

void setCardinal(xcb_connection_t* c, xcb_window_t w, const char* name, uint32_t value) {
    if (const xcb_atom_t a = atom(c, name); a != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a, XCB_ATOM_CARDINAL, 32, 1, &value);
}

// The hints to the window manager and the compositor, written on the window's X window whenever it
// is shown: a new X window does not have them, and Qt writes its own window type when the window's
// flags change.
void writeHints(xcb_connection_t* c, xcb_window_t w) {
    // The type of a passive notice that lies over other windows, as an unmanaged window has it.
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t notification = atom(c, "_NET_WM_WINDOW_TYPE_NOTIFICATION");
    if (type != XCB_ATOM_NONE && notification != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, type, XCB_ATOM_ATOM, 32, 1, &notification);
    // picom (and the compositors it comes from) draw no shadow under a window whose
    // _COMPTON_SHADOW is 0.
    setCardinal(c, w, "_COMPTON_SHADOW", 0);
}

// The opacity as Qt writes it for the compositor; Qt writes it only when it changes in Qt.
void writeOpacity(xcb_connection_t* c, xcb_window_t w, qreal opacity) {
    const auto value = uint32_t(qRound64(std::clamp(opacity, 0.0, 1.0) * 0xffffffffu));
    if (value == 0xffffffffu) {
        if (const xcb_atom_t a = atom(c, "_NET_WM_WINDOW_OPACITY"); a != XCB_ATOM_NONE)
            xcb_delete_property(c, w, a);
        return;
    }
    setCardinal(c, w, "_NET_WM_WINDOW_OPACITY", value);
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool on = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return on;
}

class OverlayHints : public QObject {
public:
    explicit OverlayHints(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent after the X window is made and before it is mapped.
        if (watched == window_ && event->type() == QEvent::Show)
            if (xcb_connection_t* c = x11(); c && window_->internalWinId()) {
                writeHints(c, xcb_window_t(window_->internalWinId()));
                xcb_flush(c);
            }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void MakeOverlayWindow(QWidget* window) {
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->installEventFilter(new OverlayHints(window));
}

void MakeTransparent(QWidget* window, int alpha) {
    window->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void SetTopmost(QWidget* window, bool topmost) {
    if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == topmost)
        return;
    // A new window flag recreates the native window, which hides it: a shown window is shown again,
    // without being activated.
    const bool wasShown = window->isVisible();
    const QRect place = window->geometry();
    const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    window->setGeometry(place);
    if (wasShown)
        window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
}

void RestoreOverlay(QWidget* window) {
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    xcb_connection_t* c = x11();
    if (!c || !window->internalWinId())
        return;
    const auto w = xcb_window_t(window->internalWinId());
    // Unmapped by another program, the window is still shown as far as Qt knows.
    if (!viewable(c, w))
        xcb_map_window(c, w);
    writeOpacity(c, w, window->windowOpacity());
    writeHints(c, w);
    xcb_flush(c);
}
