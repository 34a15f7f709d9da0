// The three looks by school code, the background painted at the window's size, and the pictures
// and colours that the picture buttons show while the mouse button is down and after.
#include "MainWindowFixture.h"
#include "WindowSize.h"

#include "mainwindow/frmMain.h"
#include "mainwindow/frmTemp.h"
#include "platform/Forms.h"
#include "platform/Pictures.h"

#include <QMouseEvent>
#include <QtTest>

namespace {
// The school builds of these tests make no desktop shortcut: the flag says it was made.
class NoShortcut {
public:
    // Installs an in-memory settings store whose shortcut flag is already "1", so a main window
    // loaded while this object lives treats the desktop shortcut as made. The TempHome member is
    // built before this body runs and destroyed only after the destructor's body.
    NoShortcut() {
        auto store = std::make_shared<MemorySettings>();
        store->values.insert(QStringLiteral("vorlix/frmmain/shortcut"), QStringLiteral("1"));
        SettingsStore::install(store);
    }
    // Removes the store before home_ goes, so no later test inherits the in-memory flag.
    ~NoShortcut() { SettingsStore::install(nullptr); }

private:
    TempHome home_;
};

// Turns a compiled picture into a QImage for pixel comparison; an unknown name stops the whole run
// through qFatal rather than letting a null image compare equal to another null one.
QImage artwork(const QString& name) {
    const QPixmap p = compiledPicture(name);
    if (p.isNull())
        qFatal("no picture %s", qPrintable(name));
    return p.toImage();
}

// Reads the picture of either picture-bearing control type, trying Image first, then PictureBox;
// any other widget ends the run, so a wrong control name in the data fails loudly.
QImage pictureOf(const QWidget* w) {
    if (auto* image = qobject_cast<const Image*>(w))
        return image->Picture().toImage();
    if (auto* box = qobject_cast<const PictureBox*>(w))
        return box->Picture().toImage();
    qFatal("%s shows no picture", qPrintable(w->objectName()));
}

// How far apart two pictures look, both brought down to a small common size.
double distance(const QImage& a, const QImage& b) {
    // 48 by 27 keeps the comparison cheap; QImage::scaled ignores the aspect ratio by default, so
    // pictures of different sizes still line up pixel for pixel.
    const QSize small(48, 27);
    // Both images are brought to one format so that pixelColor reads the channels the same way
    // whatever each picture was decoded as.
    const QImage x = a.scaled(small).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(small).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < small.height(); ++j)
        for (int i = 0; i < small.width(); ++i) {
            const QColor p = x.pixelColor(i, j), q = y.pixelColor(i, j);
            // Each pixel adds 0 to 765, the sum of the absolute red, green and blue differences.
            sum += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue());
        }
    // Mean over the 1296 pixels: identical pictures give 0, all black against all white gives 765.
    return sum / (small.width() * small.height());
}

// The background among the three that the window's picture is.
QString backgroundShown(const frmMain* w) {
    QString best;
    // Starts above the largest possible distance of 765, so the first candidate is always taken.
    double nearest = 1e9;
    for (const char* name : {"PicCommon", "PicL358", "PicL374"}) {
        const double d = distance(w->Picture().toImage(), artwork(QString::fromLatin1(name)));
        // Strict less-than: on a tie the earlier name wins, so PicCommon is preferred over the two
        // school backgrounds.
        if (d < nearest) {
            nearest = d;
            best = QString::fromLatin1(name);
        }
    }
    return best;
}

