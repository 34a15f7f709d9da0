#include "Roads.h"

#include <QElapsedTimer>
#include <QThread>
#include <optional>

namespace {

// Where the main window's layout puts its panels for the window's outer size W x H, in twips from
// the window's inner top left corner; the controls keep their places inside their panels.
struct Layout {
    double W, H;
    explicit Layout(const Session& s) : W(s.W()), H(s.H()) {}

    QRectF picLogin() const { return {(W - 5055) / 2, (H - 4575) / 2, 5055, 4575}; }
    QRectF picDeviceError() const { return {(W - 6135) / 2, (H - 4575) / 2, 6135, 4575}; }
    QRectF picClass() const { return {(W - 12660) / 2 - 1500, (H - 6570 - 300) / 2, 12660, 6570}; }
    QRectF picDisk() const { return {(W - 9135) / 2, picClass().top(), 9135, 6255}; }
    double sideAnchor() const { return W - 3765 + 600; } // the hidden home button's left edge
    QRectF lblLogOut() const { return {sideAnchor() + 350, 0.62 * H, 3765, 1380}; }
    QRectF lblPrevious() const { return {sideAnchor() + 500, 0.74 * H, 3975, 1755}; }

    // Login panel.
    QRectF txtSN() const { return in(picLogin(), 945 + 240, 1200 + 120, 2652, 408); }
    QRectF picDeviceErrorOK() const { return in(picDeviceError(), 2040, 3600, 2055, 540); }
    // Class panel.
    QRectF cmbClass() const { return in(picClass(), 2880, 240, 6975, 525); }
    QRectF weekRows() const { return in(picClass(), 0, 1700, 12660, 3750); }
    QRectF cmdPrevious() const { return in(picClass(), 480, 5520, 2325, 855); }
    QRectF cmdNext() const { return in(picClass(), 3120, 5520, 2325, 855); }
    QRectF lblWeekNote0() const { return in(picClass(), 8800, 1860, 500, 300); } // sized to its text
    QRectF lblGoSee0() const { return in(picClass(), 10320, 1860, 1620, 390); }
    QRectF picWeekNoteClose() const { return in(picClass(), 120 + 12040, 960 + 80, 420, 465); }
    QRectF picPoint() const { return in(picClass(), (12660 - 8895) / 2, (6570 - 4095) / 2, 8895, 4095); }
    QRectF picPointOK() const { return in(picPoint(), 1800, 1620, 2055, 540); }
    // Parts panel.
    QRectF imgDisk(int i) const { return in(picDisk(), 360, 2400 + 720 * i, 1965, 615); }
    QRectF playerChoice() const { return in(picDisk(), 5880, 4080, 3000, 900); }
    QRectF lblWMP() const { return in(picDisk(), 6240, 4080, 1200, 300); } // sized to its text

