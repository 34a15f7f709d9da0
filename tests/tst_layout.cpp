// The window layout: every placement at the window's design size, narrow and tiny windows, a
// second run at the same size, and the watermark window that a resize loads again.
#include "MainWindowFixture.h"
#include "WindowSize.h"

#include "mainwindow/frmMain.h"
#include "mainwindow/frmTemp.h"
#include "platform/Forms.h"
#include "playback/frmWater.h"

#include <QResizeEvent>
#include <QScreen>
#include <QtTest>

namespace {
// The window's design size: outer width and height in twips.
constexpr double kW = 20700;
constexpr double kH = 11295;

ControlProps* control(frmMain* w, const QString& name) {
    auto* c = dynamic_cast<ControlProps*>(w->findChild<QWidget*>(name));
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

struct Place {
    double left, top, width, height;
};

Place placeOf(const ControlProps* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

// Every control of the window (and the watermark window) with its place.
QMap<QString, QList<double>> snapshot(frmMain* w) {
    QMap<QString, QList<double>> places;
    for (QWidget* child : w->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<ControlProps*>(child); c && !child->objectName().isEmpty())
            places.insert(child->objectName(), {c->Left(), c->Top(), c->Width(), c->Height()});
    if (frmWater* water = Forms::find<frmWater>())
        places.insert(QStringLiteral("frmWater"), {water->Left(), water->Top()});
    return places;
}
} // namespace

// A window narrower than the design, and where its controls come to be, in twips.
struct NarrowCase {
    double width = 0;
    double statusTextWidth = 0; // picStatus1
    double versionLeft = 0;     // Picture2
    double classLeft = 0;
    double partsLeft = 0;
    double loginLeft = 0;
    double backLeft = 0; // lblPrevious
};
Q_DECLARE_METATYPE(NarrowCase)

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { catchProgramEnd(); }

    void opensMaximisedWithASizableBorder() {
        MainWindowFixture f;
        QVERIFY(f->windowState() & Qt::WindowMaximized);
        QVERIFY(!(f->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(f->minimumSize() != f->maximumSize());
    }

    // Restored, the window has its design size, centred on the screen.
    void restoresToTheDesignSizeCentred() {
        MainWindowFixture f;
        f->showNormal();
        QCoreApplication::processEvents();
        QVERIFY(!f->isMaximized());
        QCOMPARE(f->LayoutWidth(), kW);
        QCOMPARE(f->LayoutHeight(), kH);
        const QPoint screenCentre = f->screen()->availableGeometry().center();
        QVERIFY(qAbs(f->LayoutLeft() + kW / 2 - Twips::fromPixels(screenCentre.x())) <= 120);
        QVERIFY(qAbs(f->LayoutTop() + kH / 2 - Twips::fromPixels(screenCentre.y())) <= 120);
    }

    // Whatever the size, the status bar ends at the bottom of the client area and spans it, and
    // the background with the status bar covers the rest.
    void statusBarEndsAtTheClientAreasBottom_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("maximised") << 0.0 << 0.0;
        QTest::newRow("design size") << kW << kH;
        QTest::newRow("smaller") << 12000.0 << 9000.0;
    }
    void statusBarEndsAtTheClientAreasBottom() {
        QFETCH(double, width);
        QFETCH(double, height);
        MainWindowFixture f;
        if (width > 0)
            resizeOuter(f.window(), width, height);
        QCOMPARE(f->isMaximized(), width == 0);
        QCOMPARE(f->picStatus->Top() + f->picStatus->Height(), f->ScaleHeight());
        QCOMPARE(f->picStatus->geometry().bottom(), f->height() - 1);
        QVERIFY(f->picStatus->width() >= f->width());
        QVERIFY(f->Picture().width() >= f->width());
        QVERIFY(f->Picture().height() >= f->picStatus->y());
    }

    // The columns say which of Left, Top, Width and Height the layout writes; those are spoilt
    // before the run, so each must come from the layout. The others keep their design values.
    void designSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        auto row = [](const char* name, const char* writes, double l, double t, double w, double h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(writes) << l << t << w << h;
        };
        // The status bar's bottom edge 600 twips above the window's; the version box at its right end.
        row("picStatus", "TW", 0, kH - 990, kW, 390);
        row("Picture2", "L", kW - 1575, 0, 1575, 375);
        row("picStatus1", "W", 0, 0, kW - 1575, 375);
        // The side buttons hang over the right edge at fixed fractions of the height.
        row("lblMain", "LT", kW - 3165, 0.5 * kH, 3765, 1395);
        row("lblLogOut", "LT", kW - 2815, 0.62 * kH, 3765, 1380);
        row("lblPrevious", "LT", kW - 2665, 0.74 * kH, 3975, 1755);
        row("picLogin", "LT", 7822.5, 3360, 5055, 4575);
        row("picDeviceError", "LT", 7282.5, 3360, 6135, 4575);
        row("picClass", "LT", 2520, 2212.5, 12660, 6570);
        row("picPoint", "LT", 1882.5, 1237.5, 8895, 4095);
        row("picClassInform", "LT", 3262.5, 1897.5, 6135, 2775);
        row("picLoading", "LT", 3622.5, 2737.5, 5415, 1095);
        row("picWeekNote", "LTWH", 120, 960, 12660, 4770);
        row("imgWeekNote", "WH", 0, 0, 12660, 4770);
        row("picWeekNoteClose", "L", 12040, 80, 420, 465);
        row("txtWeekNote", "WH", 600, 360, 11295, 4145);
        row("picDisk", "LT", 5782.5, 2212.5, 9135, 6255);
        row("picDiskDownload", "LT", 1620, 1440, 5895, 3375);
        row("picDiskVLCSetup", "LT", 1620, 1860, 5895, 2535);
        // The player error panel keeps its design place, reaching past the parts panel's left edge.
        row("picDiskError", "", -960, 1080, 6735, 3975);
    }
    void designSize() {
        QFETCH(QString, name);
        QFETCH(QString, writes);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        MainWindowFixture f;
        resizeOuter(f.window(), 9000, 6000);
        ControlProps* c = control(f.window(), name);
        const Place before = placeOf(c);
        c->Move(writes.contains(QLatin1Char('L')) ? 7 : before.left, writes.contains(QLatin1Char('T')) ? 7 : before.top,
                writes.contains(QLatin1Char('W')) ? 15 : before.width,
                writes.contains(QLatin1Char('H')) ? 15 : before.height);

        resizeOuter(f.window(), kW, kH);
        QCOMPARE(f->LayoutWidth(), kW);
        QCOMPARE(f->LayoutHeight(), kH);
        QCOMPARE(c->Left(), left);
        QCOMPARE(c->Top(), top);
        QCOMPARE(c->Width(), width);
        QCOMPARE(c->Height(), height);
    }

    // Below 15660 twips the class panel reaches past the left edge; below the version box's width
    // the status-text box refuses its negative width and keeps the old one, and the rest still runs.
    void narrowWindows_data() {
        QTest::addColumn<NarrowCase>("c");
        QTest::newRow("9000") << NarrowCase{.width = 9000.0,
                                            .statusTextWidth = 7425.0,
                                            .versionLeft = 7425.0,
                                            .classLeft = -3330.0,
                                            .partsLeft = -67.5,
                                            .loginLeft = 1972.5,
                                            .backLeft = 6335.0};
        QTest::newRow("1500") << NarrowCase{.width = 1500.0,
                                            .statusTextWidth = kW - 1575,
                                            .versionLeft = -75.0,
                                            .classLeft = -7080.0,
                                            .partsLeft = -3817.5,
                                            .loginLeft = -1777.5,
                                            .backLeft = -1165.0};
    }
    void narrowWindows() {
        QFETCH(NarrowCase, c);
        MainWindowFixture f;
        resizeOuter(f.window(), kW, kH);
        resizeOuter(f.window(), c.width, 6000);
        QCOMPARE(f->LayoutWidth(), c.width);
        QCOMPARE(f->picStatus->Width(), c.width);
        QCOMPARE(f->picStatus1->Width(), c.statusTextWidth);
        QCOMPARE(f->Picture2->Left(), c.versionLeft);
        QCOMPARE(f->picClass->Left(), c.classLeft);
        QCOMPARE(f->picDisk->Left(), c.partsLeft);
        QCOMPARE(f->picLogin->Left(), c.loginLeft);
        QCOMPARE(f->lblPrevious->Left(), c.backLeft);
        // The steps after the refused one ran.
        QCOMPARE(f->picDisk->Top(), (6000 - 6570 - 300) / 2.0);
        QCOMPARE(f->picDiskVLCSetup->Top(), 1860.0);
    }

    // A height below 700 twips, as a minimised window reports: the layout runs at that size, the
    // canvas refuses its negative height and keeps the background; restoring puts all back.
    void minimisedAndRestored() {
        MainWindowFixture f;
        resizeOuter(f.window(), kW, kH);
        const QMap<QString, QList<double>> design = snapshot(f.window());
        const double left = f->LayoutLeft();
        const QImage background = f->Picture().toImage();
        const PictureBox* canvas = Forms::find<frmTemp>()->Picture2;
        QCOMPARE(canvas->Width(), kW);
        QCOMPARE(canvas->Height(), kH - 700);

        resizeOuter(f.window(), 2400, 660);
        QCOMPARE(f->picStatus->Top(), 660 - 990.0);
        QCOMPARE(f->picClass->Top(), (660 - 6570 - 300) / 2.0);
        QCOMPARE(f->picDisk->Top(), f->picClass->Top());
        QCOMPARE(canvas->Width(), kW);
        QCOMPARE(canvas->Height(), kH - 700);
        QCOMPARE(f->Picture().toImage(), background);

        f->showMinimized();
        QCoreApplication::processEvents();
        resizeOuter(f.window(), kW, kH);
        // The headless platform puts a restored window a few pixels from where it was, and the
        // watermark window follows the window's place; everything else is as it was.
        QMap<QString, QList<double>> restored = snapshot(f.window());
        QVERIFY(qAbs(restored.take(QStringLiteral("frmWater")).value(0) -
                     design.value(QStringLiteral("frmWater")).value(0) - (f->LayoutLeft() - left)) < 1);
        QMap<QString, QList<double>> designInside = design;
        designInside.remove(QStringLiteral("frmWater"));
        QCOMPARE(restored, designInside);
        QCOMPARE(f->Picture().toImage(), background);
    }

    void secondRunChangesNothing() {
        MainWindowFixture f;
        resizeOuter(f.window(), kW, kH);
        const QMap<QString, QList<double>> first = snapshot(f.window());
        const QImage background = f->Picture().toImage();
        const qint64 painted = f->Picture().cacheKey();

        QResizeEvent again(f->size(), f->size());
        QCoreApplication::sendEvent(f.window(), &again);
        QVERIFY(f->Picture().cacheKey() != painted); // it ran: the background was painted again
        QCOMPARE(f->Picture().toImage(), background);
        QCOMPARE(snapshot(f.window()), first);
    }

    // Centred on the main window's outer rectangle as the layout counts it, in screen twips, at its width of the
    // moment; after an unload a resize loads it again, hidden, with its load steps run.
    void watermarkWindow() {
        MainWindowFixture f;
        resizeOuter(f.window(), kW, kH);
        f->move(30, 45);
        QCoreApplication::processEvents();
        Forms::unload<frmWater>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Forms::find<frmWater>());

        resizeOuter(f.window(), 18000, 9000);
        frmWater* water = Forms::find<frmWater>();
        QVERIFY(water);
        QVERIFY(!water->isVisible());
        QCOMPARE(water->Label1->Caption(), QStringLiteral(","));
        const double centreX = f->LayoutLeft() + f->LayoutWidth() / 2;
        const double centreY = f->LayoutTop() + f->LayoutHeight() / 2;
        QVERIFY(qAbs(water->Left() + water->Width() / 2 - centreX) <= 15);
        QVERIFY(qAbs(water->Top() + water->Height() / 2 - centreY) <= 15);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
