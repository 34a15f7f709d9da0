// The watermark window, the time window's translucency and the lock-out window.
#include "TestSupport.h"

#include "mainwindow/frmErrTooMany.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "playback/frmTime.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>
#include <QtTest>

using namespace Module1;

class TestOverlays : public QObject {
    Q_OBJECT

private:
    // Holds OS as it was at start. qgetenv gives a null array for an unset variable, and cleanup
    // uses that to tell unset apart from set-but-empty.
    QByteArray os_;

private slots:
    void initTestCase() {
        buildSettings() = defaultBuildSettings();
        // An empty handler, so that unloading every form in cleanup runs no last-form action.
        Forms::setOnLastUnloaded({});
        os_ = qgetenv("OS");
    }

    void cleanup() {
        // Iterates a copy, so the loop does not depend on Forms::loaded() staying unchanged while
        // forms unload.
        for (Form* f : QList<Form*>(Forms::loaded()))
            f->Unload();
        // Runs the pending deferred deletions now. The next test's Forms::use then builds a new
        // form instead of meeting a dying one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudentNo.clear();
        StudentName.clear();
        if (os_.isNull())
            qunsetenv("OS");
        else
            qputenv("OS", os_);
    }

    void watermarkLoadsHiddenAndTopmost() {
        auto* w = Forms::use<frmWater>();
        QCOMPARE(w->Label1->Caption(), QStringLiteral(","));
        QVERIFY(!w->isVisible());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        // Masking keeps the window type alone, so the compare is exact: a tool window and nothing
        // else.
        QCOMPARE(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no taskbar button
        // Open to the mouse: clicks on it do not fall through to the video.
        QVERIFY(!(w->windowFlags() & Qt::WindowTransparentForInput));
        QVERIFY(!w->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(w->Height(), 855.0);
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Unload();
        // Unloading drops the stay-on-top flag as well as hiding the window.
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!w->isVisible());
    }

    void watermarkTextAndWidth_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("before any login") << ""
                                          << "";
        QTest::newRow("no name") << "123456"
                                 << "";
        QTest::newRow("number and name") << "123456"
                                         << "王小明";
        QTest::newRow("long name") << "1234567"
                                   << "歐陽司馬上官諸葛";
    }
    void watermarkTextAndWidth() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        StudentNo = number;
        StudentName = name;
        auto* w = Forms::use<frmWater>();
        QCOMPARE(w->Label1->Caption(), watermarkText(number, name));
        QCOMPARE(w->Width(), w->Label1->Width());
        QCOMPARE(w->Height(), 855.0);
        // A new text: the window follows; the same text again changes nothing.
        w->Label1->setCaption(QStringLiteral("X"));
        QCOMPARE(w->Width(), w->Label1->Width());
        // Shrinking the window by hand and setting the caption it already has leaves the width at
        // 10 pixels. Only a changed caption resizes the window to its label.
        w->resize(10, w->height());
        w->Label1->setCaption(QStringLiteral("X"));
        QCOMPARE(w->width(), 10);
    }

    // Whatever name the school's server sends, the number reads first, left to right and whole, and
    // the whole watermark fits the screen. What would move the number or hide it is left out of the
    // name (shown: the name as the watermark shows it), and a name too wide is cut short with "…".
    void watermarkFitsTheScreen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("whole");
        // Rows made here expect the name in full; the four rows added directly below expect it
        // cut.
        auto row = [](const char* what, const QString& name, const QString& shown) {
            QTest::newRow(what) << name << shown << true;
        };
        const QString wang = QStringLiteral("王小明");
        row("a name that fits", wang, wang);
        row("a Hebrew name", QStringLiteral("אבג"), QStringLiteral("אבג"));
        row("40 tabs", QString(40, QLatin1Char('\t')) + wang, wang);
        row("tabs between", QStringLiteral("王\t小\t明"), wang);
        row("a leading CR and a number", QStringLiteral("\r100002,李大同"), QStringLiteral("100002,李大同"));
        row("CR LF and a number", QStringLiteral("王小明\r\n100002"), QStringLiteral("王小明100002"));
        row("line and paragraph separators", QStringLiteral("王\u2028小\u2029明"), wang);
        row("right-to-left override", QStringLiteral("א\u202e200001"), QStringLiteral("א200001"));
        row("embeddings and marks", QStringLiteral("\u202b\u200f王\u202c小\u202a明\u200e\u061c"), wang);
        row("isolates", QStringLiteral("\u2067א\u2066100002\u2068王\u2069\u2069"), QStringLiteral("א100002王"));
        row("an isolate closed first", QStringLiteral("\u2069\u2069א100002"), QStringLiteral("א100002"));
        row("zero-width characters", QStringLiteral("王\u200b小\u200c\u200d明\u2060\ufeff"), wang);
        // Every character is one the watermark leaves out, so nothing follows the comma. The test
        // then expects the bare "1234567," lead.
        row("only characters left out", QStringLiteral("\t\r\n\u202e\u2066\u200b"), QString());
        QTest::newRow("100,000 Chinese characters")
            << QString(100000, QChar(0x738B)) << QString(100000, QChar(0x738B)) << false;
        QTest::newRow("100,000 letters") << QString(100000, QLatin1Char('W')) << QString(100000, QLatin1Char('W'))
                                         << false;
        // Sixty characters, with no characters to strip, are already too wide for the screen. This
        // is the smallest cut case in the table.
        QTest::newRow("a name a little too wide") << QString(60, QChar(0x738B)) << QString(60, QChar(0x738B)) << false;
        QTest::newRow("100,000 tabs and a name too wide")
            << QString(100000, QLatin1Char('\t')) + QString(60, QChar(0x738B)) << QString(60, QChar(0x738B)) << false;
    }
    void watermarkFitsTheScreen() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, whole);
        StudentNo = QStringLiteral("1234567");
        StudentName = name;
        auto* w = Forms::use<frmWater>();
        const QString text = w->Label1->Caption();
        const QString lead = QStringLiteral("1234567,");
        QVERIFY(text.startsWith(lead));
        if (shown.isEmpty()) {
            QCOMPARE(text, lead);
        } else {
            // The name is a left-to-right run of its own after the comma.
            QVERIFY(text.mid(lead.size()).startsWith(QChar(0x2066)));
            QVERIFY(text.endsWith(QChar(0x2069)));
            // Drops the opening isolate after the comma and the closing one at the end, leaving
            // the name as shown.
            const QString part = text.mid(lead.size() + 1).chopped(1);
            if (whole) {
                QCOMPARE(part, shown);
            } else {
                QVERIFY(part.endsWith(QChar(0x2026)));
                // A cut name is a prefix of the full name plus an ellipsis. With 60 王 cut to k of
                // them, part is k 王 and "…", and its first k characters must begin shown.
                QVERIFY(shown.startsWith(part.chopped(1)));
            }
        }

        // Laid out as the label lays it out, in the direction of the text's first strong character
        // outside an isolate, the number and the comma come first, each character right of the one
        // before, and every character of the name right of them.
        QVERIFY(!text.isRightToLeft());
        QTextLayout layout(text, w->Label1->font());
        QTextOption option;
        // Automatic direction mirrors the label. A right-to-left name inside the isolate must not
        // flip the line.
        option.setTextDirection(Qt::LayoutDirectionAuto);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        // The cursor before the first digit sits at the left edge. Each of the 8 lead characters
        // then moves strictly right.
        QCOMPARE(line.cursorToX(0), 0.0);
        for (int i = 1; i <= lead.size(); ++i)
            QVERIFY2(line.cursorToX(i) > line.cursorToX(i - 1), qPrintable(QString::number(i)));
        // No position inside the name may fall left of the comma's right edge. So even a Hebrew
        // name or stripped overrides cannot move text in front of the number.
        for (int i = lead.size() + 1; i <= text.size(); ++i)
            QVERIFY2(line.cursorToX(i) >= line.cursorToX(lead.size()), qPrintable(QString::number(i)));

        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(w->width() <= screen.width(), qPrintable(QString::number(w->width())));
        QVERIFY(line.naturalTextWidth() <= w->width());
        QCOMPARE(w->Width(), w->Label1->Width());
        // Centred on a window of the screen's size, it lies on the screen.
        const double left = (Twips::fromPixels(screen.width()) - w->Width()) / 2;
        QVERIFY(left >= 0);
    }

    void watermarkIsTakenAfreshOnReload() {
        Forms::use<frmWater>()->Unload();
        // The deferred deletion must run before the next use, or the old form with the old text
        // could be found again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudentNo = QStringLiteral("123456");
        StudentName = QStringLiteral("王小明");
        QCOMPARE(Forms::use<frmWater>()->Label1->Caption(),
                 watermarkText(QStringLiteral("123456"), QStringLiteral("王小明")));
        QVERIFY(!Forms::find<frmWater>()->isVisible());
    }

    // Both overlays are translucent whatever the environment holds: a student's desktop session
    // usually has no "OS" at all.
    void translucentWhateverTheEnvironment_data() {
        QTest::addColumn<QByteArray>("os");
        QTest::addColumn<bool>("set");
        QTest::newRow("OS unset") << QByteArray() << false;
        // Same empty value as the row above, but this time put into the environment, so OS exists
        // with no text.
        QTest::newRow("OS empty") << QByteArray() << true;
        QTest::newRow("OS set") << QByteArray("Windows_NT") << true;
    }
    void translucentWhateverTheEnvironment() {
        QFETCH(QByteArray, os);
        QFETCH(bool, set);
        if (set)
            qputenv("OS", os);
        else
            qunsetenv("OS");
        QCOMPARE(qEnvironmentVariableIsSet("OS"), set);
        auto* w = Forms::use<frmWater>();
        // 15 of 255 is about 0.059. The 0.001 tolerance absorbs rounding in the stored opacity.
        QVERIFY2(qAbs(w->windowOpacity() - 15 / 255.0) < 0.001, qPrintable(QString::number(w->windowOpacity())));
        auto* t = Forms::use<frmTime>();
        // The time window uses alpha 50 of 255, about 0.196.
        QVERIFY2(qAbs(t->windowOpacity() - 50 / 255.0) < 0.001, qPrintable(QString::number(t->windowOpacity())));
        // The same routine serves any window at its own alpha.
        QWidget other;
        // The alpha runs on the same 0-to-255 scale as the two windows above.
        MakeTransparent(&other, 50);
        QVERIFY(qAbs(other.windowOpacity() - 50 / 255.0) < 0.001);
    }

    void topmostSwitchKeepsAShownWindowShown() {
        QWidget w;
        w.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        w.setGeometry(40, 50, 120, 30);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Changing a shown window's flags in Qt hides it. This checks that SetTopmost shows it
        // again at the same size.
        SetTopmost(&w, true);
        QVERIFY(w.isVisible());
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w.geometry().size(), QSize(120, 30));
        SetTopmost(&w, false);
        QVERIFY(w.isVisible());
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        w.hide();
        // A hidden window stays hidden: SetTopmost restores the earlier visibility rather than
        // always showing.
        SetTopmost(&w, true);
        QVERIFY(!w.isVisible());
    }

    void lockOutCountsDown_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("ticks");
        QTest::newRow("first lock-out") << "10" << 10;
        QTest::newRow("second lock-out") << "20" << 20;
        QTest::newRow("one second") << "1" << 1;
    }
    void lockOutCountsDown() {
        QFETCH(QString, start);
        QFETCH(int, ticks);
        auto* w = Forms::use<frmErrTooMany>();
        QCOMPARE(w->lblSecond->Caption(), QStringLiteral("10"));
        QVERIFY(w->Timer1->Enabled());
        QCOMPARE(w->Timer1->Interval(), 1000);
        // Overwriting the caption picks the count that the ticks start from.
        w->lblSecond->setCaption(start);
        QStringList shown{w->lblSecond->Caption()};
        int n = 0;
        // Ticks are driven directly, without waiting a second each. The cap of 100 ends the loop
        // if the form never unloads.
        while (w->IsLoaded() && n < 100) {
            w->Timer1_Timer();
            ++n;
            if (w->IsLoaded())
                shown << w->lblSecond->Caption();
        }
        // With "10", shown collects 10, 9 … 1 before the tenth tick unloads the form, giving 10
        // ticks and 10 captions. With "1", one tick unloads it at once.
        QCOMPARE(n, ticks);
        QCOMPARE(shown.size(), ticks);
        QCOMPARE(shown.last(), QStringLiteral("1"));
        // Unloading also removes the form from the loaded forms, so find returns nothing.
        QVERIFY(!Forms::find<frmErrTooMany>());
    }

    void lockOutLook() {
        auto* w = Forms::use<frmErrTooMany>();
        QCOMPARE(w->ScaleWidth(), 5670.0);
        QCOMPARE(w->ScaleHeight(), 600.0);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(w->Label1->Caption(), QStringLiteral("輸入錯誤太多次，系統鎖定"));
        QCOMPARE(w->Label2->Caption(), QStringLiteral("秒"));
        // The seconds label keeps its designed place among the fixed 5670 by 600 scale.
        QCOMPARE(w->lblSecond->Left(), 4680.0);
    }
};

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
