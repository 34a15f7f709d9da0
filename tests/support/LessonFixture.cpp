/*
 * Builds the lesson fixture by scripting the school's server and a second fake server as media
 * host, and replaces the random source for tests that need fixed draws.
 */
#include "LessonFixture.h"
#include "PagePaths.h"

#include "mainwindow/frmMain.h"
#include "platform/Random.h"

#include <QtTest>

const QString LessonFixture::kWeekRow = QStringLiteral("第一週,C1,7,2");

LessonFixture::LessonFixture(const QString& schoolCode) : MainWindowFixture(schoolCode) {
    SettingsStore::install(settings);
    window()->MediaHost = media.hostPort();
    server.answer(Page::Classes, "G1;C1,數學");
    server.answer(Page::Parts, "a,12,b");
    server.answer(Page::Price, "1");
    server.answer(Page::Record, "1");
    server.answer(Page::Logout, "1");
    media.answer(Page::Session, "1");
    media.answer(Page::Record, "1");
    media.answer(Page::Logout, "1");
    // The movie page answers with a URL on the media host itself; nothing is scripted for
    // /media/12.mp4 here.
    media.answer(Page::Movie, media.url(QStringLiteral("/media/12.mp4")));
}

LessonFixture::~LessonFixture() {
    SettingsStore::install(nullptr);
}

void LessonFixture::signInToWeeks(const QStringList& rows) {
    weeks(rows);
    signIn();
}

void LessonFixture::watch(int row) {
    window()->lblGoSee_Click(row);
}

// Each QVERIFY, on failure, returns only from this helper; the calling test goes on.
void LessonFixture::openLesson() {
    signInToWeeks();
    watch();
    QVERIFY(window()->picPoint->Visible());
    window()->picPointOK_Click();
    QVERIFY(window()->picDisk->Visible());
}

QStringList LessonFixture::mediaTargetsOf(const QString& path) const {
    QStringList out;
    for (const QString& t : media.targets())
        if (t.section(QLatin1Char('?'), 0, 0) == path)
            out << t;
    return out;
}

void LessonFixture::breakSchool(const QString& path) {
    FakeServer::Reply dropped;
    // A cut at 0 with body "1" announces one byte and sends none before the connection drops.
    dropped.cutAfter = 0;
    dropped.body = "1";
    server.answer(path, dropped);
}

FixedRandom::FixedRandom(QList<float> values) : values_(std::move(values)) {
    RandomSeam::install(
        [this] {
            ++drawn_;
            // Values {0.5, 0.2} give 0.5, then 0.2 for every later draw; each re-seed records how
            // many draws came before it.
            return values_.size() > 1 ? values_.takeFirst() : values_.first();
        },
        [this](double) { reseeds_.append(drawn_); });
}

FixedRandom::~FixedRandom() {
    RandomSeam::install({});
}
