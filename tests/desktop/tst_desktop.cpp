// The overlay windows on a real X screen under a window manager and a compositor with shadows
// (on-desktop.sh sets them up): what the student's own desktop and session can do to the watermark
// while a part plays, and how the compositor draws both overlays.
#include "FakePlayers.h"
#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/Forms.h"
#include "platform/PlayerComponents.h"
#include "platform/VlcPluginControl.h"
#include "playback/frmTime.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWater.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* x11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name) {
    auto* r = xcb_intern_atom_reply(x11(), xcb_intern_atom(x11(), 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The 32-bit values of a window property; none when it is missing.
QList<quint32> xProperty(xcb_window_t w, const char* name) {
    QList<quint32> values;
    auto* r = xcb_get_property_reply(x11(), xcb_get_property(x11(), 0, w, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                     nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            values.append(v[i]);
    }
    free(r);
    return values;
}

struct XState {
    bool viewable = false;
    bool overrideRedirect = false;
    QRect place;
};

XState stateOf(xcb_window_t w) {
    XState s;
    if (auto* a = xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), w), nullptr)) {
        s.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        s.overrideRedirect = a->override_redirect;
        free(a);
    }
    auto* g = xcb_get_geometry_reply(x11(), xcb_get_geometry(x11(), w), nullptr);
    if (g) {
        auto* root =
            xcb_translate_coordinates_reply(x11(), xcb_translate_coordinates(x11(), w, g->root, 0, 0), nullptr);
        s.place = QRect(root ? root->dst_x : g->x, root ? root->dst_y : g->y, g->width, g->height);
        free(root);
        free(g);
    }
    return s;
}

// The children of the root window, lowest first, and the one of them that holds a window.
QList<xcb_window_t> rootChildren(xcb_window_t* root = nullptr) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x11())).data;
    if (root)
        *root = screen->root;
    QList<xcb_window_t> list;
    if (auto* r = xcb_query_tree_reply(x11(), xcb_query_tree(x11(), screen->root), nullptr)) {
        const xcb_window_t* c = xcb_query_tree_children(r);
        for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
            list.append(c[i]);
        free(r);
    }
    return list;
}

xcb_window_t topLevelOf(xcb_window_t w) {
    xcb_window_t root = 0;
    const QList<xcb_window_t> top = rootChildren(&root);
    while (!top.contains(w)) {
        auto* r = xcb_query_tree_reply(x11(), xcb_query_tree(x11(), w), nullptr);
        if (!r)
            return 0;
        w = r->parent;
        free(r);
        if (w == root || w == 0)
            return 0;
    }
    return w;
}

xcb_window_t focus() {
    auto* r = xcb_get_input_focus_reply(x11(), xcb_get_input_focus(x11()), nullptr);
    const xcb_window_t w = r ? r->focus : 0;
    free(r);
    return w;
}

void run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    QVERIFY2(p.waitForFinished(10000) && p.exitCode() == 0,
             qPrintable(program + ' ' + args.join(' ') + ": " + p.readAllStandardError()));
}

void xdotool(const QStringList& args) {
    run(QStringLiteral("xdotool"), args);
}

QString id(WId w) {
    return QString::number(w);
}

