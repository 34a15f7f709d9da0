#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// A clock that stands still until the test moves it; each reading may also move it on by a step,
// so that busy waits come to an end.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    double secondsSinceMidnight() const override;
    QDateTime now() const override { return now_; }
    // Its time moves by the test and by its readings, never by itself: a wait does not sleep for it.
    int sleepMsFor(double) const override { return 0; }
    void set(const QDateTime& t) { now_ = t; }
    void advance(double seconds) { now_ = now_.addMSecs(static_cast<qint64>(seconds * 1000.0)); }
    void setStepPerReading(double seconds) { step_ = seconds; }

private:
    mutable QDateTime now_;
    double step_ = 0;
};

// Installs the fake clock for the life of the guard.
class ClockGuard {
public:
    explicit ClockGuard(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) { Clock::install(clock_); }
    ~ClockGuard() { Clock::install(nullptr); }
    FakeClock& operator*() const { return *clock_; }
    FakeClock* operator->() const { return clock_.get(); }

private:
    std::shared_ptr<FakeClock> clock_;
};

// Points HOME and the XDG folders at a temporary folder for the life of the guard.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldConfig_, oldData_;
};
