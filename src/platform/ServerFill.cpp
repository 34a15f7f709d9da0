/*
 * Makes widgets whose pixels the X server fills with one colour. fillWithOneColour sets the
 * palette and, under xcb, turns the widget into a native on-screen window that Qt does not paint.
 * fillOnTheServer, called from the widget's event(), sets that window's background pixel each time
 * a new native window appears. ServerFilledWindow ties both together and gives Qt no paint engine.
 */
#include "platform/ServerFill.h"

#include <QEvent>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {
// The pixel of a colour in the screen's own visual, the one Qt gives its opaque windows; black
// where that visual has no colour masks (not TrueColor).
uint32_t pixelOf(xcb_connection_t* c, const QColor& colour) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            const xcb_visualtype_t* t = v.data;
            if (t->visual_id != screen->root_visual)
                continue;
            if (t->_class != XCB_VISUAL_CLASS_TRUE_COLOR && t->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)
                return screen->black_pixel;
            // Each component scaled to the width of its mask and shifted into it.
            const auto part = [](uint32_t mask, int value) -> uint32_t {
                // The guard is needed because __builtin_ctz of zero is undefined.
                if (!mask)
                    return 0;
                // For example, a red mask of 0xF800 gives shift 11 and max 31, so red 255 becomes
                // 31 << 11.
                const int shift = __builtin_ctz(mask);
                const uint32_t max = mask >> shift;
                return (uint32_t(value) * max / 255u) << shift;
            };
            return part(t->red_mask, colour.red()) | part(t->green_mask, colour.green()) |
                   part(t->blue_mask, colour.blue());
        }
    // No visual of the screen matched the root visual: black.
    return screen->black_pixel;
}
} // namespace

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void fillWithOneColour(QWidget* w, const QColor& colour) {
    w->setPalette(QPalette(colour));
    if (!onX11()) {
        w->setAutoFillBackground(true);
        return;
    }
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_NativeWindow);
    w->setAttribute(Qt::WA_PaintOnScreen);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
}

void fillOnTheServer(QWidget* w, const QEvent* event, const QColor& colour) {
    // Only a fresh native id needs the colour; a widget without WA_PaintOnScreen is painted by Qt.
    if (event->type() != QEvent::WinIdChange || !w->testAttribute(Qt::WA_PaintOnScreen) || !w->internalWinId())
        return;
    const auto* app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = app ? app->connection() : nullptr;
    if (!c)
        return;
    const uint32_t pixel = pixelOf(c, colour);
    xcb_change_window_attributes(c, xcb_window_t(w->internalWinId()), XCB_CW_BACK_PIXEL, &pixel);
    // Zero width and height clear the whole window, so the server repaints it in the new
    // background; the flush sends both requests now.
    xcb_clear_area(c, 0, xcb_window_t(w->internalWinId()), 0, 0, 0, 0);
    xcb_flush(c);
}

ServerFilledWindow::ServerFilledWindow(QWidget* parent, const QColor& colour) : QWidget(parent), colour_(colour) {
    fillWithOneColour(this, colour);
}

QPaintEngine* ServerFilledWindow::paintEngine() const {
    // A null engine keeps Qt from painting, so the server's fill shows.
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

bool ServerFilledWindow::event(QEvent* event) {
    fillOnTheServer(this, event, colour_);
    return QWidget::event(event);
}