    static QRectF in(const QRectF& panel, double left, double top, double width, double height) {
        return {panel.left() + left, panel.top() + top, width, height};
    }
};

void click(const Session& s, const QRectF& twips) {
    Desktop::click(s.area(twips).center());
}

const Student wang{QStringLiteral("100001"), QStringLiteral("1234")};
const Student chen{QStringLiteral("100002"), QStringLiteral("5678")}; // one point in the first class
const Student lin{QStringLiteral("100003"), QStringLiteral("2468")};

// The first class of 100001: 國二數學 週三班, group G11, with 3 points; its second week costs a point.
const QString math = QStringLiteral("M201"), mathGroup = QStringLiteral("G11");
const QString english = QStringLiteral("E201"), englishGroup = QStringLiteral("G12");
const QString week = QStringLiteral("2"), weekStatus = QStringLiteral("2");

// Types the student's number and password into the login panel, as a student does.
void typeLogin(const Session& s, const Student& who) {
    click(s, Layout(s).txtSN());
    Desktop::type(who.number);
    Desktop::type(who.password);
}

QList<Expected> signIn(const Pages& p, const Student& s) {
    return {p.stuLogin(s), p.checkMac(s), p.classList1(s), p.classPoint(s, math), p.classList2(s, mathGroup, math)};
}

QList<Expected> watch(const Pages& p, const Student& who = wang) {
    return {p.classList2(who, mathGroup, math), p.classPoint(who, math), p.movieList(who, week, math), p.keepSession(),
            p.checkPoint(who, week, math)};
}

QList<Expected> confirm(const Pages& p, const Student& who = wang) {
    return {p.saveLogin(who, week, math, weekStatus), p.mediaSaveLogin(who, week, math, weekStatus),
            p.classPoint(who, math)};
}

QList<Expected> part(const Pages& p, const QString& movie, const Student& who = wang) {
    return {p.classList2(who, mathGroup, math), p.movieUrl(who, movie)};
}

// The student's windows over the main one.
struct Overlays {
    std::optional<TopWindow> player, watermark, time;
};

// The watermark stands centred on the player window.
bool watermarkCentred(const Overlays& o) {
    return o.player && o.watermark && (o.watermark->outer.center() - o.player->outer.center()).manhattanLength() <= 3;
}

Overlays overlays(const Session& s) {
    Overlays o;
    const QRect screen = s.mainWindow().outer;
    for (const TopWindow& w : s.otherWindows()) {
        if (w.outer == screen)
            o.player = w;
        else if (std::abs(w.client.height() - 855 / 15) <= 1)
            o.watermark = w;
        else if (std::abs(w.client.width() - 4260 / 15) <= 1 && std::abs(w.client.height() - 645 / 15) <= 1)
            o.time = w;
    }
    return o;
}

// A part plays: its window covers the screen, the watermark stands centred on it, the time window
// (VLC only) at the top edge left of the close button, the media host serves the part's video and
// the picture moves.
void checkPlaying(Session& s, const QString& movie, bool withTime) {
    Overlays o;
    s.waitFor(QStringLiteral("the player window, its watermark") +
                  (withTime ? QStringLiteral(" and its time window") : QString()),
              20000, [&] {
                  o = overlays(s);
                  return o.player && o.watermark && (o.time.has_value() || !withTime);
              });
    s.waitFor(QStringLiteral("the watermark centred on the player"), 10000,
              [&] { return watermarkCentred(o = overlays(s)); });
    if (!withTime && o.time)
        throw Failure("a time window stands over the Media Player");
    if (withTime) {
        // Left = player width - its own width - the close button's width - 180 twips, at the top.
        const QRect t = o.time->outer;
        const int left = o.player->outer.width() - (4260 + 520 + 180) / 15;
        if (std::abs(t.left() - left) > 2 || t.top() != 0)
            throw Failure("the time window stands at " + std::to_string(t.left()) + "," + std::to_string(t.top()) +
                          ", expected " + std::to_string(left) + ",0");
    }
    s.waitFor(QStringLiteral("the player to fetch /media/") + movie, 20000, [&] {
        for (const Request& r : s.videosOfStep())
            if (r.path == QLatin1String("/media/") + movie)
                return true;
        return false;
    });
    const QRect c = o.player->client;
    const QRect video(c.center() - QPoint(300, 200), QSize(600, 300));
    QImage before = s.shot(video);
    s.waitFor(QStringLiteral("the video to move"), 20000, [&] {
        QThread::msleep(400);
        return !similar(s.shot(video), before, 2000);
    });
}

void closePlayer(Session& s) {
    const Overlays o = overlays(s);
    if (!o.player)
        throw Failure("no player window is open");
    // The close button: top 0, 520 x 490 twips, its right edge 200 twips inside the window's.
    const QRect c = o.player->client;
    Desktop::click(c.topLeft() + QPoint(c.width() - (200 + 260) / 15, 245 / 15));
}

void checkPlayerClosed(Session& s) {
    s.waitFor(QStringLiteral("the player window and its overlays to close"), 10000, [&] {
        const Overlays o = overlays(s);
        return !o.player && !o.watermark && !o.time;
    });
}

// The class combo is a drop-down list: open it and step through it with the arrow keys.
void chooseClass(Session& s, const QString& arrow) {
    const Layout l(s);
    click(s, l.cmbClass());
    s.waitFor(QStringLiteral("the class list to drop down"), 5000, [&] { return !s.otherWindows().isEmpty(); });
    Desktop::key(arrow);
    Desktop::key(QStringLiteral("Return"));
}

void closeTheProgram(Session& s) {
    s.step(
        QStringLiteral("close the program"), [&] { Desktop::key(QStringLiteral("alt+F4")); }, {},
        [&] { s.waitForExit(15000); });
}

// Steps that show a change in one area of the main window: the area as it was before the action,
// and a wait for it to change (and settle) after it.
struct Before {
    Session& s;
    QRect area;
    QImage image;
    void take(const QRectF& twips) {
        area = s.area(twips);
        image = s.shot(area);
    }
    QImage changed(const QString& what, int pixels = 150) { return s.waitChanged(area, image, what, pixels); }
};

// The watch button of the first row pressed: the points prompt shows.
void pressWatch(Session& s, const Pages& p, Before& before, const QString& time = {}, const Student& who = wang) {
    s.step(
        QStringLiteral("press the watch button of the first row") + time,
        [&] {
            before.take(Layout(s).picPoint());
            click(s, Layout(s).lblGoSee0());
        },
        watch(p, who), [&] { before.changed(QStringLiteral("the points prompt")); });
}

// The points prompt confirmed: the parts panel shows.
void confirmPoints(Session& s, const Pages& p, Before& before, const QString& time = {}, const Student& who = wang) {
    s.step(
        QStringLiteral("confirm the points prompt") + time,
        [&] {
            before.take(Layout(s).picDisk());
            click(s, Layout(s).picPointOK());
        },
        confirm(p, who), [&] { before.changed(QStringLiteral("the parts panel")); });
}

// The program closed with a lesson's logout pending: it sends it to the school's server.
void closeAfterALesson(Session& s, const Pages& p, const Student& who = wang) {
    s.step(
        QStringLiteral("close the program"), [&] { Desktop::key(QStringLiteral("alt+F4")); },
        {p.saveLogout(who, week, math, weekStatus)}, [&] { s.waitForExit(15000); });
}

// The whole road of a lesson, from the login to the logout.
void lessonRoad(Session& s, const Pages& p) {
    Before before{s, {}, {}};
    QImage loginPanel, page1;
    auto rows = [&] { return s.area(Layout(s).weekRows()); };

    s.step(
        QStringLiteral("start"), [&] { s.start(); }, {}, [&] { loginPanel = s.settled(s.area(Layout(s).picLogin())); });

    s.step(
        QStringLiteral("type the student number and the password"),
        [&] {
            before.take(Layout(s).weekRows());
            click(s, Layout(s).txtSN());
            Desktop::type(wang.number);
            Desktop::type(wang.password);
        },
        signIn(p, wang), [&] { page1 = before.changed(QStringLiteral("the class panel")); });

    s.step(
        QStringLiteral("choose the second class"), [&] { chooseClass(s, QStringLiteral("Down")); },
        {p.classPoint(wang, english), p.classList2(wang, englishGroup, english)},
        [&] { s.waitChanged(rows(), page1, QStringLiteral("the weeks of the second class")); });

    s.step(
        QStringLiteral("choose the first class again"), [&] { chooseClass(s, QStringLiteral("Up")); },
        {p.classPoint(wang, math), p.classList2(wang, mathGroup, math)},
        [&] { s.waitSame(rows(), page1, QStringLiteral("the first page of the first class")); });

    s.step(
        QStringLiteral("page to the second page"), [&] { click(s, Layout(s).cmdNext()); }, {},
        [&] { s.waitChanged(rows(), page1, QStringLiteral("the second page")); });

    s.step(
        QStringLiteral("page back to the first page"), [&] { click(s, Layout(s).cmdPrevious()); }, {},
        [&] { s.waitSame(rows(), page1, QStringLiteral("the first page")); });

    s.step(
        QStringLiteral("open the notes of the first row"), [&] { click(s, Layout(s).lblWeekNote0()); },
        {p.weekNote(math, week)}, [&] { s.waitChanged(rows(), page1, QStringLiteral("the week notes")); });

    s.step(
        QStringLiteral("close the notes"), [&] { click(s, Layout(s).picWeekNoteClose()); }, {},
        [&] { s.waitSame(rows(), page1, QStringLiteral("the weeks again")); });

    auto watchAndConfirm = [&](const QString& time) {
        pressWatch(s, p, before, time);
        confirmPoints(s, p, before, time);
    };
    watchAndConfirm(QString());

    s.step(
        QStringLiteral("choose part 1 with VLC"), [&] { click(s, Layout(s).imgDisk(0)); },
        part(p, QStringLiteral("20201.mp4")), [&] { checkPlaying(s, QStringLiteral("20201.mp4"), true); });

    s.step(
        QStringLiteral("close the VLC player"), [&] { closePlayer(s); }, {}, [&] { checkPlayerClosed(s); });

    s.step(
        QStringLiteral("go back to the classes"),
        [&] {
            before.take(Layout(s).weekRows());
            click(s, Layout(s).lblPrevious());
        },
        {p.saveLogout(wang, week, math, weekStatus), p.mediaLogoutCopy()},
        [&] { s.waitSame(rows(), page1, QStringLiteral("the first page of the weeks")); });

    watchAndConfirm(QStringLiteral(" again"));

    s.step(
        QStringLiteral("choose the Media Player"),
        [&] {
            before.take(Layout(s).playerChoice());
            click(s, Layout(s).lblWMP());
        },
        {}, [&] { before.changed(QStringLiteral("the Media Player chosen"), 10); });

    s.step(
        QStringLiteral("choose part 2 with the Media Player"), [&] { click(s, Layout(s).imgDisk(1)); },
        part(p, QStringLiteral("20202.mp4")), [&] { checkPlaying(s, QStringLiteral("20202.mp4"), false); });

    s.step(
        QStringLiteral("close the Media Player"), [&] { closePlayer(s); }, {}, [&] { checkPlayerClosed(s); });

    s.step(
        QStringLiteral("log out"),
        [&] {
            click(s, Layout(s).lblLogOut());
            s.waitFor(QStringLiteral("the question whether to log out"), 10000,
                      [&] { return !s.otherWindows().isEmpty(); });
            Desktop::key(QStringLiteral("Return"));
        },
        {p.saveLogout(wang, week, math, weekStatus)},
        [&] { s.waitSame(s.area(Layout(s).picLogin()), loginPanel, QStringLiteral("the empty login panel")); });

    closeTheProgram(s);
}

// A student whose two devices are registered already signs in on this computer, a third one.
void thirdDeviceRoad(Session& s, const Pages& p) {
    const QRgb grey = qRgb(0xD0, 0xD0, 0xD0); // the two-device panel's background
    // A point of the panel where no line of text or button lies.
    auto panelCorner = [&] { return s.area(Layout::in(Layout(s).picDeviceError(), 150, 150, 15, 15)); };
    auto isGrey = [&] { return s.shot(panelCorner()).pixel(0, 0) == grey; };

    s.step(QStringLiteral("start"), [&] { s.start(); }, {});
    s.step(
        QStringLiteral("sign in on a third device"),
        [&] {
            click(s, Layout(s).txtSN());
            Desktop::type(lin.number);
            Desktop::type(lin.password);
        },
        {p.stuLogin(lin), p.checkMac(lin)}, [&] { s.waitFor(QStringLiteral("the two-device panel"), 10000, isGrey); });
    s.step(
        QStringLiteral("close the two-device panel"), [&] { click(s, Layout(s).picDeviceErrorOK()); }, {},
        [&] { s.waitFor(QStringLiteral("the two-device panel to close"), 10000, [&] { return !isGrey(); }); });
    closeTheProgram(s);
}

// Three wrong passwords in a row lock the login for ten seconds; then the right one signs in.
void lockOutRoad(Session& s, const Pages& p) {
    const Student wrong{wang.number, QStringLiteral("0000")};
    QImage loginPanel;
    s.step(
        QStringLiteral("start"), [&] { s.start(); }, {}, [&] { loginPanel = s.settled(s.area(Layout(s).picLogin())); });

    auto typeWrong = [&] {
        click(s, Layout(s).txtSN());
        Desktop::type(wrong.number);
        Desktop::type(wrong.password);
    };
    // After the error picture the fields are emptied and the login panel is as it was at the start.
    auto fieldsEmptied = [&] {
        s.waitSame(s.area(Layout(s).picLogin()), loginPanel, QStringLiteral("the login panel with empty fields"));
    };
    s.step(QStringLiteral("a wrong password"), typeWrong, {p.stuLogin(wrong)}, fieldsEmptied);
    s.step(QStringLiteral("a second wrong password"), typeWrong, {p.stuLogin(wrong)}, fieldsEmptied);

    // The lock-out window: 5670 x 600 twips inside, centred on the screen.
    auto lockOut = [&]() -> std::optional<TopWindow> {
        for (const TopWindow& w : s.otherWindows())
            if (std::abs(w.client.width() - 5670 / 15) <= 1 && std::abs(w.client.height() - 600 / 15) <= 1)
                return w;
        return std::nullopt;
    };
    QElapsedTimer shown;
    s.step(QStringLiteral("a third wrong password"), typeWrong, {p.stuLogin(wrong)}, [&] {
        std::optional<TopWindow> w;
        s.waitFor(QStringLiteral("the lock-out window"), 10000, [&] { return (w = lockOut()).has_value(); });
        shown.start();
        const QPoint centre = QRect(QPoint(0, 0), s.mainWindow().outer.size()).center();
        if ((w->outer.center() - centre).manhattanLength() > 3)
            throw Failure("the lock-out window is not centred on the screen");
    });
    s.step(
        QStringLiteral("wait out the lock-out"), [] {}, {},
        [&] {
            s.waitFor(QStringLiteral("the lock-out window to close"), 20000, [&] { return !lockOut(); });
            const qint64 ms = shown.elapsed();
            if (ms < 8500 || ms > 12500)
                throw Failure("the lock-out window closed after " + std::to_string(ms) + " ms, not about 10 s");
        });
    s.step(
        QStringLiteral("sign in with the right password"), [&] { typeLogin(s, wang); }, signIn(p, wang));
    closeTheProgram(s);
}

// The main window closed while the error picture of a wrong password shows: the program ends at
// once, and well. The client reads nothing from its command line, Qt's own options included: with
// them it still opens on this screen.
void closedWhileWaitingRoad(Session& s, const Pages& p) {
    const Student wrong{wang.number, QStringLiteral("0000")};
    s.step(QStringLiteral("start with Qt's options on the command line"),
           [&] {
               s.start({QStringLiteral("-platform"), QStringLiteral("offscreen")});
           },
           {});
    // Beside the fields, where the error picture covers the words 學號 and 密碼.
    auto besideFields = [&] { return s.area(Layout::in(Layout(s).picLogin(), 60, 1400, 840, 1200)); };
    QImage words;
    s.step(
        QStringLiteral("a wrong password, and the window closed during the error picture"),
        [&] {
            words = s.settled(besideFields());
            typeLogin(s, wrong);
            s.waitFor(QStringLiteral("the error picture"), 10000,
                      [&] { return !similar(s.shot(besideFields()), words, 20); });
            Desktop::key(QStringLiteral("alt+F4"));
        },
        {p.stuLogin(wrong)}, [&] { s.waitForExit(15000); });
}

// 確定收看 double-clicked: the records go once and the parts panel opens; the second press, on the
// part button that the panel shows under the pointer, starts nothing.
void doubleClickRoad(Session& s, const Pages& p) {
    Before before{s, {}, {}};
    s.step(QStringLiteral("start"), [&] { s.start(); }, {});
    s.step(
        QStringLiteral("sign in"), [&] { typeLogin(s, wang); }, signIn(p, wang));
    pressWatch(s, p, before);
    s.step(
        QStringLiteral("double-click 確定收看 where part 2's button comes"),
        [&] {
            before.take(Layout(s).picDisk());
            const QRectF ok = Layout(s).picPointOK();
            const QRectF part2 = Layout(s).imgDisk(1);
            if (!ok.intersects(part2))
                throw Failure("part 2's button does not lie under 確定收看");
            Desktop::doubleClick(s.area(ok.intersected(part2)).center());
        },
        confirm(p),
        [&] {
            before.changed(QStringLiteral("the parts panel"));
            QThread::msleep(2000);
            if (overlays(s).player)
                throw Failure("a player window opened");
        });
    closeAfterALesson(s, p);
}

// While a part plays, 100002 tries to take the watermark off the video with the desktop's own
// means: Alt+F4 with the focus put on it, and unmapping it from another program. Within a tick of
// the player window's timer it is back over the video, centred on it.
void watermarkRoad(Session& s, const Pages& p) {
    Before before{s, {}, {}};
    s.step(QStringLiteral("start"), [&] { s.start(); }, {});
    s.step(
        QStringLiteral("sign in"), [&] { typeLogin(s, chen); }, signIn(p, chen));
    pressWatch(s, p, before, {}, chen);
    confirmPoints(s, p, before, {}, chen);
    s.step(
        QStringLiteral("choose part 1 with VLC"), [&] { click(s, Layout(s).imgDisk(0)); },
        part(p, QStringLiteral("20201.mp4"), chen), [&] { checkPlaying(s, QStringLiteral("20201.mp4"), true); });

    auto watermark = [&] {
        const Overlays o = overlays(s);
        if (!o.player || !o.watermark)
            throw Failure("no watermark over the player");
        return o.watermark->id;
    };
    // A tick comes every 3 s; the step's own settling time comes first.
    auto backWithinATick = [&](const QString& after) {
        s.waitFor(QStringLiteral("the watermark centred over the video again after ") + after, 4000,
                  [&] { return watermarkCentred(overlays(s)); });
    };
    s.step(
        QStringLiteral("Alt+F4 on the watermark"),
        [&] {
            Desktop::focus(watermark());
            QThread::msleep(300);
            Desktop::key(QStringLiteral("alt+F4"));
        },
        {}, [&] { backWithinATick(QStringLiteral("Alt+F4")); });
    s.step(
        QStringLiteral("unmap the watermark"), [&] { Desktop::unmap(watermark()); }, {},
        [&] { backWithinATick(QStringLiteral("its unmapping")); });

    s.step(
        QStringLiteral("close the VLC player"), [&] { closePlayer(s); }, {}, [&] { checkPlayerClosed(s); });
    closeAfterALesson(s, p, chen);
}

const QList<Road> all{
    {QStringLiteral("lesson"), lessonRoad},
    {QStringLiteral("third-device"), thirdDeviceRoad},
    {QStringLiteral("lock-out"), lockOutRoad},
    {QStringLiteral("closed-while-waiting"), closedWhileWaitingRoad},
    {QStringLiteral("double-click"), doubleClickRoad},
    {QStringLiteral("watermark"), watermarkRoad},
};

} // namespace

const QList<Road>& roads() {
    return all;
}
