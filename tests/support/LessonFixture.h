#pragma once

#include "MainWindowFixture.h"

#include <QString>
#include <QStringList>
#include <memory>

// The main window of a school build with a media host of its own beside the school's server, for
// the road of a lesson: the watch button of a week row, the points prompt, the parts and every way
// out, with the settings store in memory. By default the class C1 has one week (id 7, status 2) whose lesson has one
// part (file 12) and costs a point of a balance of 12; the media host keeps the session; every record answers "1".
class LessonFixture : public MainWindowFixture {
public:
    static const QString kWeekRow; // "第一週,C1,7,2"

    explicit LessonFixture(const QString& schoolCode = QStringLiteral("L392"));
    ~LessonFixture();

    // Signs in with the week rows of the class on show.
    void signInToWeeks(const QStringList& rows = {kWeekRow});
    // Presses the watch button of a row on the page.
    void watch(int row = 0);
    // Signs in, watches row 0 and confirms: the parts panel shows.
    void openLesson();

    // The targets the media host received for one page, in order.
    QStringList mediaTargetsOf(const QString& path) const;
    // The school's server answers every later request to the page by dropping the connection.
    void breakSchool(const QString& path);

    FakeServer media;
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
};

// A source of random numbers that answers the given values in turn (the last one for good) and
// records each re-seed instead of acting on it, for the life of the guard.
class FixedRandom {
public:
    explicit FixedRandom(QList<float> values);
    ~FixedRandom();
    // For each re-seed, how many numbers had been drawn before it.
    const QList<int>& reseeds() const { return reseeds_; }

private:
    QList<float> values_;
    int drawn_ = 0;
    QList<int> reseeds_;
};