// Lets the X server, the window manager and the program settle.
void settle(int ms = 600) {
    QTest::qWait(ms);
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PlaybackScene> scene_;
    frmVLCPlayer* player_ = nullptr;

    frmWater* water() const { return Forms::find<frmWater>(); }
    xcb_window_t waterId() const { return xcb_window_t(water()->winId()); }

    // The watermark on the video: shown, as wide as its text and 855 twips high, at its opacity,
    // centred on the player window and above it.
    void checkOverTheVideo() {
        QVERIFY(water());
        const XState s = stateOf(waterId());
        QVERIFY(s.viewable);
        QCOMPARE(s.place.size(), QSize(Twips::toPixels(water()->Label1->Width()), Twips::toPixels(855)));
        const QPoint centre = stateOf(xcb_window_t(player_->winId())).place.center();
        QVERIFY2((s.place.center() - centre).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2 not at %3,%4")
                                                                                    .arg(s.place.center().x())
                                                                                    .arg(s.place.center().y())
                                                                                    .arg(centre.x())
                                                                                    .arg(centre.y())));
        QCOMPARE(xProperty(waterId(), "_NET_WM_WINDOW_OPACITY"),
                 QList<quint32>{quint32(qRound64(15 / 255.0 * 0xffffffffu))});
        const QList<xcb_window_t> stack = rootChildren();
        QVERIFY(stack.indexOf(topLevelOf(waterId())) > stack.indexOf(topLevelOf(xcb_window_t(player_->winId()))));
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X screen");
        setUpPlaybackTests();
    }

    void init() {
        scene_.reset(); // a failed start leaves its scene behind
        scene_ = std::make_unique<PlaybackScene>();
        scene_->main->lblmovie->setCaption(QStringLiteral("http://127.0.0.1:9/1.mp4"));
        QVERIFY(scene_->main->PlayWithVlc());
        player_ = Forms::find<frmVLCPlayer>();
        QVERIFY(player_);
        player_->Timer1->setEnabled(false); // the test ticks itself
        player_->activateWindow();
        QTRY_VERIFY(QGuiApplication::focusWindow() == player_->windowHandle());
        // Centred on the player window as soon as it has its size, before any tick.
        settle();
        checkOverTheVideo();
    }

    void cleanup() { scene_.reset(); }

    // Both overlays are the window manager's to leave alone, of the type of a passive notice, and
    // ask the compositor for no shadow.
    void overlaysAreLeftAloneByTheWindowManager() {
        for (QWidget* w : std::initializer_list<QWidget*>{water(), Forms::find<frmTime>()}) {
            QVERIFY(w && w->isVisible());
            const auto x = xcb_window_t(w->winId());
            QVERIFY(stateOf(x).overrideRedirect);
            QVERIFY(rootChildren().contains(x)); // no frame of the window manager around it
            QCOMPARE(xProperty(x, "_NET_WM_WINDOW_TYPE").value(0), atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"));
            QCOMPARE(xProperty(x, "_COMPTON_SHADOW"), QList<quint32>{0});
        }
    }

    // Under a compositor that draws shadows, neither overlay casts one on a white picture below it,
    // both stay above it, and the watermark lets the picture through.
    void noShadowAndTheWatermarkTranslucent() {
        QWidget picture;
        picture.setWindowFlags(Qt::FramelessWindowHint);
        picture.setAutoFillBackground(true);
        picture.setPalette(QPalette(Qt::white));
        picture.setGeometry(QGuiApplication::primaryScreen()->geometry());
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        emit player_->Timer1->Tick();
        settle(1500);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect watermark = stateOf(waterId()).place;
        const QRect time = stateOf(xcb_window_t(Forms::find<frmTime>()->winId())).place;
        for (const QRect& overlay : {watermark, time}) {
            const QRect around = overlay.adjusted(-30, -30, 30, 30).intersected(screen.rect());
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x) {
                    if (watermark.contains(x, y) || time.contains(x, y))
                        continue;
                    const QColor c = screen.pixelColor(x, y);
                    QVERIFY2(c.red() >= 254 && c.green() >= 254 && c.blue() >= 254,
                             qPrintable(QStringLiteral("%1 at %2,%3 beside the overlay at %4,%5")
                                            .arg(c.name())
                                            .arg(x)
                                            .arg(y)
                                            .arg(overlay.x())
                                            .arg(overlay.y())));
                }
        }
        // Its dark green background at alpha 15 of 255 over white, not the opaque green.
        const QColor inside = screen.pixelColor(watermark.bottomRight() - QPoint(2, 2));
        QVERIFY2(inside.red() > 220 && inside.red() < 250 && inside.green() > inside.red(), qPrintable(inside.name()));
        // The time window's white at alpha 50 over white stays white; it is drawn above the picture.
        const QList<xcb_window_t> stack = rootChildren();
        QVERIFY(stack.indexOf(xcb_window_t(Forms::find<frmTime>()->winId())) >
                stack.indexOf(topLevelOf(xcb_window_t(picture.winId()))));
        QVERIFY(stack.indexOf(waterId()) > stack.indexOf(topLevelOf(xcb_window_t(picture.winId()))));
    }

    // A click on the watermark leaves the focus where it was, so that no key reaches it.
    void aClickGivesItNoFocus() {
        const xcb_window_t before = focus();
        const QPoint c = stateOf(waterId()).place.center();
        xdotool({QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
        settle();
        QCOMPARE(focus(), before);
        QVERIFY(stateOf(waterId()).viewable);
    }

    // Before its first picture the real VLC control is black all over: the X server fills its
    // windows, and nothing of the desktop beneath shows through.
    void theVideoIsBlackBeforeItsFirstPicture() {
        PlayerComponents::install(nullptr); // the real control; the next scene brings the fakes back
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        // Clear of the watermark in the middle of the screen and of the time window at the top right.
        window.setGeometry(20, 60, 400, 240);
        VlcPluginControl* video = PlayerComponents::createVlcPlugin(&window);
        video->setGeometry(window.rect());
        window.show();
        window.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        QCOMPARE(shown.size(), window.size());
        for (int y = 0; y < shown.height(); y += 7)
            for (int x = 0; x < shown.width(); x += 7) {
                const QColor c = shown.pixelColor(x, y);
                QVERIFY2(std::max({c.red(), c.green(), c.blue()}) < 16,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
            }
    }

    // The VLC window with the real control: Qt paints nothing of the window itself, not at its
    // first showing nor when the window manager gives it its size; the X server fills what the
    // video and the top row leave free with the window's colour, beneath the video and the buttons.
    void theVlcWindowsBackgroundIsTheServers() {
        player_->Unload();
        PlayerComponents::install(nullptr); // the real control; the next scene brings the fakes back
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        auto* window = new frmVLCPlayer();
        window->installEventFilter(&counter);
        window->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        settle();
        QCOMPARE(counter.paints, 0);

        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        QCOMPARE(shown.size(), window->size());
        const QColor background = window->palette().color(QPalette::Window);
        const QRect video(window->VLC1->mapTo(window, QPoint(0, 0)), window->VLC1->size());
        QVERIFY(video.width() < shown.width() && video.height() < shown.height());
        struct Spot {
            const char* what;
            QPoint at;
            bool isBackground;
        };
        const QRect button(window->cmdSpeedUp->mapTo(window, QPoint(0, 0)), window->cmdSpeedUp->size());
        for (const Spot& s :
             {Spot{"right of the video", {(video.right() + shown.width()) / 2, video.center().y()}, true},
              Spot{"below the video", {video.center().x(), (video.bottom() + shown.height()) / 2}, true},
              Spot{"the video", video.center(), false}}) {
            const QColor c = shown.pixelColor(s.at);
            QVERIFY2(
                (c.rgb() == background.rgb()) == s.isBackground,
                qPrintable(QStringLiteral("%1 at %2,%3 (%4)").arg(c.name()).arg(s.at.x()).arg(s.at.y()).arg(s.what)));
        }
        const QColor middle = shown.pixelColor(video.center());
        QVERIFY(std::max({middle.red(), middle.green(), middle.blue()}) < 16);
        // The button over the video is drawn, not covered: its face is not the video's black all over.
        int drawn = 0;
        for (int x = button.left(); x <= button.right(); ++x)
            drawn += shown.pixelColor(x, button.center().y()).lightness() > 64;
        QVERIFY2(drawn > button.width() / 2, qPrintable(QString::number(drawn)));
        window->Unload();
    }

    // Each way of the desktop and of other programs of the session to take the watermark off the
    // video; the next tick of the player window's timer puts it back.
    void theNextTickTakesBackWhatTheDesktopDid_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Alt+F4 with the focus on it") << "alt+F4";
        QTest::newRow("Alt and the right button dragged") << "alt-right-drag";
        QTest::newRow("unmapped") << "unmap";
        QTest::newRow("minimised") << "minimise";
        QTest::newRow("resized to 1 x 1") << "1x1";
        QTest::newRow("opacity 0") << "opacity";
        QTest::newRow("moved off the video") << "move";
    }
    void theNextTickTakesBackWhatTheDesktopDid() {
        QFETCH(QString, how);
        const QString w = id(water()->winId());
        const QRect place = stateOf(waterId()).place;
        if (how == QLatin1String("alt+F4")) {
            xdotool({QStringLiteral("windowfocus"), w});
            settle(300);
            xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        } else if (how == QLatin1String("alt-right-drag")) {
            const QPoint from = place.bottomRight() - QPoint(3, 3);
            const QPoint to = place.topLeft() + QPoint(5, 7);
            const QPoint half = (from + to) / 2;
            auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
            const QStringList wait{QStringLiteral("sleep"), QStringLiteral("0.2")};
            xdotool(QStringList{QStringLiteral("mousemove")} + at(from) +
                    QStringList{QStringLiteral("keydown"), QStringLiteral("alt")} + wait +
                    QStringList{QStringLiteral("mousedown"), QStringLiteral("3")} + wait +
                    QStringList{QStringLiteral("mousemove")} + at(half) + wait +
                    QStringList{QStringLiteral("mousemove")} + at(to) + wait +
                    QStringList{QStringLiteral("mouseup"), QStringLiteral("3"), QStringLiteral("keyup"),
                                QStringLiteral("alt")});
        } else if (how == QLatin1String("unmap")) {
            xdotool({QStringLiteral("windowunmap"), w});
        } else if (how == QLatin1String("minimise")) {
            xdotool({QStringLiteral("windowminimize"), w});
        } else if (how == QLatin1String("1x1")) {
            xdotool({QStringLiteral("windowsize"), w, QStringLiteral("1"), QStringLiteral("1")});
        } else if (how == QLatin1String("opacity")) {
            run(QStringLiteral("xprop"),
                {QStringLiteral("-id"), w, QStringLiteral("-f"), QStringLiteral("_NET_WM_WINDOW_OPACITY"),
                 QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_WINDOW_OPACITY"),
                 QStringLiteral("0")});
        } else if (how == QLatin1String("move")) {
            xdotool({QStringLiteral("windowmove"), w, QStringLiteral("0"), QStringLiteral("0")});
        }
        settle();
        emit player_->Timer1->Tick();
        settle();
        checkOverTheVideo();
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
