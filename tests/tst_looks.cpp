// What the main window shows at the first show of each of its panels, pixel for pixel, in each of
// the three looks: the login panel, the two-device panel, the class notice, the class panel with
// its week rows (filtered and all), the week notes, the points prompt, the parts panel, the VLC set-up panel and the
// player error panel. Each picture is compared with the checksum that tests/data/looks.txt keeps
// for it; a picture that differs is saved beside the test's output for a look.
//
// KESTROVA_LOOKS_WRITE=<file> writes the checksums of this build's pictures to that file instead.
#include "FakePlayers.h"
#include "LessonFixture.h"
#include "PagePaths.h"
#include "WindowSize.h"

#include "mainwindow/frmMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>

namespace {

// The window's outer size in twips for every picture: 1280 x 800 pixels.
constexpr double kWidth = 1280 * 15.0, kHeight = 800 * 15.0;

// Six weeks in five statuses: two pages, a lesson to make up on the first row.
const QStringList kWeeks = {LessonFixture::kWeekRow,          QStringLiteral("第二週,C1,8,0"),
                            QStringLiteral("第三週,C1,9,1"),  QStringLiteral("第四週,C1,10,3"),
                            QStringLiteral("第五週,C1,11,4"), QStringLiteral("第六週,C1,12,2")};

QString checksum(const QImage& picture) {
    const QImage i = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(i.width()) + 'x' + QByteArray::number(i.height()));
    for (int y = 0; y < i.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(i.constScanLine(y)), i.width() * 4));
    return QString::fromLatin1(h.result().toHex());
}

QMap<QString, QString> readChecksums(const QString& path) {
    QMap<QString, QString> sums;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return sums;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            sums.insert(QString::fromUtf8(parts[0]), QString::fromLatin1(parts[1]));
    }
    return sums;
}

QString referencePath() {
    return qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/looks.txt");
}
} // namespace

class TestLooks : public QObject {
    Q_OBJECT

    QMap<QString, QString> written_;

private slots:
    void initTestCase() {
        QApplication::setCursorFlashTime(0); // a caret that does not blink: the same picture every run
    }

    void cleanupTestCase() {
        const QString out = qEnvironmentVariable("KESTROVA_LOOKS_WRITE");
        if (out.isEmpty())
            return;
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        for (auto it = written_.cbegin(); it != written_.cend(); ++it)
            f.write((it.key() + QLatin1Char(' ') + it.value() + QLatin1Char('\n')).toUtf8());
    }

    void firstShow_data() {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("panel");
        for (const char* school : {"L392", "L358", "L374"})
            for (const char* panel : {"login", "twoDevices", "classes", "allWeeks", "weekNotes", "points", "parts",
                                      "vlcSetup", "playerError"})
                QTest::addRow("%s-%s", school, panel) << QString::fromLatin1(school) << QString::fromLatin1(panel);
        // The class notice shows for a school that has one; its look is the common one.
        QTest::addRow("L451-classNotice") << QStringLiteral("L451") << QStringLiteral("classNotice");
    }
    void firstShow() {
        QFETCH(QString, school);
        QFETCH(QString, panel);
        FakePlayersGuard players;
        LessonFixture f(school);
        resizeOuter(f.window(), kWidth, kHeight);
        f.server.answer(Page::Notes, "第一行<br/>第二行");
        const std::map<QString, std::function<void()>> steps = {
            {QStringLiteral("login"), [] {}},
            {QStringLiteral("twoDevices"),
             [&] {
                 f.server.answer(Page::Device, "2");
                 f.type(QStringLiteral("123456"), QStringLiteral("1234"));
             }},
            {QStringLiteral("classNotice"), [&] { f.signInToWeeks(kWeeks); }},
            {QStringLiteral("classes"), [&] { f.signInToWeeks(kWeeks); }},
            {QStringLiteral("allWeeks"), // the filter off: the rows' statuses show
             [&] {
                 f.signInToWeeks(kWeeks);
                 f->chkShowOK->setValue(0);
             }},
            {QStringLiteral("weekNotes"),
             [&] {
                 f.signInToWeeks(kWeeks);
                 QTest::mouseClick(f->lblWeekNote[1], Qt::LeftButton);
             }},
            {QStringLiteral("points"),
             [&] {
                 f.signInToWeeks(kWeeks);
                 f.watch();
             }},
            {QStringLiteral("parts"), [&] { f.openLesson(); }},
            {QStringLiteral("vlcSetup"),
             [&] {
                 f.openLesson();
                 players->vlcMissing = true;
                 f->imgDisk_Click(0);
             }},
            {QStringLiteral("playerError"),
             [&] {
                 f.openLesson();
                 f->lblWMP_Click();
                 players->mediaPlayerMissing = true;
                 f->imgDisk_Click(0);
             }},
        };
        steps.at(panel)();
        QCoreApplication::processEvents();
        const QImage shown = f.window()->grab().toImage();
        const QString key = school + QLatin1Char('-') + panel;
        const QString sum = checksum(shown);
        if (!qEnvironmentVariableIsEmpty("KESTROVA_LOOKS_WRITE")) {
            written_.insert(key, sum);
            return;
        }
        const QString expected = readChecksums(referencePath()).value(key);
        QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("no checksum for %1 in %2").arg(key, referencePath())));
        if (sum != expected) {
            const QString saved = QDir::current().filePath(QStringLiteral("looks-%1.png").arg(key));
            shown.save(saved);
            QFAIL(qPrintable(QStringLiteral("%1 looks different; this build's picture: %2").arg(key, saved)));
        }
    }
};

QTEST_MAIN(TestLooks)
#include "tst_looks.moc"
