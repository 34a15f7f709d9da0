// The words of the main window and how they read with the installed faces: the texts of the parts
// panel's three notices, week titles whole in their rows, button captions in the middle of their
// buttons, the player error lines inside the part of their panel that shows, and the status bar's
// texts in one face.
#include "MainWindowFixture.h"
#include "WindowSize.h"

#include "mainwindow/frmMain.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QtTest>

namespace {
QString week(const QString& title) {
    return title + QStringLiteral(",C1,7,2");
}
} // namespace

class TestLegibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        catchProgramEnd();
        installFontSubstitutions();
    }

    // The fixed texts of the VLC set-up question, the download notice and the player error panel,
    // each in its panel.
    void noticeTexts_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        auto row = [](const char* panel, const char* name, const char* text) {
            QTest::newRow(name) << QString::fromLatin1(panel) << QString::fromLatin1(name) << QString::fromUtf8(text);
        };
        row("picDiskVLCSetup", "lblDiskVLCSetupTitle", "尚未安裝VLC Player");
        row("picDiskVLCSetup", "lblDiskVLCSetupQuestion", "是否現在下載安裝？");
        row("picDiskVLCSetupOK", "lblDiskVLCSetupOK", "是");
        row("picDiskVLCSetupCancel", "lblDiskVLCSetupCancel", "否");
        row("picDiskDownload", "lblDownloadWait", "正在下載安裝程式，請稍後...");
        row("picDiskDownload", "lblDownloadNote", "註：安裝時請按[是]，允許變更。");
        row("picDiskDownload", "blbDownLoadVLC1", "如無法下載，請按此手動下載");
        row("picDiskDownload", "lblDownloadByHand", "如果還是無法下載，可以到瀏覽器輸入下列網址下載");
        row("picDiskErrorOK", "lblDiskErrorOK", "確定");
    }
    void noticeTexts() {
        QFETCH(QString, panel);
        QFETCH(QString, name);
        QFETCH(QString, text);
        MainWindowFixture f;
        const auto* label = f->findChild<Label*>(name);
        QVERIFY(label);
        QCOMPARE(label->Caption(), text);
        QCOMPARE(label->parentWidget()->objectName(), panel);
        QVERIFY(f->picDisk->isAncestorOf(label));
    }

    // Every title that the size rule allows at each of its sizes, at the longest it may be there,
    // shows whole: its wrapped lines fit the title's label, and the label stays above the row's line.
    void weekTitlesReadWhole_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("19 Chinese, 20 pt") << QString(19, QChar(0x6578));
        QTest::newRow("38 ASCII, 20 pt") << QString(38, QLatin1Char('W'));
        QTest::newRow("55 Chinese, 14 pt") << QString(55, QChar(0x6578));
        QTest::newRow("a week's title of 55 characters, 14 pt")
            << QStringLiteral("第6週 因式分解") + QString(47, QChar(0x89E3));
        QTest::newRow("110 ASCII in words, 14 pt")
            << QStringLiteral("Week 6 ") + QStringLiteral("factoring ").repeated(10) + QStringLiteral("xyz");
        QTest::newRow("80 Chinese, 10 pt") << QString(80, QChar(0x6578));
        QTest::newRow("200 Chinese, made smaller") << QString(200, QChar(0x6578));
        QTest::newRow("a long word, made smaller") << QStringLiteral("Polynomialfactorisationbygroupingterms");
    }
    void weekTitlesReadWhole() {
        QFETCH(QString, title);
        MainWindowFixture f;
        f.weeks({week(title), week(QStringLiteral("第二週"))});
        f.signIn();
        const Label* label = f->lblWeek[0];
        QCOMPARE(label->Caption(), title);
        const QRect lines =
            QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, title);
        QVERIFY2(lines.height() <= label->height(),
                 qPrintable(QStringLiteral("%1 px of lines in %2 px").arg(lines.height()).arg(label->height())));
        QVERIFY(lines.width() <= label->width());
        QVERIFY(label->geometry().bottom() < f->lblLine[0]->geometry().top());
        QVERIFY(label->geometry().top() > f->imgLine1->geometry().bottom());
        // The size by the title's length holds wherever the title fits at it.
        if (title.size() <= 80)
            QVERIFY(label->FontSize() >= 10);
    }

    // The captions of the points prompt's two buttons stand in the middle of their buttons.
    void buttonCaptionsInTheMiddle_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("確定收看") << "lblPointOK";
        QTest::newRow("取　消") << "lblPointCancel";
    }
    void buttonCaptionsInTheMiddle() {
        QFETCH(QString, name);
        MainWindowFixture f;
        const auto* caption = f->findChild<Label*>(name);
        QVERIFY(caption);
        const QRect button = caption->parentWidget()->rect();
        const QRect inside = caption->geometry();
        QVERIFY(button.contains(inside));
        const int above = inside.top();
        const int below = button.bottom() - inside.bottom();
        QVERIFY2(qAbs(above - below) <= 1, qPrintable(QStringLiteral("%1 px above, %2 below").arg(above).arg(below)));
    }

    // The lines of the player error panel read whole in the part of the panel that the parts panel
    // shows (the panel reaches past the parts panel's left edge).
    void playerErrorLinesShowWhole_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("playback") << QStringList{QStringLiteral("播放發生錯誤"), QStringLiteral("請改用其他播放器播放"),
                                                 QString()};
        QTest::newRow("no Media Player") << QStringList{QStringLiteral("無法啟動 Media Player"),
                                                        QStringLiteral("請安裝 libqt6multimedia6 與"),
                                                        QStringLiteral("gstreamer1.0-plugins-good 套件")};
        QTest::newRow("no player module")
            << QStringList{QStringLiteral("無法啟動播放器"), QStringLiteral("本程式的播放元件不見了"),
                           QStringLiteral("請重新安裝本程式")};
    }
    void playerErrorLinesShowWhole() {
        QFETCH(QStringList, lines);
        MainWindowFixture f;
        resizeOuter(f.window(), 20700, 11295);
        f->picDisk->show();
        f->ShowDiskError(lines[0], lines[1], lines[2]);
        const QRect shown = f->picDisk->rect().intersected(
            QRect(f->picDiskError->mapTo(f->picDisk, QPoint(0, 0)), f->picDiskError->size()));
        const Label* labels[] = {f->lblDiskError1, f->lblDiskError2, f->lblDiskError3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labels[i]->Caption(), lines[i]);
            const QRect text(labels[i]->mapTo(f->picDisk, QPoint(0, 0)),
                             QFontMetrics(labels[i]->font()).size(0, lines[i]));
            QVERIFY2(shown.contains(text), qPrintable(lines[i]));
        }
    }

    // The status bar's texts are each drawn in one face that has every one of their characters.
    void statusTextsInOneFace_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("version") << "lblVersion";
        QTest::newRow("status") << "lblStatusName";
    }
    void statusTextsInOneFace() {
        QFETCH(QString, name);
        MainWindowFixture f;
        const auto* label = f->findChild<Label*>(name);
        QVERIFY(label);
        const QString text = label->Caption() + QStringLiteral("版本電話");
        const QRawFont face = QRawFont::fromFont(label->font());
        for (const QChar c : text)
            QVERIFY2(face.supportsCharacter(c), qPrintable(QStringLiteral("%1 lacks %2").arg(face.familyName(), c)));
    }
};

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