// Press events report the left button as held; a release reports no buttons held, as after a real
// release. sendEvent delivers the event at once, before the next check.
void send(QWidget* w, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

// The look a school code gives the main window: the pictures by name, and the option buttons' colour.
// Unnamed fields: the look every other school shares.
struct LookCase {
    QString code{};
    QString background = QStringLiteral("PicCommon");
    // An empty name means the panel shows no picture and fills its own background.
    QString panel = QStringLiteral("PicBoxCommon"); // empty: no picture, the panel's own colour
    QString loginBox = QStringLiteral("imgLoginBoxCommon");
    QString vlcButton = QStringLiteral("imgVLCG");
    QString rowButton = QStringLiteral("imgGoUp");
    QString header = QStringLiteral("imgGoBig");
    // Compared with the Window role of the option buttons' palette.
    QColor optionBack = QColor(0xF9, 0xF3, 0xEE);
};
// Needed so LookCase can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(LookCase)

class TestSkins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { catchProgramEnd(); }

    void lookBySchoolCode_data() {
        QTest::addColumn<LookCase>("c");
        QTest::newRow("L358") << LookCase{.code = "L358",
                                          .background = "PicL358",
                                          .panel = "",
                                          .loginBox = "imgLoginBoxWhite",
                                          .vlcButton = "imgVLCW",
                                          .rowButton = "imgGoUp_L358",
                                          .header = "imgBigL358",
                                          .optionBack = QColor(Qt::white)};
        // L374 keeps the common row button and header, unlike L358.
        QTest::newRow("L374") << LookCase{.code = "L374",
                                          .background = "PicL374",
                                          .panel = "",
                                          .loginBox = "imgLoginBoxWhite",
                                          .vlcButton = "imgVLCW",
                                          .optionBack = QColor(Qt::white)};
        QTest::newRow("L392") << LookCase{.code = "L392"};
        // The code is matched with its case, so the lower-case l358 takes the common look.
        QTest::newRow("l358 in lower case") << LookCase{.code = "l358"};
    }
    void lookBySchoolCode() {
        QFETCH(LookCase, c);
        // Must outlive the fixture's load, which reads the shortcut flag.
        NoShortcut noShortcut;
        MainWindowFixture f(c.code);
        // 20700 by 11295 is the design size in twips; the backgroundFollowsTheSize data gives the
        // 1380 by 706 pixels it yields.
        resizeOuter(f.window(), 20700, 11295);

        QCOMPARE(backgroundShown(f.window()), c.background);
        for (const PictureBox* box : {f->picLogin, f->picClass, f->picDisk}) {
            // Without a panel picture the box must fill its background, or the window's background
            // would show through.
            if (c.panel.isEmpty()) // the panel's own colour shows, not the background behind it
                QVERIFY2(box->Picture().isNull() && box->autoFillBackground(), qPrintable(box->objectName()));
            else
                QCOMPARE(pictureOf(box), artwork(c.panel));
        }
        // Both login fields take the same login-box picture.
        QCOMPARE(pictureOf(f->picLoginSN), artwork(c.loginBox));
        QCOMPARE(pictureOf(f->PicLoginPass), artwork(c.loginBox));
        QCOMPARE(pictureOf(f->imgDiskVLC), artwork(c.vlcButton));
        for (const Image* row : f->lblGoSee)
            QCOMPARE(pictureOf(row), artwork(c.rowButton));
        QCOMPARE(pictureOf(f->imgGoBig), artwork(c.header));
        // Both option buttons fill their background with the look's colour.
        for (const OptionButton* option : {f->optWMP, f->optVLC}) {
            QVERIFY(option->autoFillBackground());
            QCOMPARE(option->palette().color(QPalette::Window), c.optionBack);
        }
    }

    // The start decodes the pictures of its own look only: the picture store knows every name but
    // decodes a picture when it is first asked for, once; a pressed picture waits for a press.
    void startDecodesItsOwnLook_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("decoded");
        QTest::addColumn<QStringList>("notDecoded");
        // The pressed pictures, and the pictures of panels that the login panel hides.
        const QStringList pressed = {QStringLiteral("imgClearDown"),    QStringLiteral("imgLogoutDown"),
                                     QStringLiteral("imgPreviousDown"), QStringLiteral("imgWeekNote"),
                                     QStringLiteral("imgPointDown"),    QStringLiteral("imgDisk"),
                                     QStringLiteral("imgShowOK"),       QStringLiteral("picWeekNoteClose")};
        // Common look: only the common pictures are decoded at the start; every school-specific
        // and pressed picture must still be undecoded.
        QTest::newRow("L392") << "L392" << QStringList{"PicCommon", "PicBoxCommon", "imgLoginBoxCommon"}
                              << QStringList{"PicL358",      "PicL374",        "imgLoginBoxWhite",
                                             "imgGoUp_L358", "imgGoDown_L358", "imgBigL358"} +
                                     pressed;
        QTest::newRow("L358") << "L358" << QStringList{"PicL358", "imgLoginBoxWhite", "imgGoUp_L358"}
                              << QStringList{"PicCommon", "PicL374", "PicBoxCommon", "imgLoginBoxCommon"} + pressed;
        QTest::newRow("L374") << "L374" << QStringList{"PicL374", "imgLoginBoxWhite"}
                              << QStringList{"PicCommon", "PicL358", "PicBoxCommon", "imgLoginBoxCommon",
                                             "imgGoUp_L358"} +
                                     pressed;
    }
    void startDecodesItsOwnLook() {
        QFETCH(QString, code);
        QFETCH(QStringList, decoded);
        QFETCH(QStringList, notDecoded);
        // Cleared before the window is made, so the list afterwards holds only what this start
        // decoded.
        forgetDecodedPictures();
        NoShortcut noShortcut;
        MainWindowFixture f(code);
        const QStringList now = decodedPictures();
        for (const QString& name : decoded)
            QVERIFY2(now.contains(name), qPrintable(name + QStringLiteral(" was not decoded")));
        for (const QString& name : notDecoded)
            QVERIFY2(!now.contains(name), qPrintable(name + QStringLiteral(" was decoded at the start")));

        // The first name that was not decoded at the start, for example PicL358 for L392, is
        // decoded by this first request.
        const QPixmap first = Forms::find<frmTemp>()->Picture(notDecoded.first());
        QVERIFY(!first.isNull());
        QVERIFY(decodedPictures().contains(notDecoded.first()));
        // A second request returns the same pixmap, shown by an equal cacheKey, so the picture is
        // decoded once and kept.
        QCOMPARE(Forms::find<frmTemp>()->Picture(notDecoded.first()).cacheKey(), first.cacheKey());
    }

    // The background is painted again at each size; a height below 700 twips leaves it as it was.
    void backgroundFollowsTheSize_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("pixels");
        // At 15 twips per pixel, 20700 twips gives a width of 1380 and 12000 gives 800.
        QTest::newRow("design size") << 20700.0 << 11295.0 << QSize(1380, 706);
        QTest::newRow("smaller") << 12000.0 << 9000.0 << QSize(800, 553);
        // A height of exactly 700 twips still repaints, to a canvas 0 pixels high, so the window's
        // picture becomes null.
        QTest::newRow("700 high") << 12000.0 << 700.0 << QSize(800, 0);
        // Below 700 twips nothing is repainted: the canvas keeps the 1380 by 706 of the
        // design-size resize that the test always makes first.
        QTest::newRow("lower than 700") << 12000.0 << 690.0 << QSize(1380, 706);
    }
    void backgroundFollowsTheSize() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSize, pixels);
        MainWindowFixture f;
        // Sizing to the design size first gives every row a known previous picture to keep or
        // replace.
        resizeOuter(f.window(), 20700, 11295);
        resizeOuter(f.window(), width, height);
        QCOMPARE(Forms::find<frmTemp>()->Picture2->size(), pixels);
        // The window's picture is null exactly when the expected canvas is empty, as in the 800 by
        // 0 row.
        QCOMPARE(f->Picture().isNull(), pixels.isEmpty());
        if (!pixels.isEmpty()) {
            QCOMPARE(f->Picture().size(), pixels);
            QCOMPARE(backgroundShown(f.window()), QStringLiteral("PicCommon"));
            // The painted picture covers at least the full window width.
            QVERIFY(f->Picture().width() >= f->width());
        }
    }

    // What a control shows while the mouse button is down on it, and after its release (outside
    // the control, so that no click follows).
    void pressAndRelease_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pressed"); // the control the mouse is pressed on
        QTest::addColumn<QString>("changes"); // the control whose look changes
        QTest::addColumn<QVariant>("down");   // a picture's name, or a colour of the palette role below
        QTest::addColumn<QVariant>("up");
        QTest::addColumn<int>("role");
        auto row = [](const char* tag, const char* code, const char* pressed, const char* changes, QVariant down,
                      QVariant up, int role = QPalette::Window) {
            QTest::newRow(tag) << QString::fromLatin1(code) << QString::fromLatin1(pressed)
                               << QString::fromLatin1(changes) << down << up << role;
        };
        const QVariant pointDown = QStringLiteral("imgPointDown"), pointUp = QStringLiteral("imgPointUp");
        row("clear", "L392", "cmdClear", "cmdClear", QStringLiteral("imgClearDown"), QStringLiteral("imgClearUp"));
        row("logout", "L392", "lblLogOut", "lblLogOut", QStringLiteral("imgLogoutDown"), QStringLiteral("imgLogoutUp"));
        row("back", "L392", "lblPrevious", "lblPrevious", QStringLiteral("imgPreviousDown"),
            QStringLiteral("imgPreviousUp"));
        row("week row", "L392", "lblGoSee(2)", "lblGoSee(2)", QStringLiteral("imgGoDown"), QStringLiteral("imgGoUp"));
        row("week row of L374", "L374", "lblGoSee(4)", "lblGoSee(4)", QStringLiteral("imgGoDown"),
            QStringLiteral("imgGoUp"));
        row("week row of L358", "L358", "lblGoSee(0)", "lblGoSee(0)", QStringLiteral("imgGoDown_L358"),
            QStringLiteral("imgGoUp_L358"));
        row("points OK", "L392", "picPointOK", "picPointOK", pointDown, pointUp);
        // Pressing a caption changes the picture button it labels, not the caption itself.
        row("points OK caption", "L392", "lblPointOK", "picPointOK", pointDown, pointUp);
        row("class notice OK", "L392", "picClassInformOK", "picClassInformOK", pointDown, pointUp);
        row("class notice OK caption", "L392", "lblClassInformOK", "picClassInformOK", pointDown, pointUp);
        row("device OK", "L392", "picDeviceErrorOK", "picDeviceErrorOK", pointDown, pointUp);
        row("device OK caption", "L392", "lblDeviceErrorOK", "picDeviceErrorOK", pointDown, pointUp);
        row("player error OK", "L392", "picDiskErrorOK", "picDiskErrorOK", pointDown, pointUp);
        row("player error OK caption", "L392", "lblDiskErrorOK", "picDiskErrorOK", pointDown, pointUp);
        row("VLC set-up OK", "L392", "picDiskVLCSetupOK", "picDiskVLCSetupOK", pointDown, pointUp);
        // Here down equals up: a press on this caption leaves the button's picture as it was.
        row("VLC set-up OK caption", "L392", "lblDiskVLCSetupOK", "picDiskVLCSetupOK", pointUp, pointUp);
        const QColor white(Qt::white), grey(0xF0, 0xF0, 0xF0);
        row("points cancel", "L392", "picPointCancel", "picPointCancel", white, grey);
        row("points cancel caption", "L392", "lblPointCancel", "picPointCancel", white, grey);
        // The part caption changes its text colour, so this row checks WindowText, red while down
        // and black after.
        row("part caption", "L392", "lblDisk(3)", "lblDisk(3)", QColor(Qt::red), QColor(Qt::black),
            QPalette::WindowText);
        row("VLC set-up cancel", "L392", "picDiskVLCSetupCancel", "picDiskVLCSetupCancel", QColor(Qt::white),
            QColor(0xF0, 0xF0, 0xF0));
        // Down and up are the same grey, so a press on this caption shows no change.
        row("VLC set-up cancel caption", "L392", "lblDiskVLCSetupCancel", "picDiskVLCSetupCancel",
            QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0));
    }
    void pressAndRelease() {
        QFETCH(QString, code);
        QFETCH(QString, pressed);
        QFETCH(QString, changes);
        QFETCH(QVariant, down);
        QFETCH(QVariant, up);
        QFETCH(int, role);
        NoShortcut noShortcut;
        MainWindowFixture f(code);
        // Controls are found by object name, including indexed names such as lblGoSee(2).
        QWidget* target = f->findChild<QWidget*>(pressed);
        QWidget* changing = f->findChild<QWidget*>(changes);
        QVERIFY(target && changing);
        // A colour is compared in the given palette role; a picture name is compared with the
        // picture the control shows.
        auto look = [&](const QVariant& expected) {
            if (expected.typeId() == QMetaType::QColor) {
                QCOMPARE(changing->palette().color(QPalette::ColorRole(role)), expected.value<QColor>());
                return;
            }
            const QString name = expected.toString();
            const QImage shown = pictureOf(changing);
            // Names starting with imgPoint are hidden controls of the window, so their pictures
            // are read from those controls rather than from the compiled artwork.
            if (name.startsWith(QLatin1String("imgPoint"))) // the window's own hidden pictures
                QCOMPARE(shown, pictureOf(f->findChild<QWidget*>(name)));
            else
                QCOMPARE(shown, artwork(name));
        };
        // Checked before any press so that a control already showing the down look does not pass.
        look(up); // the normal look at the start

        // Pressed at the centre, so the press lands on the control itself.
        send(target, QEvent::MouseButtonPress, QPointF(target->width() / 2.0, target->height() / 2.0));
        look(down);
        // Released outside the control at (-5, -5), so the control sees the release but no click
        // follows.
        send(target, QEvent::MouseButtonRelease, QPointF(-5, -5));
        look(up);
    }
};

// QTEST_MAIN makes a full application because these tests build and show widgets.
QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
