// The compiled-in pictures: every picture that the skins and panels ask the picture store for is
// there by its name and at the size its control is laid out for.
#include "mainwindow/frmTemp.h"
#include "platform/Forms.h"

#include <QImage>
#include <QtTest>

class TestArtwork : public QObject {
    Q_OBJECT

private:
    static frmTemp* store() { return Forms::use<frmTemp>(); }

private slots:
    void initTestCase() { Forms::setOnLastUnloaded({}); }
    void cleanupTestCase() { Forms::unload<frmTemp>(); }

    void pictureHasItsSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        const struct {
            const char* name;
            int w, h;
        } rows[] = {
            // backgrounds and the common panel picture
            {"PicCommon", 1262, 717},
            {"PicL358", 1920, 1075},
            {"PicL374", 1975, 926},
            {"PicBoxCommon", 844, 438}, // cut to what the largest panel shows
            // the skins' pictures
            {"imgLoginBoxCommon", 310, 79},
            {"imgLoginBoxWhite", 362, 97},
            {"imgVLCW", 165, 27},
            {"imgVLCG", 166, 28},
            {"imgGoUp", 108, 26},
            {"imgGoDown", 107, 28},
            {"imgGoUp_L358", 108, 26},
            {"imgGoDown_L358", 108, 26},
            {"imgBigL358", 133, 36},
            // released and pressed pictures of the picture buttons
            {"imgClearUp", 76, 81},
            {"imgClearDown", 76, 77},
            {"imgLogoutUp", 251, 92},
            {"imgLogoutDown", 251, 92},
            {"imgPreviousUp", 265, 117},
            {"imgPreviousDown", 265, 117},
            {"imgPointUp", 380, 60},
            {"imgPointDown", 339, 46},
            // single controls: login panel, class panel, notes, parts panel, player windows
            {"lblMain", 251, 93},
            {"cmdOK", 225, 76},
            {"fraError", 330, 91},
            {"imgLoginSN", 65, 33},
            {"imgLoginPass", 65, 33},
            {"imgLoginHelp", 310, 70},
            {"imgGroupName", 133, 36},
            {"imgWeekName", 133, 36},
            {"imgGoBig", 133, 36},
            {"imgLine", 844, 5},
            {"lblLine", 825, 5},
            {"lblCannot", 108, 26},
            {"lblNotLack", 108, 26},
            {"lblNotUpload", 108, 26},
            {"cmdPrevious", 155, 57},
            {"cmdNext", 155, 57},
            {"imgShowOK", 250, 30},
            {"imgWeekNote", 844, 318},
            {"picWeekNoteClose", 28, 31},
            {"imgDisk", 131, 41},
            {"cmdSMSClose", 28, 28},
            {"icon", 64, 64},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.w << r.h;
    }
    void pictureHasItsSize() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        const QPixmap picture = store()->Picture(name);
        QVERIFY2(!picture.isNull(), qPrintable(name + QStringLiteral(" is not in the picture store")));
        QCOMPARE(picture.size(), QSize(width, height));
    }

    // A pressed picture that is a copy of its released one would make the button look dead.
    void pressedDiffersFromReleased_data() {
        QTest::addColumn<QString>("released");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("clear") << "imgClearUp"
                               << "imgClearDown";
        QTest::newRow("logout") << "imgLogoutUp"
                                << "imgLogoutDown";
        QTest::newRow("back") << "imgPreviousUp"
                              << "imgPreviousDown";
        QTest::newRow("week row") << "imgGoUp"
                                  << "imgGoDown";
        QTest::newRow("week row L358") << "imgGoUp_L358"
                                       << "imgGoDown_L358";
        QTest::newRow("popup OK") << "imgPointUp"
                                  << "imgPointDown";
    }
    void pressedDiffersFromReleased() {
        QFETCH(QString, released);
        QFETCH(QString, pressed);
        // Compared over the part both share, where the popup OK boxes show them.
        const QImage up = store()->Picture(released).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage down = store()->Picture(pressed).toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect common = up.rect().intersected(down.rect());
        QVERIFY(!common.isEmpty());
        QVERIFY(up.copy(common) != down.copy(common));
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
